// Plays the game's effects and music by catalogue entry: effects at a random pitch inside the
// catalogue's range, with a throttle of whole Unix seconds per effect type (of game time in headless
// runs, which step faster than the wall clock); music changes fade the
// current track out and the new one in. One sound manager at a time, reached through Instance().
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/UIElement.h"
#include "audio/GSound.h"
#include "audio/GameplaySounds.h"
#include "audio/SoundMeta.h"
#include "mixing/SoundManagerLink.h"
#include "platform/audio.h"

namespace silicone {

class SoundManager : public UIElement, public SoundManagerLink {
    ENG_COMPONENT(SoundManager, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    static SoundManager* Instance() { return instance_; }

    // Effect `sound` once on gameplayAS, throttled to one per _pauseTime seconds of Unix time (game
    // time when headless) unless ignoreTime.
    void PlaySound(GameplaySounds sound, bool ignoreTime, float _pauseTime);
    // Effect `sound` on the caller's source: once over what it plays, or as its (looping) clip.
    void PlaySound(GameplaySounds sound, eng::AudioSource* _source, bool _oneShot);
    void PlaySound(int sound, eng::AudioSource* source, bool oneShot) override {
        PlaySound(static_cast<GameplaySounds>(sound), source, oneShot);
    }
    void PlayEffect(int sound, bool ignoreTime, float pauseTime) override {
        PlaySound(static_cast<GameplaySounds>(sound), ignoreTime, pauseTime);
    }
    // The given clip once on gameplayAS, at the volume of an entry of `sound`.
    void PlaySound(const eng::AudioClip* clip, GameplaySounds sound);
    // Changes the music, with the music source's high-pass filter set after _highPassEffect.
    void PlaySound(BackgroundMusics music, bool _highPassEffect, float frequency);

    void StopBGMusic();
    void SetBGMusicPitch(float _pitch);  // never below 1
    void EnableBackgroundHightPass(bool _state, float frequency);

    float GetCustomGameplaySoundVolume(const GameplaySound* entry) const;
    float GetCustomMusicVolume(const BackgroundMusic* entry) const;
    float MusicLevel() const;  // lastBgPercent x backgroundMusicVolume x musicK

    bool IsSoundOn() const { return isSoundOn; }
    bool IsMusicOn() const { return isMusicOn; }
    // The player's switches, stored at once and read again at start-up. Music off keeps the track
    // running at level 0; effects off also stops the looping sources of the loaded scenes (the machine
    // hum, the silicone loop, the knife's slice) until effects come back, when they play again.
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    static constexpr std::string_view kMusicOnKey = "MusicOn";
    static constexpr std::string_view kSoundOnKey = "SoundOn";
    bool CanPlay() const { return canPlay; }
    int64_t TimeNow() const { return timeNow; }
    float BackgroundMusicVolume() const { return soundMeta ? soundMeta->BackgroundMusicVolume() : 0.0f; }
    float GameplaySoundsVolume() const { return soundMeta ? soundMeta->GameplaySoundsVolume() : 0.0f; }
    const SoundMeta* Meta() const { return soundMeta.get(); }
    const std::vector<GSound>& InterfaceSoundList() const { return interfaceSoundList; }
    eng::AudioSource* GameplayAS() const { return gameplayAS.get(); }
    eng::AudioSource* MusicAS() const { return musicAS.get(); }
    bool IsMusicChanging() const { return IsRoutineRunning(musicCoroutine); }

    // The throttle's clock in whole seconds: a window's run reads Unix time, a headless (scripted,
    // recorded or autoplayed) run the game's time; tests put a clock of their own here (null: none).
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    eng::Routine BackGroundMusicFading(const eng::AudioClip* clip, float newPercent);
    int64_t ThrottleNow();
    void SetFactors();
    bool ReadSwitch(std::string_view key) const;
    void StoreSwitch(std::string_view key, bool on) const;
    void CollectLoops();
    void SilenceLoops();

    static inline SoundManager* instance_ = nullptr;

    eng::Ref<eng::AudioSource> gameplayAS;
    eng::Ref<eng::AudioSource> musicAS;
    eng::Asset<SoundMeta> soundMeta;
    std::vector<GSound> interfaceSoundList;
    RoutineHandle musicCoroutine;
    RoutineHandle woodSoundCoroutine;  // reserved; never started
    bool canPlay = true;
    bool isSoundOn = true;
    bool isMusicOn = true;
    int64_t timeNow = 0;
    int64_t clockBase_ = 0;  // headless: the Unix second game time counts on from
    int32_t musicK = 1;
    int32_t soundK = 1;
    float lastBgPercent = 0.0f;
    eng::Random random_;
    // Looping sources of the loaded scenes other than the music's, found again now and then while
    // effects are off; those stopped for it are played again when effects come back.
    std::vector<eng::Ref<eng::AudioSource>> loops_;
    std::vector<eng::Ref<eng::AudioSource>> silenced_;
    int loopScanIn_ = 0;
};

template <class B>
void SoundManager::Reflect(B& t) {
    t.Field("gameplayAS", &SoundManager::gameplayAS);
    t.Field("musicAS", &SoundManager::musicAS);
    t.Field("soundMeta", &SoundManager::soundMeta);
    t.Method("SetFactors", &SoundManager::SetFactors);
}

}  // namespace silicone
