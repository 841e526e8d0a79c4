// The sound manager on the main thread: one throttled effect request, and keeping a streamed music
// track fed, frame by frame (rendered through the loopback device, side by side with the same track
// decoded whole).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "audio/SoundManager.h"
#include "bench/AllocCounter.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefab.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

int64_t gBenchNow = 0;
int64_t BenchClock() {
    return gBenchNow;
}

// An engine rendering into a scratch WAV file, with the shop's sound manager and catalogue.
struct Shop {
    Engine engine;
    AudioSystem* audio = nullptr;
    silicone::SoundManager* sounds = nullptr;

    Shop() {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(SILICONE_ASSETS_DIR);
        AssetDatabase::SetGeneratedRoot(SILICONE_GENERATED_DIR);
        AudioSettings s;
        s.output = AudioOutput::Loopback;
        s.outPath = (std::filesystem::temp_directory_path() / "silicone-bench-sound.wav").string();
        audio = engine.AddSystem(std::make_unique<AudioSystem>(engine, s));
        engine.scenes.CreateScene("Bench");
        const json root = {
            {"name", "SoundManager"},
            {"components",
             {{{"type", "SoundManager"},
               {"fields",
                {{"gameplayAS", {{"ref", "g"}}},
                 {"musicAS", {{"ref", "m"}}},
                 {"soundMeta", "audio/SoundMeta.json"}}}}}},
            {"children",
             {{{"name", "Gameplay"},
               {"components",
                {{{"type", "AudioSource"}, {"id", "g"}, {"fields", {{"playOnAwake", false}}}}}}},
              {{"name", "Music"},
               {"components",
                {{{"type", "AudioSource"},
                  {"id", "m"},
                  {"fields", {{"playOnAwake", false}, {"loop", true}}}}}}}}}};
        auto prefab = std::make_shared<Prefab>();
        prefab->root = root;
        prefab->path = "bench.json";
        GameObject* go =
            InstantiatePrefab(Asset<Prefab>(prefab, "bench.json"), &GameObject::Create("Stage")->transform());
        sounds = go ? go->GetComponent<silicone::SoundManager>() : nullptr;
        silicone::SoundManager::SetClock(&BenchClock);
    }
    ~Shop() {
        silicone::SoundManager::SetClock(nullptr);
        engine.Shutdown();
        AssetDatabase::Clear();
    }
};

// Arg 0: every request falls in the same Unix second (all but the first are dropped); arg 1: the clock
// moves on a second each time (every request plays a one-shot).
void BM_SoundManagerPlay(benchmark::State& state) {
    Shop shop;
    if (!shop.sounds) {
        state.SkipWithError("no sound manager");
        return;
    }
    const bool plays = state.range(0) != 0;
    for (int i = 0; i < 64; ++i) {  // warm up: throttle record, voices and OpenAL sources made
        gBenchNow += 1;
        shop.sounds->PlaySound(silicone::GameplaySounds::ButtonClick, false, 1.0f);
    }
    shop.engine.Frame(kFrame);
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        if (plays) gBenchNow += 1;
        shop.sounds->PlaySound(silicone::GameplaySounds::ButtonClick, false, 1.0f);
        benchmark::DoNotOptimize(shop.sounds->CanPlay());
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoundManagerPlay)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// One engine frame with only the game music playing: arg 1 the streamed Ogg track (decoded as it
// plays), arg 0 the same track decoded whole beforehand. The difference is the cost of feeding.
void BM_MusicStream(benchmark::State& state) {
    Shop shop;
    std::string error;
    const auto streamed = Asset<AudioClip>::Load("generated/audio/GameBG.ogg", error);
    if (!streamed || !streamed->streamed()) {
        state.SkipWithError("GameBG.ogg is not a streamed clip");
        return;
    }
    AudioClip decoded;
    const AudioClip* clip = streamed.get();
    if (state.range(0) == 0) {
        decoded = AudioClip::LoadOgg(AssetDatabase::Resolve("generated/audio/GameBG.ogg").string(), error);
        clip = &decoded;
    }
    AudioSource* music = shop.sounds->MusicAS();
    music->SetClip(clip);
    music->SetVolume(0.7f);
    music->Play();
    for (int i = 0; i < 120; ++i) shop.engine.Frame(kFrame);
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) shop.engine.Frame(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocCount() - before),
                                                        benchmark::Counter::kAvgIterations);
    if (!music->isPlaying()) state.SkipWithError("the music stopped");
}
BENCHMARK(BM_MusicStream)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
