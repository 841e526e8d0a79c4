// Saving the level-mode record (serialise, write through the secure store, flush) against the floor of a
// durable write of the same bytes: one pwrite and one fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "data/LevelMeta.h"
#include "data/SecurePreferences.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;
using namespace silicone;

// A scratch directory that lasts as long as the object. The process id in the name keeps benchmark
// processes running side by side apart.
struct BenchDir {
    explicit BenchDir(const char* name)
        : path(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        // Process ids are reused, so an earlier run may have left a directory of the same name.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() {
        // The error_code overload does not report file system errors by throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// 50 levels of 3 stages of 3 damages, every result set.
void FillRecord(GameData& g) {
    // Drops whatever levels the record already holds, so it ends with exactly 50 and its size
    // matches the one StoredBytes computes.
    g.LevelsData().clear();
    for (int l = 0; l < 50; ++l) {
        std::vector<Stage> stages;
        for (int s = 1; s <= 3; ++s)
            stages.emplace_back(static_cast<StageID>(s), eng::Color::white(), std::vector<ColorSettings>{},
                                std::vector<DamageSettings>{DamageSettings(DamageID::Damage_1),
                                                            DamageSettings(DamageID::Damage_2),
                                                            DamageSettings(DamageID::Damage_3)});
        // The reference is good only until the next emplace_back, which may move the vector's
        // elements, so the level is completed within this round.
        LevelData& level =
            g.LevelsData().emplace_back(LevelMeta("Level_" + std::to_string(l), "", std::move(stages)));
        level.SetTargetColor({0.8123f, 0.4567f, 0.2345f, 1.0f});
        for (int s = 1; s <= 3; ++s) {
            // Runs from 0.901 (level 0, stage 1) to 0.952 (level 49, stage 3), so neighbouring
            // stages and levels store different numbers.
            level.SetColorCorrection(static_cast<StageID>(s), 0.9f + 0.001f * static_cast<float>(l + s));
            for (int d = 1; d <= 3; ++d)
                level.SetDamageFill(static_cast<StageID>(s), static_cast<DamageID>(d),
                                    1.0f / static_cast<float>(d + s));
        }
    }
}

// What one save puts in the store: the record under its hashed key, and the check entry.
int64_t StoredBytes() {
    GameData g;
    FillRecord(g);
    // Six digits, like the amounts the save loop writes from 100001 up to 999999, so the money
    // field takes the same room in the JSON.
    g.UserData().SetMoney(100000);
    return static_cast<int64_t>(eng::ToJson(g).size()) + 32 * 3;
}

void BM_SaveGameData(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it: the directory outlives everything
    // that may still use the store inside it.
    BenchDir dir("silicone-bench-data");
    eng::Engine engine;
    eng::Prefs::Install(engine, dir.path.string());
    const bool logWas = eng::Log::enabled();
    eng::Log::SetEnabled(false);  // the save line is the whole record: the shipped game logs nothing
    auto* prefs = eng::GameObject::Create("SecurePreferences")->AddComponent<SecurePreferences>();
    prefs->SetSecretKey("bench-secret");
    auto* data = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetPrefsManager(prefs);
    data->LoadData();
    // Comes after LoadData, since it replaces the levels in the record that the manager holds by
    // then.
    FillRecord(*data->GameData());
    int32_t money = 100000;
    for (auto _ : state) {
        data->GameData()->UserData().SetMoney(++money);  // every save changes the record
        data->SaveGameData();
        // Changes still unsaved after a save mean the flush did not go through, and the time would
        // then not be that of a durable save.
        if (eng::PlayerPrefs::store().hasUnsavedChanges()) state.SkipWithError("flush failed");
    }
    // The log switch is global, so it is put back for the benchmarks that run later in this
    // process.
    eng::Log::SetEnabled(logWas);
    state.SetBytesProcessed(StoredBytes() * static_cast<int64_t>(state.iterations()));
    state.counters["bytes"] = static_cast<double>(StoredBytes());
}
// Real time, because waiting for the disk uses hardly any CPU time and would be missing from the
// result.
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every progress change costs the frame it happens in: serialise and write to the store, no
// flush. Argument 0: the money changes; 1: a damage's fill in the middle level (the restoring phase).
void BM_SetGameData(benchmark::State& state) {
    BenchDir dir("silicone-bench-data-set");
    eng::Engine engine;
    eng::Prefs::Install(engine, dir.path.string());
    const bool logWas = eng::Log::enabled();
    eng::Log::SetEnabled(false);
    auto* prefs = eng::GameObject::Create("SecurePreferences")->AddComponent<SecurePreferences>();
    auto* data = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetPrefsManager(prefs);
    data->LoadData();
    FillRecord(*data->GameData());
    const bool fill = state.range(0) == 1;
    LevelData& middle = data->GameData()->LevelsData()[25];
    int32_t money = 100000;
    for (auto _ : state) {
        if (fill)
            middle.SetDamageFill(StageID::Stage_2, DamageID::Damage_2, float(++money % 1000) / 1000.0f);
        else
            data->GameData()->UserData().SetMoney(++money);
        data->SetGameData();
    }
    eng::Log::SetEnabled(logWas);
    state.SetLabel(fill ? "a level's fill" : "money");
}
BENCHMARK(BM_SetGameData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor of a progress change: the check value's MD5 of the record's text.
void BM_Md5Record(benchmark::State& state) {
    GameData g;
    FillRecord(g);
    std::string text = eng::ToJson(g);
    size_t at = 0;
    for (auto _ : state) {
        text[at++ % text.size()] ^= 1;
        benchmark::DoNotOptimize(eng::Md5Hex(text, "secret"));
    }
    state.SetBytesProcessed(int64_t(text.size()) * int64_t(state.iterations()));
}
BENCHMARK(BM_Md5Record)->Unit(benchmark::kMicrosecond);

void RawWriteFsync(benchmark::State& state, int64_t size) {
    BenchDir dir("silicone-bench-data-raw");
    const std::string file = (dir.path / "raw.bin").string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::string bytes(static_cast<size_t>(size), 'r');
    int64_t round = 0;
    for (auto _ : state) {
        // Flips the lowest bit of one byte per round ('r' becomes 's'), moving along the buffer
        // and wrapping at its end, so consecutive writes differ. The modulo needs a size above 0.
        bytes[static_cast<size_t>(round++ % size)] ^= 1;
        // Writing at offset 0 each time overwrites the same range, so the file stops growing after
        // the first round. A short write counts as a failure, and fsync is then skipped.
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetBytesProcessed(size * static_cast<int64_t>(state.iterations()));
    state.counters["bytes"] = static_cast<double>(size);
}
// The variable exists so that registration runs during static initialisation. StoredBytes() is
// evaluated at that point too, once, and its result is passed to every run as the size.
const auto* raw_record_write =
    benchmark::RegisterBenchmark("BM_RawWriteFsync/record_bytes", RawWriteFsync, StoredBytes())
        -> Unit(benchmark::kMillisecond) -> UseRealTime();

}  // namespace
