// The sound manager through rendered sound: the throttle, effect pitches, music changes and their
// fades, the music pitch floor and high-pass filter; the catalogue's defaults, picks and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SoundFixture.h"
#include "audio/ButtonSoundStarter.h"
#include "audio/SoundSceneCheck.h"
#include "mixing/GameManager.h"
#include "mixing/SoundManagerLink.h"

using namespace audiotest;
using silicone::BackgroundMusics;
using silicone::GameplaySounds;
using silicone::SoundManager;
using silicone::SoundMeta;

namespace {

std::string Meta(double minPitch, double maxPitch, const std::string& effects,
                 const std::string& music = "[]", double fade = 0.5) {
    return "{\"musicFadeTime\": " + std::to_string(fade) +
           ", \"gameplayMinPitch\": " + std::to_string(minPitch) +
           ", \"gameplayMaxPitch\": " + std::to_string(maxPitch) +
           ", \"gameplaySoundsVolume\": 1.0, \"backgroundMusicVolume\": 0.8, \"gameplaySounds\": " + effects +
           ", \"backgroundMusic\": " + music + "}";
}

// RMS of channel 0 over [from, from + seconds).
double RmsAt(const eng::AudioClip& out, int64_t from, double seconds) {
    // `Channel` stops at the end of the clip, so a range reaching past it is measured over fewer
    // samples, and one wholly outside gives 0.
    return Rms(Channel(out, 0, from, from + static_cast<int64_t>(seconds * kRate)));
}

// The Hann window weighs the middle most, so the result stands for the level at about `atSeconds`
// plus half the window. With the default 0.04 s, asking for 0.23 measures the level around 0.25.
// That is short enough to follow a fade and still tells 300 Hz from 700 Hz.
double AmplitudeAt(const eng::AudioClip& out, double atSeconds, double hz, double window = 0.04) {
    const auto from = static_cast<int64_t>(atSeconds * kRate);
    return Amplitude(Channel(out, 0, from, from + static_cast<int64_t>(window * kRate)), hz, kRate);
}

}  // namespace

// ---- effects --------------------------------------------------------------------------------

TEST_F(SoundTest, ThrottleDropsASecondRequestWithinOneUnixSecondAndIgnoreTimeAlwaysPlays) {
    WriteToneWav("clips/click.wav", 1000.0, 0.1);
    WriteText("SoundMeta.json", Meta(1, 1, R"([{"soundType": 0, "clip": "clips/click.wav"}])"));
    SoundManager* sm = MakeManager();
    ASSERT_NE(sm, nullptr);
    Frames(2);

    struct Request {
        int64_t unixNow;
        bool ignoreTime;
        // Whether the tone must be heard in the recording.
        bool plays;
    };
    const Request requests[] = {
        {1000, false, true},                         // the first request of a type plays and makes its record
        {1000, false, false},                        // same second: dropped
        {1001, false, true},                         // next second: plays
        {1001, true, true},                          // ignoring time: plays, the record stays as it is
        {1001, true, true},   {1001, false, false},  // the record still says 1001
    };
    std::vector<int64_t> starts;
    for (const Request& r : requests) {
        gUnixNow = r.unixNow;
        // Taken before the request, so it is the earliest sample at which this sound can begin.
        starts.push_back(Now());
        sm->PlaySound(GameplaySounds::ButtonClick, r.ignoreTime, 1.0f);
        EXPECT_EQ(sm->CanPlay(), r.plays || r.ignoreTime);
        Frames(30);  // 0.25 s: each tone has ended before the next request
    }
    // One record serves the whole type and is updated in place, from 1000 to 1001. The two
    // requests that ignore the time do not add another.
    ASSERT_EQ(sm->InterfaceSoundList().size(), 1u);
    EXPECT_EQ(sm->InterfaceSoundList()[0].LastPlayTime(), 1001);
    EXPECT_EQ(sm->TimeNow(), 1001);

    const eng::AudioClip out = Finish();
    for (size_t i = 0; i < starts.size(); ++i) {
        // Starts 200 samples in and lasts 0.08 s, so it ends about 0.084 s after the request,
        // inside the 0.1 s tone.
        const double rms = RmsAt(out, starts[i] + 200, 0.08);
        if (requests[i].plays)
            EXPECT_GT(rms, 0.05) << "request " << i;
        else
            EXPECT_LT(rms, 1e-3) << "request " << i;
    }
}

