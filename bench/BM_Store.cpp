// Flushing the persistent store against the floor of a durable write: the same bytes, one fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

// Scratch directory for one benchmark, with the process id in its name so that runs side by side
// don't share files. Declare it before whatever keeps files in it: locals are destroyed in reverse
// order, so the directory goes last.
struct BenchDir {
    explicit BenchDir(const char* name)
        : path(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Starting at 10000 keeps each key at eight characters for i from 0 to 89999: key 7 is "key10007".
std::string Key(int i) {
    return "key" + std::to_string(10000 + i);
}
// Putting the round first gives every key a new value each round, while the length stays at 32:
// round 3, i 7 gives "3:7:" and 28 'v's.
std::string Value(int i, int64_t round) {
    std::string v = std::to_string(round) + ":" + std::to_string(i) + ":";
    v.resize(32, 'v');
    return v;
}

void BM_StoreFlush(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchDir dir("silicone-bench-store");
    eng::Prefs prefs(dir.path);
    for (int i = 0; i < n; ++i) prefs.SetString(Key(i), Value(i, 0));
    // Untimed first save, so the timed ones replace existing keys rather than add them.
    prefs.Save();
    int64_t round = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < n; ++i) prefs.SetString(Key(i), Value(i, round));
        state.ResumeTiming();
        if (!prefs.Save()) state.SkipWithError("flush failed");
    }
    // Keys and values only: 1000 entries of 8 + 32 bytes make 40,000 bytes per iteration, the same
    // payload the raw write reports.
    for (int i = 0; i < n; ++i) bytes += static_cast<int64_t>(Key(i).size() + Value(i, round).size());
    state.SetBytesProcessed(bytes * state.iterations());
}
// Real time, because CPU time would leave out the wait for the disk.
BENCHMARK(BM_StoreFlush)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawWriteFsync(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchDir dir("silicone-bench-raw");
    const std::string file = (dir.path / "raw.bin").string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    int64_t round = 0;
    std::string bytes;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        bytes.clear();
        for (int i = 0; i < n; ++i) bytes += Key(i) + Value(i, round);
        state.ResumeTiming();
        // Writing at offset 0 each time overwrites the same range, so the file stops growing after
        // the first iteration. A short write counts as a failure.
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_RawWriteFsync)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// What a payout costs the frame that makes it: the balance and a level record of 5 KB flushed at once
// (arg 0), or handed to the background writer at the end of the frame (arg 1, the game's way).
void BM_StorePayout(benchmark::State& state) {
    const bool background = state.range(0) == 1;
    BenchDir dir("silicone-bench-payout");
    eng::Prefs prefs(dir.path);
    std::string record(5000, 'r');
    int32_t money = 0;
    double now = 0.0;
    for (auto _ : state) {
        prefs.SetInt("PlayerMoney", ++money);
        // Changes one byte per payout, moving through the record and wrapping at 5000: payout 5001
        // writes index 1 again.
        record[money % record.size()] = static_cast<char>('a' + money % 26);
        prefs.SetString("GAME_DATA", record);
        if (background)
            prefs.SaveSoon(now += 1.0, 0.0);
        else if (!prefs.Save())
            state.SkipWithError("flush failed");
        state.PauseTiming();
        if (!prefs.Save()) state.SkipWithError("flush failed");  // the writer's turn, untimed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StorePayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
