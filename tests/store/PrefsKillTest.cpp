// A writer process flushes large change sets back to back and is killed at many moments; the file must
// always reopen as one complete generation: the last one flushed, or the one being flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/codecs.h"
#include "platform/prefs.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kTexts = 2000;
constexpr int kFloats = 200;
constexpr int kGroup = 100;

// The complete content of generation g, from any earlier content: every key is set or deleted, and
// every fifth generation starts with DeleteAll.
void Fill(Prefs& prefs, int g) {
    if (g % 5 == 0) prefs.DeleteAll();
    prefs.SetInt("gen", g);
    for (int i = 0; i < kTexts; ++i)
        prefs.SetString("text" + std::to_string(i), std::to_string(g) + ":" + std::to_string(i) + ":" +
                                                        std::string((g * 7 + i) % 60, 'p'));
    for (int i = 0; i < kFloats; ++i)
        prefs.SetFloat("float" + std::to_string(i), static_cast<float>(g) + i / 8.0f);
    if (g % 2 == 0)
        prefs.SetInt("even", g);
    else
        prefs.DeleteKey("even");
    for (int group = 0; group < 3; ++group)
        for (int i = 0; i < kGroup; ++i) {
            const std::string key = "group" + std::to_string(group) + "-" + std::to_string(i);
            if (group == g % 3)
                prefs.SetInt(key, g * 1000 + i);
            else
                prefs.DeleteKey(key);
        }
}

std::string Expected(int g) {
    Prefs prefs;
    if (g > 0) Fill(prefs, g);
    return prefs.ToJson().dump();
}

struct Report {
    char what;  // 'B': flush of gen begins, 'E': it returned
    int32_t gen;
};

void Send(int fd, char what, int32_t gen) {
    char buf[5];
    buf[0] = what;
    std::memcpy(buf + 1, &gen, 4);
    if (::write(fd, buf, sizeof buf) != static_cast<ssize_t>(sizeof buf)) ::_exit(4);
}

[[noreturn]] void RunWriter(const fs::path& dir, int fd) {
    Prefs prefs(dir);
    if (!prefs.persistent()) ::_exit(2);
    for (int g = prefs.GetInt("gen") + 1;; ++g) {
        Fill(prefs, g);
        Send(fd, 'B', g);
        if (!prefs.Save()) ::_exit(3);
        Send(fd, 'E', g);
    }
}

// Reads the writer's reports as they come; false at end of file (the writer is gone).
class Reports {
public:
    explicit Reports(int fd) : fd_(fd) {}
    bool Next(Report& r) {
        char buf[5];
        for (size_t have = 0; have < sizeof buf;) {
            const ssize_t n = ::read(fd_, buf + have, sizeof buf - have);
            if (n <= 0) return false;
            have += static_cast<size_t>(n);
        }
        r.what = buf[0];
        std::memcpy(&r.gen, buf + 1, 4);
        if (r.what == 'E') flushed = r.gen;
        if (r.what == 'B') flushing = r.gen;
        return true;
    }
    int flushed = 0, flushing = 0;  // last generations reported

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

TEST(PrefsKill, AKilledFlushLeavesTheOldOrTheNewContentsWhole) {
    test::TempDir dir("prefs-kill");
    constexpr int kRounds = 60;

    std::vector<Clock::duration> flushTimes;
    Clock::duration flushTime{};
    int onDisk = 0;  // generation in the file before the writer starts
    int midFlush = 0, midFlushOld = 0, midFlushNew = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        Reports reports(fds[0]);
        Report r{};
        // Flush durations seen so far (B to E as they arrive) give the span the kills are spread over.
        Clock::time_point begin{};
        auto next = [&](Report& r) {
            if (!reports.Next(r)) return false;
            if (r.what == 'B') begin = Clock::now();
            if (r.what == 'E') flushTimes.push_back(Clock::now() - begin);
            return true;
        };
        if (round == 0) {
            while (flushTimes.size() < 5) ASSERT_TRUE(next(r)) << "the writer stopped";
        } else {
            // Kill at a point spread over the 1st, 2nd or 3rd flush: 0 to 115% of a flush after it began.
            const int flushes = 1 + round % 3;
            for (int seen = 0; seen < flushes;) {
                ASSERT_TRUE(next(r)) << "the writer stopped";
                seen += r.what == 'B';
            }
            std::vector<Clock::duration> sorted = flushTimes;
            std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
            flushTime = sorted[sorted.size() / 2];
            const double fraction = std::fmod(round * 0.6180339887, 1.0) * 1.15;
            std::this_thread::sleep_until(begin +
                                          std::chrono::duration_cast<Clock::duration>(flushTime * fraction));
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << WEXITSTATUS(status);
        while (reports.Next(r)) {
        }
        ::close(fds[0]);
        const int flushed = std::max(reports.flushed, onDisk);
        const bool killedInFlush = reports.flushing > flushed;

        Prefs reopened(dir.path());
        ASSERT_TRUE(reopened.persistent());
        const int gen = reopened.GetInt("gen");
        if (killedInFlush) {
            ++midFlush;
            ASSERT_TRUE(gen == flushed || gen == reports.flushing)
                << gen << " after a kill while flushing " << reports.flushing;
            (gen == flushed ? midFlushOld : midFlushNew)++;
        } else {
            ASSERT_EQ(gen, flushed);
        }
        ASSERT_EQ(reopened.ToJson().dump(), Expected(gen)) << "generation " << gen << " is not whole";
        onDisk = gen;
    }
    std::printf("flush of %d changes: %.1f ms; kills during a flush: %d of %d (old contents %d, new %d)\n",
                kTexts + kFloats + 3 * kGroup + 2,
                std::chrono::duration<double, std::milli>(flushTime).count(), midFlush, kRounds, midFlushOld,
                midFlushNew);
    // The kills must land inside flushes, before and after the commit point.
    EXPECT_GE(midFlush, kRounds / 4);  // typically 50 of 60; a loaded machine stretches the timing
    EXPECT_GE(midFlushOld, 1);
    EXPECT_GE(midFlushNew, 1);
}

}  // namespace
}  // namespace eng