// A headless run is many times faster than real time: its throttle counts the seconds of the game, so
// that what it records is what a player hears.
TEST_F(SoundTest, HeadlessThrottleCountsGameSeconds) {
    WriteToneWav("clips/squelch.wav", 1000.0, 0.05);
    WriteText("SoundMeta.json", Meta(1, 1, R"([{"soundType": 1, "clip": "clips/squelch.wav"}])"));
    // Takes off the fixture's hand-set clock, which would stand still and let just one request
    // through.
    silicone::SoundManager::SetClock(nullptr);  // the run's own clock
    ASSERT_TRUE(engine.options.headless);
    SoundManager* sm = MakeManager();
    Frames(2);
    // From just after a whole second of game time, a request every frame for (nearly) 5 s.
    const auto second = [&] { return static_cast<int64_t>(engine.time.realtimeSinceStartup); };
    // Steps until the whole second changes, so that the counted requests begin at the start of a
    // second and not somewhere inside one.
    for (const int64_t s = second(); second() == s;) Frames(1);
    int played = 0;
    int64_t first = 0;
    // 598 frames are 4.98 s, so the requests touch exactly five whole seconds and one plays in
    // each. Stopping two frames short keeps the last request out of a sixth.
    for (int frame = 0; frame < 5 * 120 - 2; ++frame) {
        sm->PlaySound(GameplaySounds::SiliconeMachine, false, 1.0f);
        if (frame == 0) first = sm->TimeNow();
        played += sm->CanPlay();
        Frames(1);
    }
    EXPECT_EQ(played, 5);
    ASSERT_EQ(sm->InterfaceSoundList().size(), 1u);
    // Five plays in consecutive seconds put the last record four seconds after the first.
    EXPECT_EQ(sm->InterfaceSoundList()[0].LastPlayTime() - first, 4);
}

TEST_F(SoundTest, ButtonClickPlaysOnEveryClickWithoutThrottle) {
    WriteToneWav("clips/click.wav", 1000.0, 0.05);
    WriteText("SoundMeta.json", Meta(1, 1, R"([{"soundType": 0, "clip": "clips/click.wav"}])"));
    SoundManager* sm = MakeManager();
    // The button is given no reference to the manager and has to reach it by itself.
    auto* button = eng::GameObject::Create("Button")->AddComponent<silicone::ButtonSoundStarter>();
    Frames(2);
    std::vector<int64_t> clicks;
    for (int i = 0; i < 3; ++i) {  // all within one Unix second
        clicks.push_back(Now());
        button->OnPointerClick(eng::PointerEventData{});
        // 0.1 s, twice the length of the tone, so each click is measured alone.
        Frames(12);
    }
    // A click ignores the time and leaves no record, so the throttle has nothing that could hold
    // back the next one.
    EXPECT_TRUE(sm->InterfaceSoundList().empty());
    const eng::AudioClip out = Finish();
    for (int64_t at : clicks) EXPECT_GT(RmsAt(out, at + 100, 0.03), 0.05);
}

// Bounds of the playback factor: a 1000 Hz tone at 1.5 sounds at 1500 Hz.
struct PitchRange {
    float min, max;
};

// Joins the rendering fixture with a pitch range as parameter, so the test runs once per range
// with its own engine and folder.
class EffectPitch : public SoundTest, public ::testing::WithParamInterface<PitchRange> {};

