// The sound catalogue (a designer asset): clips of every effect and music track with their volume
// shares, the global volumes, the effects' pitch range and the music fade time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/GameplaySounds.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/schedule.h"

namespace silicone {

struct GameplaySound {
    template <class B>
    static void Reflect(B& t) {
        t.Field("soundType", &GameplaySound::soundType);
        t.Field("clip", &GameplaySound::clip);
        t.Field("soundPrecent", &GameplaySound::soundPrecent);
    }

    GameplaySounds SoundType() const { return soundType; }
    const eng::AudioClip* Clip() const { return clip.get(); }
    float SoundPrecent() const { return soundPrecent; }

    GameplaySounds soundType = GameplaySounds::ButtonClick;
    eng::Asset<eng::AudioClip> clip;
    float soundPrecent = 1.0f;
};

struct BackgroundMusic {
    template <class B>
    static void Reflect(B& t) {
        t.Field("musicType", &BackgroundMusic::musicType);
        t.Field("clip", &BackgroundMusic::clip);
        t.Field("soundPrecent", &BackgroundMusic::soundPrecent);
    }

    BackgroundMusics MusicType() const { return musicType; }
    const eng::AudioClip* Clip() const { return clip.get(); }
    float SoundPrecent() const { return soundPrecent; }

    BackgroundMusics musicType = BackgroundMusics::MainMenuBG;
    eng::Asset<eng::AudioClip> clip;
    float soundPrecent = 1.0f;
};

class SoundMeta {
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("musicFadeTime", &SoundMeta::musicFadeTime);
        t.Field("gameplayMinPitch", &SoundMeta::gameplayMinPitch);
        t.Field("gameplayMaxPitch", &SoundMeta::gameplayMaxPitch);
        t.Field("gameplaySoundsVolume", &SoundMeta::gameplaySoundsVolume);
        t.Field("backgroundMusicVolume", &SoundMeta::backgroundMusicVolume);
        t.Field("gameplaySounds", &SoundMeta::gameplaySounds);
        t.Field("backgroundMusic", &SoundMeta::backgroundMusic);
    }

    float MusicFadeTime() const { return musicFadeTime; }
    float GameplayMinPitch() const { return gameplayMinPitch; }
    float GameplayMaxPitch() const { return gameplayMaxPitch; }
    float GameplaySoundsVolume() const { return gameplaySoundsVolume; }
    float BackgroundMusicVolume() const { return backgroundMusicVolume; }
    const std::vector<GameplaySound>& GameplaySounds() const { return gameplaySounds; }
    const std::vector<BackgroundMusic>& BackgroundMusics() const { return backgroundMusic; }

    // One entry of the type, chosen uniformly at random; null when the type has none.
    const GameplaySound* GetGameplaySound(silicone::GameplaySounds sound, eng::Random& random) const;
    const BackgroundMusic* GetBackgroundMusic(silicone::BackgroundMusics music, eng::Random& random) const;

    // The first field outside its range, as "/field: expected ... (got v)"; empty when all fit.
    std::string RangeError() const;

    float musicFadeTime = 0.5f;
    float gameplayMinPitch = 0.9f;
    float gameplayMaxPitch = 1.0f;
    float gameplaySoundsVolume = 1.0f;
    float backgroundMusicVolume = 0.7f;
    std::vector<GameplaySound> gameplaySounds;
    std::vector<BackgroundMusic> backgroundMusic;
};

}  // namespace silicone

namespace eng {

// Read as a JSON record; a field outside its editing range fails the load, naming the file and field.
template <>
struct AssetTraits<silicone::SoundMeta> {
    static std::shared_ptr<silicone::SoundMeta> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace eng
