/*
 * Checks platform services against values known beforehand: MD5 digests, colour texts, dates,
 * screen metrics and the stored device identifier. The time zone and the screen metrics belong to
 * the whole process, so the tests that change them put the old values back. The identifier tests
 * work in their own temporary directories and look at the returned text as well as the file behind
 * it. The last one forks several processes on one directory and collects their answers through a
 * pipe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "platform/services.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(Md5, MatchesTheReferenceDigests) {
    const std::pair<std::string, const char*> cases[] = {
        // RFC 1321, appendix A.5
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // UTF-8 bytes as they are
        {"Grün ✓ 緑", "3933a4d8a74563f592accb102ca724b2"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
    // Two pieces hash as the text they make (md5sum's digest), wherever the cut falls: inside a
    // 64-byte block, on a block's end, at either end.
    const std::string_view joined = "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The text is 80 + 62 = 142 bytes long: two full 64-byte blocks and 14 bytes over. Cuts at 0
    // and 142 leave one piece empty.
    for (size_t cut : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(65), joined.size()})
        EXPECT_EQ(Md5Hex(joined.substr(0, cut), joined.substr(cut)), "85b7dad59385886478697e409ce048e7")
            << "cut at " << cut;
}

TEST(HtmlColor, ParsesHexFormsAndNames) {
    // 0x33 is 51, and 0x66 and 0x99 are twice and three times that, so #336699 is 0.2, 0.4, 0.6.
    const float third = 51.0f / 255.0f;  // 0x33
    // In the short forms each digit is doubled, so the final 8 of #0F08 is 0x88 = 136. Alpha comes
    // last and is 1 when absent. Names match in any case of the cases listed, and green is the
    // half-bright 128 while lime is the full 0, 1, 0.
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#f00", {1, 0, 0, 1}},
        {"#0F08", {0, 1, 0, 136.0f / 255.0f}},
        {"#336699", {third, 2 * third, 3 * third, 1}},
        {"#FF800080", {1, 128.0f / 255.0f, 0, 128.0f / 255.0f}},
        {"#abcdef", {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},
        {"Cyan", {0, 1, 1, 1}},
        {"darkblue", {0, 0, 160.0f / 255.0f, 1}},
        {"lightblue", {173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1}},
        {"purple", {128.0f / 255.0f, 0, 128.0f / 255.0f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1}},
        {"grey", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1}},
        {"BLACK", {0, 0, 0, 1}},
        {"orange", {1, 165.0f / 255.0f, 0, 1}},
        {"brown", {165.0f / 255.0f, 42.0f / 255.0f, 42.0f / 255.0f, 1}},
        {"maroon", {128.0f / 255.0f, 0, 0, 1}},
        {"green", {0, 128.0f / 255.0f, 0, 1}},
        {"olive", {128.0f / 255.0f, 128.0f / 255.0f, 0, 1}},
        {"navy", {0, 0, 128.0f / 255.0f, 1}},
        {"teal", {0, 128.0f / 255.0f, 128.0f / 255.0f, 1}},
        {"aqua", {0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 9s lie outside the 0 to 1 range, so a channel the parser leaves unset fails the
        // comparison.
        Color got{9, 9, 9, 9};
        ASSERT_TRUE(TryParseHtmlString(c.text, got));
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
}

TEST(HtmlColor, RejectsOtherTextsAndLeavesTheColour) {
    // The hex texts with 0, 1, 2, 5, 7 and 9 digits fall between the accepted lengths of 3, 4, 6
    // and 8. Blanks are not trimmed, a hex text needs its #, a sign is no digit, and "gray" is
    // refused although "grey" is a known name.
    for (const char* text : {"", "#", "#f", "#ff", "#fffff", "#fffffff", "#fffffffff", "#ggg", "#12345z",
                             "f00", "ff0000", "reds", " red", "red ", "gray", "#f00 ", "# f00", "#-12"}) {
        SCOPED_TRACE(text);
        Color c{0.25f, 0.5f, 0.75f, 1.0f};
        EXPECT_FALSE(TryParseHtmlString(text, c));
        EXPECT_EQ(c, Color(0.25f, 0.5f, 0.75f, 1.0f));
    }
}

// Sets TZ for one test and puts the old value back.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Calls tzset again after restoring, since the C library otherwise goes on using the zone it
    // last loaded.
    ~TimeZone() {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    // Tells an unset TZ from an empty one: the first has to be removed again, the second set to
    // "".
    bool hadOld_ = false;
};

TEST(DateTime, ConvertsUnixSecondsInUtcAndLocalTime) {
    // A rule written out in full needs no zone database: five hours behind UTC, with daylight
    // saving from the second Sunday in March to the first Sunday in November.
    TimeZone tz("EST5EDT,M3.2.0,M11.1.0");
    // Days of the week count from Sunday as 0, so Thursday 1 January 1970 is 4. The second of -1
    // must round down into the day before, not towards zero.
    const struct {
        int64_t unix;
        const char* utc;
        const char* local;
        int dayOfWeek;
    } cases[] = {
        {0, "01/01/1970 00:00:00", "12/31/1969 19:00:00", 4},
        {-1, "12/31/1969 23:59:59", "12/31/1969 18:59:59", 3},
        {1798029296, "12/23/2026 12:34:56", "12/23/2026 07:34:56", 3},
        {1709251199, "02/29/2024 23:59:59", "02/29/2024 18:59:59", 4},
        {1720000000, "07/03/2024 09:46:40", "07/03/2024 05:46:40", 3},  // daylight saving: UTC-4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unix);
        const DateTime utc = DateTime::FromUnixSecondsUtc(c.unix);
        const DateTime local = DateTime::FromUnixSecondsLocal(c.unix);
        EXPECT_EQ(utc.ToString(), c.utc);
        EXPECT_EQ(local.ToString(), c.local);
        EXPECT_TRUE(utc.utc);
        EXPECT_FALSE(local.utc);
        EXPECT_EQ(utc.dayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(utc.ToUnixSeconds(), c.unix);
        // Local fields must be turned back with the zone's offset: 19:00:00 on 12/31/1969 is
        // second 0 again.
        EXPECT_EQ(local.ToUnixSeconds(), c.unix);
    }
}

TEST(DateTime, NowAgreesWithTheUnixClock) {
    TimeZone tz("EST5");
    // The clock may tick between the calls, so the results are held between two readings instead
    // of compared with one.
    const int64_t before = UnixTimeSeconds();
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    const int64_t after = UnixTimeSeconds();
    EXPECT_GE(utc.ToUnixSeconds(), before);
    EXPECT_LE(utc.ToUnixSeconds(), after);
    EXPECT_GE(local.ToUnixSeconds(), before);
    EXPECT_LE(local.ToUnixSeconds(), after);
    // Adding 24 handles a local time still on the day before: 2 in UTC and 21 local give (2 - 21 +
    // 24) % 24 = 5.
    EXPECT_EQ((utc.hour - local.hour + 24) % 24, 5);
    // The second count has lost its fraction and the millisecond clock is read later, so a gap of
    // about a second is normal.
    EXPECT_NEAR(static_cast<double>(UnixTimeMilliseconds()) / 1000.0, static_cast<double>(after), 2.0);
}

TEST(Screen, DefaultsAndUpdates) {
    const ScreenMetrics defaults;
    EXPECT_EQ(defaults.width, 720);
    EXPECT_EQ(defaults.height, 1280);
    EXPECT_EQ(defaults.dpi, 160.0f);
    // The metrics are shared by the process. The checks up to the restoring call are EXPECTs,
    // which do not return early, so it is reached even when one fails.
    const ScreenMetrics saved = Screen::metrics();
    Screen::SetMetrics({1080, 2400, 420.0f});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2400);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    Screen::SetMetrics(saved);
}

// The third group must start with 4, the version, and the fourth with 8, 9, a or b, the variant.
// regex_match takes the whole string, so upper-case digits or a trailing newline fail.
bool IsV4Uuid(const std::string& s) {
    static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(s, uuid);
}

// Returns the bytes with their newlines, or an empty string if the file cannot be opened.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DeviceId, IsMadeOnceAndKeptInTheDataDirectory) {
    test::TempDir dir("device-id");
    const fs::path data = dir / "data";  // created on demand
    const std::string id = SystemInfo::DeviceUniqueIdentifierIn(data);
    EXPECT_TRUE(IsV4Uuid(id)) << id;
    // The file ends in a newline that the returned identifier does not carry.
    EXPECT_EQ(ReadFile(data / "device-id"), id + "\n");
    struct stat st {};
    ASSERT_EQ(::stat((data / "device-id").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifierIn(data), id);

    test::TempDir other("device-id-other");
    // A second directory gets its own identifier, so the value comes from the directory and not
    // from the machine.
    EXPECT_NE(SystemInfo::DeviceUniqueIdentifierIn(other.path()), id);

    // A damaged file is replaced by a new identifier, which then stays.
    std::ofstream(data / "device-id") << "not an id\n";
    // The temporary stream above closed at the end of its statement, so the damaged text is
    // already in the file when this call reads it.
    const std::string replaced = SystemInfo::DeviceUniqueIdentifierIn(data);
    EXPECT_TRUE(IsV4Uuid(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifierIn(data), replaced);
    EXPECT_EQ(fs::directory_iterator(data) == fs::directory_iterator(), false);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);  // no temporary left
}

TEST(DeviceId, ProcessesStartingTogetherAgreeOnOneIdentifier) {
    test::TempDir dir("device-id-race");
    constexpr int kProcesses = 12;
    int fds[2];
    // Made before the forks so that every child inherits the same write end.
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit. Returning from the test would destroy its copy of
        // dir and delete the directory the other processes still use.
        if (pid == 0) {
            const std::string id = SystemInfo::DeviceUniqueIdentifierIn(dir.path());
            // 36 bytes are well under PIPE_BUF, so each write lands in one piece and identifiers
            // from different children do not mix.
            const bool ok = ::write(fds[1], id.data(), id.size()) == static_cast<ssize_t>(id.size());
            ::_exit(ok ? 0 : 1);
        }
        pids.push_back(pid);
    }
    ::close(fds[1]);
    // Waiting before reading works because all the output, 12 * 36 = 432 bytes, fits in the pipe
    // and no child blocks on its write.
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string all;
    char buf[4096];
    // read returns 0 only once every write end is closed, which is why the parent closed its own
    // before this loop.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    // Stops here if the length is wrong, as the fixed 36-byte slices below would then be
    // misaligned or out of range.
    ASSERT_EQ(all.size(), 36u * kProcesses);
    std::set<std::string> ids;
    for (int i = 0; i < kProcesses; ++i) ids.insert(all.substr(36 * i, 36));
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ReadFile(dir / "device-id"), *ids.begin() + "\n");
}

}  // namespace
}  // namespace eng