TEST_P(EffectPitch, EveryEffectPlaysAtAMeasuredPitchInsideTheCatalogueRange) {
    const PitchRange range = GetParam();
    WriteToneWav("clips/tone.wav", 1000.0, 0.2);
    WriteText("SoundMeta.json",
              Meta(range.min, range.max, R"([{"soundType": 2, "clip": "clips/tone.wav"}])"));
    SoundManager* sm = MakeManager();
    Frames(2);
    std::vector<int64_t> starts;
    for (int i = 0; i < 12; ++i) {
        starts.push_back(Now());
        // Ignores the time, since the test clock stands still and the throttle would drop every
        // request after the first.
        sm->PlaySound(GameplaySounds::Deformation, true, 1.0f);
        Frames(36);  // 0.3 s: longer than the tone at the lowest pitch
    }
    const eng::AudioClip out = Finish();
    double lowest = 1e9, highest = 0;
    for (int64_t s : starts) {
        // The pitch is measured from the recording and not read from a source: 0.1 s of sound,
        // starting 100 samples after the request. The 3 Hz allowance below is for error in that
        // measurement.
        const double hz = ZeroCrossingFrequency(Channel(out, 0, s + 100, s + 100 + kRate / 10), kRate);
        EXPECT_GE(hz, 1000.0 * range.min - 3.0);
        EXPECT_LE(hz, 1000.0 * range.max + 3.0);
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
    }
    // Random inside the range: twelve draws over a range of 100 Hz are not all the same.
    if (range.max - range.min >= 0.1f) EXPECT_GT(highest - lowest, 20.0);
}

// The range from 1.5 to 1.5 has no width, so every effect must come out at 1500 Hz, and the check
// for spread is left out for it.
INSTANTIATE_TEST_SUITE_P(Ranges, EffectPitch,
                         ::testing::Values(PitchRange{0.9f, 1.0f}, PitchRange{1.5f, 1.5f},
                                           PitchRange{0.5f, 0.7f}));

TEST_F(SoundTest, SourceBoundEffectBecomesTheLoopingClipOrPlaysOnceOverIt) {
    WriteToneWav("clips/squish.wav", 500.0, 0.25);
    WriteToneWav("clips/slice.wav", 3000.0, 0.1);
    WriteText("SoundMeta.json", Meta(1, 1,
                                     R"([{"soundType": 6, "clip": "clips/squish.wav", "soundPrecent": 0.5},
                       {"soundType": 5, "clip": "clips/slice.wav"}])"));
    SoundManager* sm = MakeManager();
    eng::GameObject* go = eng::GameObject::Create("Caller");
    auto* src = go->AddComponent<eng::AudioSource>();
    // With play-on-awake off, only the manager's request can start this source.
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    Frames(2);

    // With `false` as last argument the effect becomes the source's own clip and follows its loop
    // setting. With `true`, as further down, it plays once on top and leaves the clip alone.
    sm->PlaySound(GameplaySounds::SiliconeRolling, src, false);
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_EQ(src->clip()->name(), "clips/squish.wav");
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);  // effect volume 1 x share 0.5
    Frames(60);                            // past the clip's end: it loops
    const int64_t oneShotAt = Now();
    sm->PlaySound(GameplaySounds::SliceSound, src, true);
    Frames(30);
    sm->PlaySound(GameplaySounds::SliceSound, nullptr, true);  // no source: nothing, no crash
    sm->PlaySound(GameplaySounds::AccuracyJingle, src, true);  // no entry: nothing
    Frames(5);
    const eng::AudioClip out = Finish();
    // The loop began two frames in, at 0.017 s, so the first pass of the 0.25 s clip ended at
    // about 0.27 s. Sound at 0.4 s therefore comes from a repeat.
    EXPECT_GT(AmplitudeAt(out, 0.4, 500.0), 0.05);  // still looping after 0.4 s
    // Begins 10 ms after the one-shot starts, so the 0.05 s window lies inside its 0.1 s tone. The
    // two clips are 500 and 3000 Hz so that each can be measured while both sound.
    const double at = static_cast<double>(oneShotAt) / kRate + 0.01;
    EXPECT_GT(AmplitudeAt(out, at, 3000.0, 0.05), 0.1);  // the one-shot over it
    EXPECT_GT(AmplitudeAt(out, at, 500.0, 0.05), 0.05);  // the loop goes on under it
}

