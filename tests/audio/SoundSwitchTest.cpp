// The player's music and effects switches on the real sound manager, heard through rendered sound:
// effects off silences effects and the scene's loops while the music goes on, music off the reverse;
// the switches outlive a restart, and a stored value that is no switch reads as on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "platform/app.h"
#include "platform/prefs.h"

using namespace audiotest;
using silicone::BackgroundMusics;
using silicone::GameplaySounds;
using silicone::SoundManager;

namespace {

// Both pitch bounds are 1, so every effect keeps the frequency it was written with and the tests
// can look for it there. The music volume of 0.8 is the level the music test expects back after
// switching on.
const char* kMeta = R"({"musicFadeTime": 0.1, "gameplayMinPitch": 1, "gameplayMaxPitch": 1,
  "gameplaySoundsVolume": 1.0, "backgroundMusicVolume": 0.8,
  "gameplaySounds": [{"soundType": 0, "clip": "clips/click.wav"}, {"soundType": 5, "clip": "clips/slice.wav"}],
  "backgroundMusic": [{"musicType": 1, "clip": "clips/game.ogg"}]})";

class SoundSwitchTest : public SoundTest {
protected:
    SoundSwitchTest() {
        dataDir_ = Path("data");
        eng::Prefs::Install(engine, dataDir_);
        // Each clip is a tone of its own frequency, so the amplitude at that frequency in the mix
        // tells whether that clip is sounding. The hum is absent from kMeta: it reaches its source
        // through MakeLoop.
        WriteToneOgg("clips/game.ogg", 300.0, 12.0);
        WriteToneWav("clips/click.wav", 2000.0, 0.5);
        WriteToneWav("clips/hum.wav", 900.0, 1.0);
        WriteToneWav("clips/slice.wav", 3000.0, 1.0);
        WriteText("SoundMeta.json", kMeta);
    }

    // A looping source of the scene that plays its own clip, as the machine hum does.
    eng::AudioSource* MakeLoop(const char* name, const char* clip) {
        eng::GameObject* go = eng::GameObject::Create(name);
        auto* src = go->AddComponent<eng::AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetLoop(true);
        // With a null clip the source stays empty, for a source that is handed to PlaySound.
        if (clip) src->SetClip(std::string_view(clip));
        return src;
    }
    // Measures a quarter of a second from `frame`, so a test must render at least that much after
    // taking a mark, before the next change.
    double At(const eng::AudioClip& out, int64_t frame, double hz) {
        return Amplitude(Channel(out, 0, frame, frame + kRate / 4), hz, kRate);
    }

    std::string dataDir_;
};

TEST_F(SoundSwitchTest, EffectsOffSilencesEffectsAndLoopsWhileTheMusicPlaysOn) {
    SoundManager* sm = MakeManager();
    ASSERT_NE(sm, nullptr);
    eng::AudioSource* hum = MakeLoop("Machine", "clips/hum.wav");
    eng::AudioSource* knife = MakeLoop("Knife", nullptr);
    Frames(10);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(60);
    hum->Play();
    sm->PlaySound(GameplaySounds::SliceSound, knife, false);
    Frames(30);
    // The marks are only positions. The amplitudes are read from the whole recording once Finish
    // returns it.
    const int64_t on = Now();
    Frames(60);

    sm->SetSoundOn(false);
    EXPECT_FALSE(sm->IsSoundOn());
    Frames(6);
    const int64_t off = Now();
    // Asking again on every frame checks that the switch holds against a reset volume, a restarted
    // loop and new one-shots, not just against what was sounding when it was turned off.
    for (int i = 0; i < 60; ++i) {
        // The game goes on asking for its sounds.
        hum->SetVolume(1.0f);
        if (!hum->isPlaying()) hum->Play();
        sm->PlaySound(GameplaySounds::SliceSound, knife, false);
        sm->PlaySound(GameplaySounds::ButtonClick, true, 1.0f);
        Frames(1);
    }
    // Nothing calls Play or PlaySound after this, so the loops must come back from the switch
    // alone.
    sm->SetSoundOn(true);
    Frames(6);
    const int64_t back = Now();
    Frames(60);
    const eng::AudioClip out = Finish();

    for (double hz : {900.0, 3000.0}) {
        SCOPED_TRACE(hz);
        EXPECT_GT(At(out, on, hz), 0.1);
        EXPECT_LT(At(out, off, hz), 0.002);
        EXPECT_GT(At(out, back, hz), 0.1);  // the loops play again
    }
    EXPECT_LT(At(out, off, 2000.0), 0.002);  // no click
    EXPECT_GT(At(out, off, 300.0), 0.1);     // the music plays on
    // The ratio catches a dip that the 0.1 floor would let through: 0.40 before and 0.37 after
    // gives 0.925, which fails.
    EXPECT_NEAR(At(out, off, 300.0) / At(out, on, 300.0), 1.0, 0.05);
}

