/*
 * Exercises the Prefs store directly, without an engine: typed reads, what a flush writes, and
 * what opening does with a damaged or odd file. Most tests write through one Prefs, let its scope
 * end, and open a second one on the same directory, so the second can know only what reached the
 * disk. The damage tests alter the closed file between the two steps and then check the new store,
 * the file kept aside and the captured warnings. LogCapture is set up just before the step whose
 * warnings are counted, since the counts are exact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <regex>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "platform/codecs.h"
#include "platform/prefs.h"
#include "tests/store/LogCapture.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;
using ::testing::HasSubstr;

// Gives the bit pattern of a float, so that a comparison tells -0.0 from 0.0, which == treats as
// equal.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before the
// caller opens a store on them.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives the permission bits alone. If stat fails, the expectation is recorded and the zeroed
// struct makes the result 0.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

// Files kept aside as prefs.sqlite.corrupt-YYYYMMDD-HHMMSS[-N].
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    // The whole name must match, so a "-wal" file kept next to a damaged store is not counted as a
    // store of its own.
    static const std::regex name(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Prefs, AbsentKeysAndOtherTypesGiveTheCallersDefault) {
    Prefs prefs;
    prefs.SetInt("int", 5);
    prefs.SetFloat("float", 2.5f);
    prefs.SetString("text", "t");

    EXPECT_EQ(prefs.GetInt("none"), 0);
    EXPECT_EQ(prefs.GetInt("none", 7), 7);
    EXPECT_EQ(prefs.GetFloat("none"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("none"), "");
    EXPECT_EQ(prefs.GetString("none", "d"), "d");
    EXPECT_FALSE(prefs.HasKey("none"));

    // No conversion between types: a read of another type is a miss.
    EXPECT_EQ(prefs.GetFloat("int", 6.0f), 6.0f);
    EXPECT_EQ(prefs.GetString("int", "x"), "x");
    EXPECT_EQ(prefs.GetInt("float", 3), 3);
    EXPECT_EQ(prefs.GetInt("text", 4), 4);
    EXPECT_EQ(prefs.GetFloat("text", 4.5f), 4.5f);
    EXPECT_TRUE(prefs.HasKey("int") && prefs.HasKey("float") && prefs.HasKey("text"));

    // Setting a key with another type replaces the entry, so the old 5 is no longer readable as an
    // integer.
    prefs.SetString("int", "now text");
    EXPECT_EQ(prefs.GetInt("int", -1), -1);
    EXPECT_EQ(prefs.GetString("int"), "now text");
}

TEST(Prefs, ValuesComeBackExactlyAfterReopening) {
    TempDir dir("prefs-values");
    const std::string longText(200000, 'x');
    // The length is given because a string built from the bare literal would end at the NUL, after
    // "a".
    const std::string withNul("a\0b", 3);
    // Edge values whose bits must survive storage: negative zero, the smallest denormal (1e-45),
    // the largest finite float and infinity among them.
    const float floats[] = {0.1f,          -0.0f,          1e-45f,
                            3.4028235e38f, -7.038531e-26f, std::numeric_limits<float>::infinity()};
    // If keys were pasted into the SQL text, this one would close the quoted string and empty the
    // table. It has to come back as a plain key.
    const char* const sqlKey = "k'); DELETE FROM prefs; --";
    {
        Prefs prefs(dir.path());
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("f" + std::to_string(i), floats[i]);
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("empty", "");
        prefs.SetString("unicode", "Grün ✓ 緑");
        prefs.SetString("long", longText);
        prefs.SetString("nul", withNul);
        prefs.SetString(sqlKey, "v");
        prefs.SetString("", "empty key");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("min"), INT32_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT32_MAX);
    // The default 42 is none of the stored values, so a lost entry can't pass for a stored one.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(prefs.GetFloat("f" + std::to_string(i), 42.0f)), Bits(floats[i])) << i;
    EXPECT_TRUE(prefs.HasKey("nan"));
    // NaN is unequal even to itself, so it is checked by isnan and left out of the bitwise loop.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_TRUE(prefs.HasKey("empty"));
    // An empty text is a stored value, distinct from a missing key, which would give "default".
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("unicode"), "Grün ✓ 緑");
    EXPECT_EQ(prefs.GetString("long"), longText);
    EXPECT_EQ(prefs.GetString("nul"), withNul);
    EXPECT_EQ(prefs.GetString(sqlKey), "v");
    EXPECT_EQ(prefs.GetString(""), "empty key");
    // Six floats from the array plus nine others (min, max, nan, empty, unicode, long, nul, the
    // SQL key and the empty key) make 15.
    EXPECT_EQ(prefs.size(), std::size(floats) + 9);
}

TEST(Prefs, OnlyAFlushReachesTheFile) {
    TempDir dir("prefs-flush");
    {
        Prefs prefs(dir.path());
        prefs.SetInt("saved", 1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("unsaved", 2);
        prefs.SetInt("saved", 3);
        // The scope ends with these changes pending. Closing the store must drop them, so the
        // reopened one sees 1 and not 3.
        EXPECT_TRUE(prefs.hasUnsavedChanges());
    }
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.GetInt("saved"), 1);
    EXPECT_FALSE(prefs.HasKey("unsaved"));
    EXPECT_FALSE(prefs.hasUnsavedChanges());
}

TEST(Prefs, DeletionsArePersisted) {
    TempDir dir("prefs-delete");
    {
        Prefs prefs(dir.path());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("b");
        prefs.SetInt("new", 4);
        prefs.DeleteKey("new");  // set and deleted between two flushes
        EXPECT_FALSE(prefs.HasKey("b"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(dir.path());
        EXPECT_EQ(prefs.GetInt("a"), 1);
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_FALSE(prefs.HasKey("new"));
        EXPECT_EQ(prefs.GetString("c"), "3");

        // Order matters within one flush: the delete-all has to take effect before the later set,
        // or "after" would be lost too.
        prefs.DeleteAll();
        prefs.SetInt("after", 5);  // written in the same flush as the delete-all
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(dir.path());
        EXPECT_EQ(prefs.size(), 1u);
        EXPECT_EQ(prefs.GetInt("after"), 5);
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(Prefs(dir.path()).size(), 0u);
}

TEST(Prefs, CreatesTheDirectoryAndPrivateFiles) {
    TempDir dir("prefs-mode");
    const fs::path data = dir / "nested/data";
    const mode_t oldMask = ::umask(0);  // the modes must not depend on the caller's umask
    {
        Prefs prefs(data);
        EXPECT_TRUE(prefs.persistent());
        EXPECT_EQ(prefs.filePath(), data / "prefs.sqlite");
        EXPECT_EQ(Mode(data / "prefs.sqlite"), 0600u);
        prefs.SetInt("x", 1);
        ASSERT_TRUE(prefs.Save());
        // SQLite removes the write-ahead log when the last connection closes cleanly, so its mode
        // can be checked only while the store is open.
        ASSERT_TRUE(fs::exists(data / "prefs.sqlite-wal"));
        EXPECT_EQ(Mode(data / "prefs.sqlite-wal"), 0600u);
    }
    ::umask(oldMask);
    EXPECT_EQ(Mode(data / "prefs.sqlite"), 0600u);
}

TEST(Prefs, WithoutAUsableDirectoryItKeepsValuesInMemory) {
    TempDir dir("prefs-nodir");
    // A plain file where a parent directory should be makes creating the data directory fail even
    // for root, which permission bits would not stop.
    WriteFile(dir / "file", "not a directory");
    LogCapture log;
    Prefs prefs(dir / "file" / "data");
    EXPECT_FALSE(prefs.persistent());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_THAT(log.warnings[0], HasSubstr("in memory only"));
    prefs.SetInt("x", 1);
    EXPECT_EQ(prefs.GetInt("x"), 1);
    // With no file to write to, Save reports failure and the change stays marked as unsaved.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.hasUnsavedChanges());
}

// Makes a store of 300 entries and closes it, so that everything sits in the main file.
void MakeStore(const fs::path& dir) {
    Prefs prefs(dir);
    // 300 values of 100 letters make about 30 KB, enough for the file to pass the three 4096-byte
    // pages that one damage below needs.
    for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    ASSERT_TRUE(prefs.Save());
}

// One way to spoil a closed store. The lambdas capture nothing, so they convert to plain function
// pointers.
struct FileDamage {
    const char* name;
    void (*apply)(const fs::path& file);
};

const FileDamage kDamages[] = {
    {"garbage", [](const fs::path& f) { WriteFile(f, "this is not a database, only some text\n"); }},
    {"zeroed header",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         // The first 100 bytes of an SQLite file are its header; without them it is not recognised
         // as a database.
         std::memset(bytes.data(), 0, 100);
         WriteFile(f, bytes);
     }},
    {"overwritten table page",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites bytes 8192 to 12287, the third page at 4096 bytes a page. The header stays
         // intact, so the damage shows only when content is read or checked.
         std::memset(bytes.data() + 2 * 4096, 0x5a, 4096);
         WriteFile(f, bytes);
     }},
    {"truncated",
     [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         WriteFile(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"a directory",
     [](const fs::path& f) {
         // A directory can't be opened as a database, and it has to be moved aside like a file.
         fs::remove(f);
         fs::create_directory(f);
     }},
};

// Runs the same sequence for each kind of damage: make a store, spoil it, open it, then check that
// a working store took its place and that the old bytes are still there.
TEST(Prefs, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    for (const FileDamage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        TempDir dir("prefs-damage");
        MakeStore(dir.path());
        const fs::path file = dir / "prefs.sqlite";
        // With no log left beside it, the main file holds the whole store, so SQLite has no second
        // copy of a page to read instead of the spoiled one.
        ASSERT_FALSE(fs::exists(dir / "prefs.sqlite-wal"));
        damage.apply(file);
        const bool wasDirectory = fs::is_directory(file);
        // Taken before the store opens, to compare with the file kept aside; a directory has no
        // bytes to compare.
        const std::string damaged = wasDirectory ? "" : ReadBytes(file);

        LogCapture log;
        {
            Prefs prefs(dir.path());
            EXPECT_TRUE(prefs.persistent());
            EXPECT_EQ(prefs.size(), 0u);
            prefs.SetInt("fresh", 1);
            EXPECT_TRUE(prefs.Save());
        }
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_THAT(log.warnings[0], HasSubstr("prefs.sqlite"));
        EXPECT_THAT(log.warnings[0], HasSubstr("fresh store"));

        const auto aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // The warning has to name the kept file, so that a user can find it.
        EXPECT_THAT(log.warnings[0], HasSubstr(aside[0].filename().string()));
        if (wasDirectory)
            EXPECT_TRUE(fs::is_directory(aside[0]));
        else
            EXPECT_EQ(ReadBytes(aside[0]), damaged);  // kept byte for byte

        // Opening once more shows that the replacement was really written to disk and is read
        // without the old entries.
        Prefs reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
        EXPECT_EQ(reopened.size(), 1u);
        EXPECT_EQ(Mode(dir / "prefs.sqlite"), 0600u);
    }
}

// The time in a kept file's name goes down to seconds only, so quick repeats collide and need the
// -N suffix. Each round overwrites the fresh store of the round before, and the three texts must
// all survive.
TEST(Prefs, EveryDamagedFileIsKeptEvenWithinOneSecond) {
    TempDir dir("prefs-damage-twice");
    for (const char* text : {"first damaged file", "second damaged file", "third damaged file"}) {
        WriteFile(dir / "prefs.sqlite", text);
        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_EQ(log.warnings.size(), 1u);
    }
    std::vector<std::string> kept;
    for (const auto& p : AsideFiles(dir.path())) kept.push_back(ReadBytes(p));
    // Compared without order, because the file names need not sort in the order the files were
    // damaged.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("first damaged file", "second damaged file",
                                                      "third damaged file"));
}

TEST(Prefs, WriteAheadLogOfADamagedFileGoesAsideWithIt) {
    TempDir dir("prefs-damage-wal");
    MakeStore(dir.path());
    std::string wal;
    {
        Prefs prefs(dir.path());
        prefs.SetString("key5", "changed");
        ASSERT_TRUE(prefs.Save());
        wal = ReadBytes(dir / "prefs.sqlite-wal");  // the last commit, before closing folds it in
    }
    ASSERT_FALSE(wal.empty());
    WriteFile(dir / "prefs.sqlite", std::string(64 * 1024, 'g'));
    // Closing the store removed the log, so the saved copy is put back beside the garbage. The
    // pair now looks like a damaged store whose last commit was still in its log.
    WriteFile(dir / "prefs.sqlite-wal", wal);

    LogCapture log;
    {
        Prefs prefs(dir.path());
        EXPECT_EQ(log.warnings.size(), 1u);
        EXPECT_EQ(prefs.size(), 0u);  // nothing of the old log was replayed into the fresh file
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
    }
    const auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // Kept as they were: not checkpointed into, not emptied (compared without printing the bytes).
    EXPECT_TRUE(ReadBytes(aside[0]) == std::string(64 * 1024, 'g'));
    // The log takes the kept file's new name plus "-wal", the name SQLite looks for, so the pair
    // still belongs together.
    EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == wal);
    EXPECT_EQ(Prefs(dir.path()).ToJson().dump(), R"({"fresh":1})");
}

TEST(Prefs, ToJsonListsEntriesByKeyWithTheirTypes) {
    Prefs prefs;
    prefs.SetInt("b", 1);
    prefs.SetFloat("a", 0.1f);
    prefs.SetString("c", "x\"y");
    prefs.SetFloat("B", 3.0f);
    prefs.SetInt("A", -3);
    prefs.SetFloat("n", std::numeric_limits<float>::quiet_NaN());
    // Keys sort by byte value, so capitals come before small letters. A whole float keeps its
    // ".0", which sets it apart from an integer; 0.1f prints as 0.1 and not as its longer double
    // value; NaN has no JSON form and becomes null.
    EXPECT_EQ(prefs.ToJson().dump(), R"({"A":-3,"B":3.0,"a":0.1,"b":1,"c":"x\"y","n":null})");
}

namespace store_messages {

// Changes the file through SQLite itself, to make contents that the Prefs calls would not write.
// The store must be closed first. A statement that fails marks the test as failed but still closes
// the connection.
void Sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// One odd but closed store and what opening and reading it should report. The warning text is
// matched as a part of the logged line.
struct Case {
    const char* name;
    void (*apply)(const fs::path& file);
    const char* warning;  // part of the one warning expected
    bool keptAside;
    const char* read;     // key read as an integer after opening ("" for none)
};

// The rows show the two outcomes: a prefs table without the needed column sends the file aside,
// while a missing table or a single bad entry leaves the file in place. In the type column, 0
// marks an integer and 1 a float.
const Case kCases[] = {
    {"table without its type column",
     [](const fs::path& f) {
         Sql(f, "DROP TABLE prefs; CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs "
                "VALUES('PlayerMoney', 5);");
     },
     "is damaged (its prefs table has no column \"type\")", true, ""},
    {"table dropped", [](const fs::path& f) { Sql(f, "DROP TABLE prefs; CREATE TABLE other(x);"); },
     "holds no preferences (no prefs table); a fresh store starts in it", false, ""},
    {"0-byte file", [](const fs::path& f) { WriteFile(f, ""); },
     "holds no preferences (no prefs table); a fresh store starts in it", false, ""},
    {"integer entry holding a text",
     [](const fs::path& f) { Sql(f, "UPDATE prefs SET value = 'lots' WHERE key = 'PlayerMoney';"); },
     "ignored 1 entry whose value does not match its stored type (\"PlayerMoney\")", false, "PlayerMoney"},
    {"money stored as a float",
     [](const fs::path& f) { Sql(f, "UPDATE prefs SET type = 1, value = 2564.0 WHERE key = 'PlayerMoney';"); },
     "\"PlayerMoney\" holds a float, not an integer: it reads as the default", false, "PlayerMoney"},
    {"purchase stored as an integer",
     [](const fs::path& f) { Sql(f, "UPDATE prefs SET type = 0, value = 1 WHERE key = 'Active_color_10';"); },
     "\"Active_color_10\" holds an integer, not a float: it reads as the default", false, "Active_color_10"},
};

// Saves a good store with an integer and a float, applies the row's change, then opens it and
// counts warnings from the opening and the reads together; there must be exactly one.
TEST(Prefs, AStoreThatIsNotQuiteRightSaysWhatItFound) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir("prefs-messages");
        {
            Prefs prefs(dir.path());
            prefs.SetInt("PlayerMoney", 2564);
            prefs.SetFloat("Active_color_10", 100000.0f);
            ASSERT_TRUE(prefs.Save());
        }
        c.apply(dir / "prefs.sqlite");
        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_TRUE(prefs.persistent());
        // A mismatched entry gives 0 and is not converted: money stored as the float 2564.0 does
        // not read as 2564.
        if (std::string(c.read) == "PlayerMoney") EXPECT_EQ(prefs.GetInt(c.read), 0);
        if (std::string(c.read) == "Active_color_10") EXPECT_EQ(prefs.GetFloat(c.read), 0.0f);
        // Reads the key again as both types. For the key with the wrong stored type this repeats
        // the read that already warned, and the count below must stay at one.
        if (*c.read) prefs.GetInt(c.read), prefs.GetFloat(c.read);  // warned once per key, not per read
        ASSERT_EQ(log.warnings.size(), 1u) << (log.warnings.empty() ? "" : log.warnings[0]);
        EXPECT_THAT(log.warnings[0], HasSubstr(c.warning));
        EXPECT_EQ(AsideFiles(dir.path()).size(), c.keptAside ? 1u : 0u);
    }
}

}  // namespace store_messages

TEST(Prefs, AFlushThatCannotWriteKeepsItsChangesSaysSoOnceAndSucceedsLater) {
    TempDir dir("prefs-full");
    Prefs prefs(dir.path());
    prefs.SetInt("PlayerMoney", 2564);
    ASSERT_TRUE(prefs.Save());

    // Files may not grow past 64 KB: the disk is "full" for this flush.
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Lowers the soft limit alone; the hard limit stays, so the process may raise it again
    // afterwards without privileges.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    prefs.SetString("record", std::string(512 * 1024, 'r'));
    prefs.SetInt("PlayerMoney", 2600);
    // Results are kept in variables and checked after the limit is restored, because a failed
    // check in between could leave the test with the limit still set.
    const bool fullSave = prefs.Save();
    const bool secondSave = prefs.Save();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(fullSave);
    EXPECT_FALSE(secondSave);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    EXPECT_FALSE(prefs.saveError().empty());
    ASSERT_EQ(log.warnings.size(), 1u);  // once, not at every retry
    EXPECT_THAT(log.warnings[0], HasSubstr("could not save to"));
    EXPECT_THAT(log.warnings[0], HasSubstr("changes are kept in memory"));
    EXPECT_EQ(Prefs(dir.path()).GetInt("PlayerMoney"), 2564);  // the file still holds the last flush

    // No value was set since the failed attempts, so what this writes is what they kept. The
    // recovery is logged once as well.
    ASSERT_TRUE(prefs.Save());
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_THAT(log.warnings[1], HasSubstr("works again"));
    EXPECT_TRUE(prefs.saveError().empty());
    Prefs reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("PlayerMoney"), 2600);
    EXPECT_EQ(reopened.GetString("record").size(), 512u * 1024);
    // A failed write is not taken for damage, so nothing was moved aside.
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST(Prefs, ChangesReachTheFileInTheBackgroundAfterTheDelay) {
    TempDir dir("prefs-soon");
    Prefs prefs(dir.path());
    prefs.SetInt("PlayerMoney", 85);
    // The time is passed in, so the test need not wait for it. With a delay of 1 second, the call
    // at 10.0 starts the wait, 10.5 is half a second in and writes nothing, and 11.0 completes it
    // and starts the flush.
    prefs.SaveSoon(10.0, 1.0);
    prefs.SaveSoon(10.5, 1.0);
    EXPECT_FALSE(Prefs(dir.path()).HasKey("PlayerMoney"));  // not yet: changes wait a second
    prefs.SaveSoon(11.0, 1.0);
    prefs.SetInt("PlayerMoney", 170);  // made while the flush may run: goes with the next one
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    // The flush runs on its own, so the file is polled through a second store, up to 1000 times
    // with a 1 ms pause. It must show 85, the value when the flush started, and not the later 170.
    for (int i = 0; i < 1000 && Prefs(dir.path()).GetInt("PlayerMoney") != 85; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Prefs(dir.path()).GetInt("PlayerMoney"), 85);
    // The same wait for the value 170: 12.5 is a full second after 11.5, so a background flush may
    // be under way when Save is called.
    prefs.SaveSoon(11.5, 1.0);
    prefs.SaveSoon(12.5, 1.0);
    ASSERT_TRUE(prefs.Save());  // waits for the flush in progress, then writes the rest
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_EQ(Prefs(dir.path()).GetInt("PlayerMoney"), 170);
}

}  // namespace
}  // namespace eng