// ---- music ----------------------------------------------------------------------------------

TEST_F(SoundTest, MusicChangeFallsToSilenceInHalfASecondThenRisesToTheNewLevel) {
    // The two tracks have different frequencies, so each one's level can be read from the
    // recording even around the switch.
    WriteToneOgg("clips/menu.ogg", 300.0, 12.0);
    WriteToneOgg("clips/game.ogg", 700.0, 12.0);
    WriteText("SoundMeta.json", Meta(1, 1, "[]",
                                     R"([{"musicType": 0, "clip": "clips/menu.ogg", "soundPrecent": 1.0},
                                         {"musicType": 1, "clip": "clips/game.ogg", "soundPrecent": 0.5}])"));
    SoundManager* sm = MakeManager();
    Frames(2);
    sm->PlaySound(BackgroundMusics::MainMenuBG, false, 0.0f);
    // Two seconds are twice the 0.5 s fall plus the 0.5 s rise, so the level has settled before it
    // is used as a reference.
    Frames(240);
    EXPECT_FLOAT_EQ(sm->MusicAS()->volume(), 0.8f);  // share 1 x music volume 0.8
    const double change = static_cast<double>(Now()) / kRate;
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(240);
    EXPECT_FLOAT_EQ(sm->MusicAS()->volume(), 0.4f);
    EXPECT_FALSE(sm->IsMusicChanging());
    const eng::AudioClip out = Finish();

    // The old track's level shortly before the change. Later levels are compared as ratios to it
    // or to the new track's, which cancels whatever gain the mixer applies.
    const double menu = AmplitudeAt(out, change - 0.3, 300.0);
    ASSERT_GT(menu, 0.1);
    // Down: half-way after 0.25 s, silent from 0.5 s on.
    EXPECT_NEAR(AmplitudeAt(out, change + 0.23, 300.0) / menu, 0.5, 0.12);
    EXPECT_LT(AmplitudeAt(out, change + 0.52, 300.0) / menu, 0.03);
    // This window covers 0.46 to 0.50 s and so ends just as the fall does, before the new track
    // may be heard.
    EXPECT_LT(AmplitudeAt(out, change + 0.46, 700.0) / menu, 0.03);  // the new track waits
    // Up: half-way 0.25 s after the switch, at its level (half the old one) by 1.05 s.
    const double game = AmplitudeAt(out, change + 1.5, 700.0);
    // By 1.5 s both fades are over, so the ratio is that of the set volumes, 0.4 to 0.8.
    EXPECT_NEAR(game / menu, 0.5, 0.05);
    // Centred on 0.75 s, which is the 0.5 s fall plus half of the rise.
    EXPECT_NEAR(AmplitudeAt(out, change + 0.73, 700.0) / game, 0.5, 0.12);
    EXPECT_NEAR(AmplitudeAt(out, change + 1.06, 700.0) / game, 1.0, 0.05);
}

TEST_F(SoundTest, AChangeDuringAFadeStartsAgainFromTheCurrentTracksFullLevel) {
    WriteToneOgg("clips/menu.ogg", 300.0, 11.0);
    WriteToneOgg("clips/game.ogg", 700.0, 11.0);
    WriteText("SoundMeta.json", Meta(1, 1, "[]",
                                     R"([{"musicType": 0, "clip": "clips/menu.ogg", "soundPrecent": 1.0},
                                         {"musicType": 1, "clip": "clips/game.ogg", "soundPrecent": 0.5}])"));
    SoundManager* sm = MakeManager();
    Frames(2);
    sm->PlaySound(BackgroundMusics::MainMenuBG, false, 0.0f);
    // 1.25 s, longer than a whole fall and rise, so the menu track is at its full 0.8.
    Frames(150);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(30);  // half-way down
    EXPECT_NEAR(sm->MusicAS()->volume(), 0.4f, 0.03f);
    // Asks for the same new track again in the middle of the fall.
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(1);
    // One frame is 1/60 of the 0.5 s fall, so a fall begun again from 0.8 stands at about 0.787.
    // Carrying on from the half-way point would give less than 0.4.
    EXPECT_NEAR(sm->MusicAS()->volume(), 0.8f, 0.03f);  // the menu track's full level, falling again
    EXPECT_TRUE(sm->IsMusicChanging());
    // With the frame before, this is 1.26 s since the second request, enough for a full fall and
    // rise.
    Frames(150);
    EXPECT_FALSE(sm->IsMusicChanging());
    EXPECT_FLOAT_EQ(sm->MusicAS()->volume(), 0.4f);
    EXPECT_EQ(sm->MusicAS()->clip()->name(), "clips/game.ogg");
}