TEST_F(SoundSwitchTest, MusicOffSilencesTheMusicAndOnBringsItBackToItsLevel) {
    SoundManager* sm = MakeManager();
    Frames(10);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(60);
    sm->SetMusicOn(false);
    // No frame runs between the switch and this check, so the volume has to change at once, not
    // over a fade.
    EXPECT_FLOAT_EQ(sm->MusicAS()->volume(), 0.0f);
    sm->PlaySound(GameplaySounds::ButtonClick, true, 1.0f);
    Frames(2);
    const int64_t off = Now();
    Frames(40);
    sm->SetMusicOn(true);
    EXPECT_FLOAT_EQ(sm->MusicAS()->volume(), 0.8f);
    Frames(40);
    const eng::AudioClip out = Finish();
    EXPECT_LT(At(out, off, 300.0), 0.002);
    EXPECT_GT(At(out, off, 2000.0), 0.1);  // effects still sound
}

TEST_F(SoundSwitchTest, SwitchesOutliveARestartAndAStoredValueThatIsNoSwitchReadsAsOn) {
    SoundManager* sm = MakeManager();
    Frames(10);
    sm->SetMusicOn(false);
    sm->SetSoundOn(false);
    eng::Destroy(&sm->gameObject());
    Frames(1);
    // Uses the same directory as the constructor, so the new manager can only learn the switches
    // from what was stored.
    eng::Prefs::Install(engine, dataDir_);  // the store read back from its file
    sm = MakeManager();
    ASSERT_NE(sm, nullptr);
    EXPECT_FALSE(sm->IsMusicOn());
    EXPECT_FALSE(sm->IsSoundOn());
    EXPECT_FLOAT_EQ(sm->GetCustomGameplaySoundVolume(nullptr), 0.0f);

    std::vector<std::string> warnings;
    eng::Log::SetSink([&](eng::LogType type, const std::string& line) {
        if (type == eng::LogType::Warning && line.find("Sound switch") != std::string::npos) warnings.push_back(line);
    });
    struct Bad {
        const char* what;
        void (*store)(eng::Prefs&, std::string_view);
    };
    // Two values of the wrong type and two integers on either side of 0 and 1. The text "off" and
    // the float 0 must not be taken for off.
    const Bad bads[] = {
        {"text", [](eng::Prefs& p, std::string_view k) { p.SetString(k, "off"); }},
        {"float", [](eng::Prefs& p, std::string_view k) { p.SetFloat(k, 0.0f); }},
        {"two", [](eng::Prefs& p, std::string_view k) { p.SetInt(k, 2); }},
        {"minus one", [](eng::Prefs& p, std::string_view k) { p.SetInt(k, -1); }},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.what);
        eng::Destroy(&sm->gameObject());
        Frames(1);
        eng::Prefs& prefs = *eng::Prefs::Of(engine);
        bad.store(prefs, SoundManager::kMusicOnKey);
        // The other switch holds a valid 0, so a bad music value must neither turn the effects
        // back on nor add a second warning.
        prefs.SetInt(SoundManager::kSoundOnKey, 0);
        warnings.clear();
        sm = MakeManager();
        ASSERT_NE(sm, nullptr);
        EXPECT_TRUE(sm->IsMusicOn());
        EXPECT_FALSE(sm->IsSoundOn());
        EXPECT_EQ(warnings.size(), 1u);
    }
    // The sink holds a reference to the local `warnings`, so it has to be removed before that goes
    // out of scope.
    eng::Log::SetSink(nullptr);
}

}  // namespace
