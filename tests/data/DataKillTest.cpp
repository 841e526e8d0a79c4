// A writer process saves the progress record (serialise, write through the secure store, flush) back to
// back and is killed at many moments; the next launch must always find one whole record that passes its
// check: the last one saved, or the one being saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "data/DataManager.h"
#include "data/LevelMeta.h"
#include "data/SecurePreferences.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "tests/store/TempDir.h"

namespace silicone {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writer and checker both get this through Managers, so the next launch reads with the secret the
// record was written with.
constexpr const char* kSecret = "kill-test-secret";
constexpr int kLevels = 50;

// The record content of generation g (money g; every fill and accuracy depends on g).
void Fill(GameData& g, int gen) {
    // Money doubles as the generation number: the test reads it back to learn which record it
    // found.
    g.UserData().SetMoney(gen);
    g.UserData().SetCurrentLevel(gen % kLevels);
    std::vector<LevelData>& levels = g.LevelsData();
    // The writer refills one record over and over; without this the levels would add up to 100,
    // 150 and so on.
    levels.clear();
    for (int l = 0; l < kLevels; ++l) {
        std::vector<Stage> stages;
        for (int s = 1; s <= 3; ++s)
            stages.emplace_back(static_cast<StageID>(s), eng::Color::white(), std::vector<ColorSettings>{},
                                std::vector<DamageSettings>{DamageSettings(DamageID::Damage_1),
                                                            DamageSettings(DamageID::Damage_2),
                                                            DamageSettings(DamageID::Damage_3)});
        // The reference holds only until the next emplace_back, so it is used within this pass
        // alone.
        LevelData& level =
            levels.emplace_back(LevelMeta("Level_" + std::to_string(l), "", std::move(stages)));
        for (int s = 1; s <= 3; ++s) {
            level.SetColorCorrection(static_cast<StageID>(s),
                                     static_cast<float>((gen + l + s) % 100) / 100.0f);
            // Sixty-fourths are exact in a float. For generation 1, level 0, stage 1 and damage 1
            // this is 9 / 64 = 0.140625.
            for (int d = 1; d <= 3; ++d)
                level.SetDamageFill(static_cast<StageID>(s), static_cast<DamageID>(d),
                                    static_cast<float>((gen * 7 + l * 3 + s + d) % 64) / 64.0f);
        }
    }
}

// Brings up the store, the secure store and the data manager in the order each needs the one
// before. Writer and next launch both use it, so they open the record alike.
struct Managers {
    explicit Managers(const fs::path& dir) {
        eng::Prefs::Install(engine, dir.string());
        prefs = eng::GameObject::Create("SecurePreferences")->AddComponent<SecurePreferences>();
        prefs->SetSecretKey(kSecret);
        prefs->InitManager();
        data = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->SetPrefsManager(prefs);
        data->InitManager();
    }
    eng::Engine engine;
    SecurePreferences* prefs = nullptr;
    DataManager* data = nullptr;
};

// Sends one letter and the number in native byte order. A pipe write this short is not split by a
// kill. On failure _exit leaves without running the exit handlers inherited from the test process.
void Send(int fd, char what, int32_t gen) {
    char buf[5];
    buf[0] = what;
    std::memcpy(buf + 1, &gen, 4);
    if (::write(fd, buf, sizeof buf) != static_cast<ssize_t>(sizeof buf)) ::_exit(4);
}

// Runs in the forked child and must not return, or the child would carry on with the test itself.
// The loop ends only by the kill or a failed send.
[[noreturn]] void RunWriter(const fs::path& dir, int fd) {
    eng::Log::SetEnabled(false);  // the save line of a 50-level record, thousands of times
    Managers m(dir);
    m.data->LoadData();
    // Goes on from the stored generation, so numbers keep rising from round to round and a higher
    // one is always newer.
    for (int g = m.data->GameData()->UserData().Money() + 1;; ++g) {
        Fill(*m.data->GameData(), g);
        // B goes out before the save and E after it returns. Once E was seen, g must be on disk;
        // after B alone either g or the record before it may be found.
        Send(fd, 'B', g);
        m.data->SaveGameData();
        Send(fd, 'E', g);
    }
}

class Reports {
public:
    explicit Reports(int fd) : fd_(fd) {}
    // Reads one whole report and notes its number. Returns false at end of file, which comes when
    // the writer is gone and the pipe is empty, or on a read error.
    bool Next(char& what, int32_t& gen) {
        char buf[5];
        for (size_t have = 0; have < sizeof buf;) {
            // A read may deliver fewer bytes than asked for, so the loop collects until five are
            // there.
            const ssize_t n = ::read(fd_, buf + have, sizeof buf - have);
            if (n <= 0) return false;
            have += static_cast<size_t>(n);
        }
        what = buf[0];
        std::memcpy(&gen, buf + 1, 4);
        (what == 'E' ? saved : saving) = gen;
        return true;
    }
    int saved = 0, saving = 0;

private:
    int fd_;
};

TEST(DataKill, AKillWhileSavingLeavesTheOldOrTheNewRecordWhole) {
    // Lives across the rounds, so each writer starts from the record the previous kill left.
    eng::test::TempDir dir("data-kill");
    constexpr int kRounds = 40;
    std::vector<Clock::duration> saveTimes;
    int onDisk = 0, midSave = 0, midSaveOld = 0, midSaveNew = 0;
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
        char what = 0;
        int32_t gen = 0;
        Clock::time_point begin{};
        auto next = [&] {
            if (!reports.Next(what, gen)) return false;
            // Times are taken as the reports are read, so the measured save includes the way
            // through the pipe.
            if (what == 'B') begin = Clock::now();
            if (what == 'E') saveTimes.push_back(Clock::now() - begin);
            return true;
        };
        // The first round only gathers five save times, because later rounds need a median to aim
        // their kill.
        if (round == 0) {
            while (saveTimes.size() < 5) ASSERT_TRUE(next()) << "the writer stopped";
        } else {
            // Kill 0 to 115% of a save after the 1st, 2nd or 3rd save began.
            for (int seen = 0; seen < 1 + round % 3;) {
                ASSERT_TRUE(next()) << "the writer stopped";
                seen += what == 'B';
            }
            // nth_element reorders its input, so it works on a copy; only the middle element is
            // needed.
            std::vector<Clock::duration> sorted = saveTimes;
            std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
            // The fractional part scatters the kill moments over the save: round 1 gives 0.618 *
            // 1.15 = 0.71 of the median, round 2 gives 0.236 * 1.15 = 0.27.
            const double fraction = std::fmod(round * 0.6180339887, 1.0) * 1.15;
            // The moment counts from begin, so the time spent on sorting does not delay it. If it
            // has already passed, the call returns at once.
            std::this_thread::sleep_until(
                begin + std::chrono::duration_cast<Clock::duration>(sorted[sorted.size() / 2] * fraction));
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        // The writer must be gone before the next launch opens the same directory.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << WEXITSTATUS(status);
        // Reports sent before the kill may still be in the pipe and count for what was saved. The
        // loop ends because the parent closed its own write end earlier.
        while (reports.Next(what, gen)) {
        }
        ::close(fds[0]);
        // A writer killed in its first save reported no E, so its count is 0 although an earlier
        // record is on disk. With 12 on disk and B 13 seen, saved is 12 and the kill fell inside a
        // save.
        const int saved = std::max(reports.saved, onDisk);
        const bool killedInSave = reports.saving > saved;

        // The next launch: the stored record passes its check and loads without a fresh record.
        std::vector<std::string> lines;
        eng::Log::SetEnabled(true);
        eng::Log::messageReceived().Add(&lines,
                                        [&lines](const std::string& m, const std::string&, eng::LogType) {
                                            if (m.rfind("Check value", 0) != 0)
                                                lines.push_back(m.substr(0, 40));
                                        });
        Managers next_launch(dir.path());
        next_launch.data->LoadData();
        eng::Log::messageReceived().Remove(&lines);
        // A fresh record is allowed only in the first round with nothing saved; otherwise it would
        // mean that the stored one was lost.
        ASSERT_EQ(std::count(lines.begin(), lines.end(), "CreateData"), round == 0 && saved == 0 ? 1 : 0)
            << "the stored record was not usable";
        const int found = next_launch.data->GameData()->UserData().Money();
        if (killedInSave) {
            ++midSave;
            ASSERT_TRUE(found == saved || found == reports.saving)
                << found << " after a kill while saving " << reports.saving;
            (found == saved ? midSaveOld : midSaveNew)++;
        } else {
            ASSERT_EQ(found, saved);
        }
        GameData expected;
        // Fill does not set the version, so it is taken over; the comparison then covers the whole
        // record, and a mix of two generations fails it.
        expected.SetAppVersion(next_launch.data->GameData()->AppVersion());
        if (found > 0) Fill(expected, found);
        ASSERT_EQ(eng::ToJson(*next_launch.data->GameData()), eng::ToJson(expected)) << "record " << found;
        // What was found may be the newer record although its E was never seen, so this, not
        // saved, is the floor for the next round.
        onDisk = found;
    }
    std::printf("save of a %d-level record: kills during a save: %d of %d (old record %d, new %d)\n", kLevels,
                midSave, kRounds, midSaveOld, midSaveNew);
    // Guards the test itself: at least 10 of the 40 kills must fall inside a save and both
    // outcomes must occur, or the rounds have shown little.
    EXPECT_GE(midSave, kRounds / 4);
    EXPECT_GE(midSaveOld, 1);
    EXPECT_GE(midSaveNew, 1);
}

}  // namespace
}  // namespace silicone