TEST_F(SoundTest, MusicPitchNeverGoesBelowOneAndAChangeResetsIt) {
    WriteToneOgg("clips/game.ogg", 300.0, 12.0);
    // The 0.1 s fade, the last argument, is over within the first 60 frames and so does not
    // disturb the measurements.
    WriteText("SoundMeta.json", Meta(1, 1, "[]", R"([{"musicType": 1, "clip": "clips/game.ogg"}])", 0.1));
    SoundManager* sm = MakeManager();
    Frames(2);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(60);
    // A pitch under 1 is raised to 1 and not refused, while 1.5 below is taken as it is.
    sm->SetBGMusicPitch(0.5f);
    EXPECT_FLOAT_EQ(sm->MusicAS()->pitch(), 1.0f);
    Frames(60);  // 0.5 .. 1.0 s
    sm->SetBGMusicPitch(1.5f);
    Frames(60);  // 1.0 .. 1.5 s
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    EXPECT_FLOAT_EQ(sm->MusicAS()->pitch(), 1.0f);
    const eng::AudioClip out = Finish();
    // Reads 0.2 s from the middle of each stretch: 0.7 to 0.9 s lies in the part at pitch 1, and
    // 1.2 to 1.4 s in the part at 1.5, where 300 Hz becomes 450 Hz.
    auto hzAt = [&](double t) {
        return ZeroCrossingFrequency(
            Channel(out, 0, static_cast<int64_t>(t * kRate), static_cast<int64_t>((t + 0.2) * kRate)), kRate);
    };
    EXPECT_NEAR(hzAt(0.7), 300.0, 2.0);
    EXPECT_NEAR(hzAt(1.2), 450.0, 3.0);
}

TEST_F(SoundTest, HighPassOnTheMusicSourceCutsLowNotes) {
    WriteToneOgg("clips/game.ogg", 150.0, 12.0);
    WriteText("SoundMeta.json", Meta(1, 1, "[]", R"([{"musicType": 1, "clip": "clips/game.ogg"}])", 0.1));
    SoundManager* sm = MakeManager();
    Frames(2);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    Frames(120);  // 0 .. 1 s: unfiltered
    sm->EnableBackgroundHightPass(true, 2000.0f);
    // The filter sits on the music source's own object and starts out disabled, so the manager
    // switches an existing component on and off.
    auto* filter = sm->MusicAS()->gameObject().GetComponent<eng::AudioHighPassFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->enabled());
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 2000.0f);
    Frames(120);                                           // 1 .. 2 s: filtered
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);  // a change without the filter takes it off
    EXPECT_FALSE(filter->enabled());
    Frames(60);
    const eng::AudioClip out = Finish();
    // 0.2 s holds 30 cycles of the 150 Hz tone, against six in the default window, which gives a
    // steadier reading of so low a note.
    const double open = AmplitudeAt(out, 0.7, 150.0, 0.2);
    ASSERT_GT(open, 0.1);
    // Measured about half a second after the filter came on and compared with the same track
    // unfiltered, so gain does not matter.
    EXPECT_LT(AmplitudeAt(out, 1.5, 150.0, 0.2) / open, 0.05);
}

TEST_F(SoundTest, StreamedTrackLoopsWithoutGapOrClick) {
    // 250 Hz over 12 s is 3000 whole cycles: the file itself loops seamlessly.
    WriteToneOgg("clips/loop.ogg", 250.0, 12.0, 0.5);
    std::string error;
    const auto clip = eng::Asset<eng::AudioClip>::Load("clips/loop.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->streamed());
    EXPECT_EQ(clip->frames(), 12 * kRate);
    eng::GameObject* go = eng::GameObject::Create("Music");
    auto* src = go->AddComponent<eng::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    // The source uses the clip through a plain pointer, while the `clip` handle stays in scope
    // until the end of the test.
    src->SetClip(clip.get());
    // Started before the first frame, so sample `f` of the recording belongs to sample `f` of the
    // track. The comparison below depends on this: frames run before it would shift the two apart.
    src->Play();
    // 1500 frames are 12.5 s, one full pass and half a second of the next.
    Frames(12 * 120 + 60);
    EXPECT_TRUE(src->isPlaying());
    // In step with the rendered time: half a second into the second pass.
    EXPECT_NEAR(src->time(), 0.5, 0.02);
    const eng::AudioClip out = Finish();

    // What the stream must give: the decoded file, its end followed by its start. The rendered sound
    // is that, scaled by the mixer's gain, with no samples lost or repeated at the seam.
    const eng::AudioClip whole = eng::AudioClip::LoadOgg(Path("clips/loop.ogg"), error);
    ASSERT_TRUE(whole.IsValid()) << error;
    const int64_t n = whole.frames();
    // The index wraps at the track's length, so frame `n` refers to the first sample again. The
    // factor 2 picks the left channel of the stereo data.
    auto ref = [&](int64_t f) { return whole.samples()[(f % n) * 2] / 32767.0; };
    // The largest single difference in the range, so one wrong sample is enough to show.
    auto residual = [&](int64_t from, int64_t to, double gain) {
        double worst = 0;
        for (int64_t f = from; f < to; ++f)
            worst = std::max(worst, std::fabs(out.samples()[f * 2] / 32767.0 - gain * ref(f)));
        return worst;
    };
    double num = 0, den = 0;
    // Least-squares fit of the mixer's gain over 0.1 s at 6 s, far from the seam: the sum of
    // output times reference, divided by the sum of the reference squared.
    for (int64_t f = 6 * kRate; f < 6 * kRate + kRate / 10; ++f) {
        num += out.samples()[f * 2] / 32767.0 * ref(f);
        den += ref(f) * ref(f);
    }
    const double gain = num / den;
    ASSERT_GT(gain, 0.5);
    // The error away from the seam sets the measure for the error at it.
    const double steady = residual(6 * kRate, 6 * kRate + kRate / 10, gain);
    EXPECT_LT(steady, 2e-3);
    // Looks 0.1 s to each side of the seam. One lost sample would shift a 250 Hz tone of amplitude
    // 0.5 by up to 0.016, or over 0.008 at a gain of 0.5, while the limit is at most 0.003.
    EXPECT_LT(residual(n - kRate / 10, n + kRate / 10, gain), std::max(steady * 1.5, 1e-3));
}

TEST_F(SoundTest, DamagedStreamStopsItsMusicWithOneLogLineAndTheGameGoesOn) {
    WriteToneOgg("clips/game.ogg", 300.0, 12.0);
    // Garbage over the middle of the file: the header and the first seconds still decode.
    {
        std::fstream f(Path("clips/game.ogg"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(0, std::ios::end);
        const auto size = static_cast<std::streamoff>(f.tellg());
        // Half of the file's bytes is about 6 s into the 12 s track. The junk overwrites bytes in
        // place, so the file keeps its size.
        f.seekp(size / 2);
        const std::string junk(4000, '\x55');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    WriteText("SoundMeta.json", Meta(1, 1, "[]", R"([{"musicType": 1, "clip": "clips/game.ogg"}])", 0.1));
    std::vector<std::string> errors;
    // Registered before the manager is made, so errors while loading would be counted too.
    eng::Log::messageReceived().Add(&errors, [&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Error) errors.push_back(m);
    });
    SoundManager* sm = MakeManager();
    ASSERT_NE(sm, nullptr);
    Frames(2);
    sm->PlaySound(BackgroundMusics::GameBG, false, 0.0f);
    // Nine seconds carry playback well past the damaged middle.
    Frames(120 * 9);
    // The handler writes into a local vector, while the engine lives on until the fixture is
    // destroyed, so it has to come off before the test returns.
    eng::Log::messageReceived().Remove(&errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("clips/game.ogg"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_FALSE(sm->MusicAS()->isPlaying());
    const eng::AudioClip out = Finish();
    // The part before the damage was heard as usual, and at 8.5 s the recording is silent but
    // still running.
    EXPECT_GT(AmplitudeAt(out, 2.0, 300.0), 0.1);
    EXPECT_LT(RmsAt(out, static_cast<int64_t>(8.5 * kRate), 0.2), 1e-4);
}

// ---- catalogue ------------------------------------------------------------------------------

TEST_F(SoundTest, CatalogueDefaultsAndUniformPicks) {
    WriteToneWav("clips/a.wav", 500.0, 0.05);
    WriteToneWav("clips/b.wav", 600.0, 0.05);
    WriteText(
        "SoundMeta.json",
        R"({"gameplaySounds": [{"soundType": 0, "clip": "clips/a.wav"}, {"soundType": 0, "clip": "clips/b.wav"},
                                    {"soundType": 3, "clip": "clips/a.wav", "soundPrecent": 0.25}]})");
    std::string error;
    const auto meta = eng::Asset<SoundMeta>::Load("SoundMeta.json", error);
    ASSERT_TRUE(meta) << error;
    EXPECT_FLOAT_EQ(meta->MusicFadeTime(), 0.5f);
    EXPECT_FLOAT_EQ(meta->GameplayMinPitch(), 0.9f);
    EXPECT_FLOAT_EQ(meta->GameplayMaxPitch(), 1.0f);
    EXPECT_FLOAT_EQ(meta->GameplaySoundsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(meta->BackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(meta->GameplaySounds()[0].SoundPrecent(), 1.0f);

    int a = 0;
    // Two entries share the type, so 2000 draws should give each about 1000. The standard
    // deviation is about 22, which makes the allowance of 100 more than four of them.
    for (int i = 0; i < 2000; ++i) {
        const silicone::GameplaySound* e = meta->GetGameplaySound(GameplaySounds::ButtonClick, engine.random);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->SoundType(), GameplaySounds::ButtonClick);
        if (e->Clip()->name() == "clips/a.wav") ++a;
    }
    EXPECT_NEAR(a, 1000, 100);
    // A type without an entry gives null, which callers have to expect.
    EXPECT_EQ(meta->GetGameplaySound(GameplaySounds::FailJingle, engine.random), nullptr);
    EXPECT_EQ(meta->GetBackgroundMusic(BackgroundMusics::GameBG, engine.random), nullptr);

    WriteText("Sm.json",
              R"({"gameplaySounds": [{"soundType": 3, "clip": "clips/a.wav", "soundPrecent": 0.25}],
                             "gameplaySoundsVolume": 0.8})");
    SoundManager* sm = MakeManager("Sm.json");
    const auto* entry = sm->Meta()->GetGameplaySound(GameplaySounds::VictoryJingle, engine.random);
    // The entry's share times the volume for all effects, 0.25 x 0.8. Without an entry the share
    // counts as 1, which leaves 0.8.
    EXPECT_FLOAT_EQ(sm->GetCustomGameplaySoundVolume(entry), 0.2f);
    EXPECT_FLOAT_EQ(sm->GetCustomGameplaySoundVolume(nullptr), 0.8f);
    // For music a missing entry gives 1, and not the default music volume of 0.7.
    EXPECT_FLOAT_EQ(sm->GetCustomMusicVolume(nullptr), 1.0f);
}

TEST_F(SoundTest, BadCatalogueEntriesFailTheLoadNamingFileAndField) {
    // A good clip for the cases whose fault lies in another field, so that the clip cannot be what
    // fails them.
    WriteToneWav("clips/ok.wav", 500.0, 0.05);
    WriteText("clips/garbage.wav", "RIFF....WAVEjunk");
    WriteText("clips/garbage.ogg", std::string(5000, 'x'));
    const struct {
        // The field is written as a path into the JSON with entries counted from 0, so
        // `/gameplaySounds/1/clip` is the clip of the second effect.
        std::string json, field;
    } cases[] = {
        {R"({"gameplaySounds": [{"soundType": 0, "clip": "clips/none.wav"}]})", "/gameplaySounds/0/clip"},
        {R"({"gameplaySounds": [{"soundType": 0, "clip": "clips/ok.wav"}, {"soundType": 1, "clip": "clips/garbage.wav"}]})",
         "/gameplaySounds/1/clip"},
        {R"({"backgroundMusic": [{"musicType": 0, "clip": "clips/garbage.ogg"}]})",
         "/backgroundMusic/0/clip"},
        {R"({"gameplaySounds": [{"soundType": 0, "clip": "clips/ok.wav", "soundPrecent": 1.5}]})",
         "/gameplaySounds/0/soundPrecent"},
        {R"({"backgroundMusic": [{"musicType": 0, "clip": "clips/ok.wav", "soundPrecent": -0.1}]})",
         "/backgroundMusic/0/soundPrecent"},
        {R"({"gameplayMinPitch": -3.5})", "/gameplayMinPitch"},
        {R"({"gameplayMaxPitch": 4})", "/gameplayMaxPitch"},
        {R"({"gameplaySoundsVolume": 1.2})", "/gameplaySoundsVolume"},
        {R"({"backgroundMusicVolume": -1})", "/backgroundMusicVolume"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a file of its own, so the result for one cannot answer for the next.
        const std::string file = "Bad" + std::to_string(n++) + ".json";
        WriteText(file, c.json);
        std::string error;
        EXPECT_FALSE(eng::Asset<SoundMeta>::Load(file, error)) << c.json;
        // `rfind` from position 0 can match only at the start, so the message has to begin with
        // the file's name.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// ---- one manager per scene ------------------------------------------------------------------

TEST_F(SoundTest, ASecondManagerDestroysItselfAndTheFirstStaysRegistered) {
    // An empty object is a valid catalogue, since every field has a default.
    WriteText("SoundMeta.json", "{}");
    SoundManager* first = MakeManager();
    SoundManager* second = MakeManager();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(silicone::SoundManagerLink::Current(), first);
    // The second manager destroys itself, so its pointer is not used once this frame has run.
    Frames(1);
    EXPECT_EQ(SoundManager::Instance(), first);
    (void)second;
    eng::Destroy(&first->gameObject());
    Frames(1);
    // Both ways of finding the manager have to be cleared along with it, or callers would be left
    // with a pointer to a destroyed object.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(silicone::SoundManagerLink::Current(), nullptr);
}

TEST_F(SoundTest, ShopSceneWithoutASoundManagerFailsItsCheck) {
    eng::Scene* scene = engine.scenes.CreateScene("Game");
    eng::GameObject::CreateInScene("GameManager", *scene)->AddComponent<silicone::GameManager>();
    // The scene has a game manager but nothing to play its sounds, which the check reports by
    // throwing.
    EXPECT_THROW(silicone::CheckShopSound(*scene), std::runtime_error);
    WriteText("SoundMeta.json", "{}");
    ASSERT_NE(MakeManager(), nullptr);
    // The same scene passes once a manager exists, so its absence was the only thing the check
    // objected to.
    EXPECT_NO_THROW(silicone::CheckShopSound(*scene));
}
