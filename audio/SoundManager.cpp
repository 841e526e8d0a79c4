/*
 * Plays effects and music, with one instance kept as the current manager and later ones destroying
 * themselves in Awake. Two stored switches become the factors musicK and soundK, which multiply
 * into every volume computed here. Effects pass the switch, an optional per-type throttle and a
 * catalogue lookup before reaching a source. Music changes run as a coroutine that fades the old
 * track out and the new one in. While effects are off, LateUpdate keeps looping sources stopped
 * and remembers them, so that switching effects on can start them again.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "app/UnixTime.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace silicone {

ENG_REGISTER(SoundManager)

namespace {

SoundManager::Clock gClock = nullptr;  // a test's clock; none: the run's own

}  // namespace

// The clock is shared by the whole process, and passing null goes back to the run's own time.
void SoundManager::SetClock(Clock clock) {
    gClock = clock;
}

int64_t SoundManager::ThrottleNow() {
    // A set clock wins over both other sources. In a headless run with a base of 1000 and 2.7
    // seconds elapsed the result is 1002.
    if (gClock) return gClock();
    const eng::Engine& e = engine();
    if (!e.options.headless) return eng::UnixTimeSeconds();
    // Headless frames step game time, many times faster than the wall clock: whole seconds of it,
    // counted on from the Unix second the manager was made, so a recording plays as a player hears it.
    return clockBase_ + static_cast<int64_t>(std::floor(e.time.realtimeSinceStartup));
}

void SoundManager::Awake() {
    interfaceSoundList.clear();
    clockBase_ = eng::UnixTimeSeconds();
    interfaceSoundList.reserve(8);  // one per effect type: throttled plays allocate nothing later
    // A duplicate leaves before it touches instance_, the link or the switches, so the first
    // manager stays in charge.
    if (instance_ && instance_ != this) {
        eng::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    SoundManagerLink::SetCurrent(this);
    // Pitches and picks come from a generator of their own: sound never shifts the play's random
    // sequence, so a seeded run plays the same with sound or without.
    random_.Seed(engine().options.seed ^ 0x50D5u);
    isMusicOn = ReadSwitch(kMusicOnKey);
    isSoundOn = ReadSwitch(kSoundOnKey);
    // Switched off at start-up: silent from the first frame, not only once the factors are taken.
    if (!isMusicOn) musicK = 0;
    if (!isSoundOn) soundK = 0;
}

void SoundManager::Start() {
    // Awake only lowers the factors of switches that are off; this delayed call derives both from
    // the switches.
    Invoke("SetFactors", 0.05f);
}

void SoundManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointers that belong to the surviving manager.
    if (instance_ != this) return;
    instance_ = nullptr;
    if (SoundManagerLink::Current() == this) SoundManagerLink::SetCurrent(nullptr);
}

void SoundManager::SetFactors() {
    musicK = isMusicOn ? 1 : 0;
    soundK = isSoundOn ? 1 : 0;
}

// Reads a stored switch, with on as the answer whenever there is no usable value: no preferences,
// no key, another type or a number other than 0 and 1. A stored 5 reads as 5 under both defaults,
// so it is the range test that rejects it.
bool SoundManager::ReadSwitch(std::string_view key) const {
    const eng::Prefs* prefs = eng::Prefs::Of(engine());
    if (!prefs || !prefs->HasKey(key)) return true;
    // A value of another type reads as either default; an integer reads the same under both.
    const int32_t low = prefs->GetInt(key, INT32_MIN);
    const int32_t high = prefs->GetInt(key, INT32_MAX);
    if (low != high || (low != 0 && low != 1)) {
        eng::Log::Warning("Sound switch " + std::string(key) + " holds no 0 or 1; reading it as on");
        return true;
    }
    return low == 1;
}

void SoundManager::StoreSwitch(std::string_view key, bool on) const {
    eng::Prefs* prefs = eng::Prefs::Of(engine());
    if (!prefs) return;
    prefs->SetInt(key, on ? 1 : 0);
    prefs->Save();
}

void SoundManager::SetMusicOn(bool on) {
    isMusicOn = on;
    // Must come before MusicLevel below, which multiplies by musicK.
    SetFactors();
    StoreSwitch(kMusicOnKey, on);
    // A running change takes the level from the factors every frame.
    if (!IsMusicChanging())
        if (eng::AudioSource* source = musicAS.get()) source->SetVolume(MusicLevel());
}

void SoundManager::SetSoundOn(bool on) {
    isSoundOn = on;
    SetFactors();
    StoreSwitch(kSoundOnKey, on);
    if (!on) {
        if (eng::AudioSource* source = gameplayAS.get()) source->Stop();
        // Scans at once instead of waiting for the next LateUpdate, so loops already playing stop
        // within this call.
        CollectLoops();
        SilenceLoops();
        return;
    }
    // Only loops that were stopped here are restarted. Sources destroyed meanwhile give null, and
    // those already playing are left alone so they do not start over.
    for (const eng::Ref<eng::AudioSource>& ref : silenced_)
        if (eng::AudioSource* source = ref.get(); source && !source->isPlaying()) source->Play();
    silenced_.clear();
    loops_.clear();
}

void SoundManager::CollectLoops() {
    loops_.clear();
    const eng::AudioSource* music = musicAS.get();
    for (eng::Scene* scene : engine().scenes.AllScenes()) {
        if (!scene || !scene->isLoaded()) continue;
        // Walks the loaded scenes for looping sources. The music source is left out because it
        // follows its own switch.
        for (const auto& root : scene->roots())
            for (eng::AudioSource* source : root->GetComponentsInChildren<eng::AudioSource>(true))
                if (source != music && source->loop()) loops_.emplace_back(source);
    }
    // Spreads out the cost of the full scan: LateUpdate counts this down and scans again on its
    // tenth call. In between, only the sources already collected are checked.
    loopScanIn_ = 10;
}

void SoundManager::SilenceLoops() {
    for (const eng::Ref<eng::AudioSource>& ref : loops_) {
        eng::AudioSource* source = ref.get();
        if (!source || !source->isPlaying()) continue;
        source->Stop();
        // The game may restart a loop many times while effects are off; the search keeps it in
        // silenced_ once. Loops that were not playing are not recorded, so switching effects on
        // does not start them.
        if (std::find(silenced_.begin(), silenced_.end(), ref) == silenced_.end()) silenced_.push_back(ref);
    }
}

// After the frame's tweens and before the audio update: a loop the game started this frame while
// effects are off never sounds.
void SoundManager::LateUpdate() {
    if (isSoundOn) return;
    if (--loopScanIn_ <= 0) CollectLoops();
    SilenceLoops();
}

// General volume times the switch factor times the entry's share: 0.8, 1 and 0.5 give 0.4. Without
// an entry the general volume applies unscaled.
float SoundManager::GetCustomGameplaySoundVolume(const GameplaySound* entry) const {
    const float v = GameplaySoundsVolume() * static_cast<float>(soundK);
    return entry ? v * entry->SoundPrecent() : v;
}

// Returns the track's share alone. MusicLevel multiplies in the general volume and the switch
// later, so including them here would count them twice.
float SoundManager::GetCustomMusicVolume(const BackgroundMusic* entry) const {
    return entry ? entry->SoundPrecent() : 1.0f;
}

float SoundManager::MusicLevel() const {
    return lastBgPercent * BackgroundMusicVolume() * static_cast<float>(musicK);
}

// Plays an effect on the shared gameplay source. With ignoreTime set, the throttle is neither
// checked nor updated, so such a play does not delay later throttled ones.
void SoundManager::PlaySound(GameplaySounds sound, bool ignoreTime, float _pauseTime) {
    if (!isSoundOn) return;
    canPlay = true;
    if (!ignoreTime) {
        const int64_t now = ThrottleNow();
        timeNow = now;
        auto it = std::find_if(interfaceSoundList.begin(), interfaceSoundList.end(),
                               [sound](const GSound& g) { return g.SoundType() == sound; });
        if (it != interfaceSoundList.end()) {
            // Times are whole seconds. With a pause of 1 and a last play at 100, a call at 100 is
            // refused and one at 101 plays; a pause of 0.5 also waits for the next second. A
            // refused call leaves the stored time alone, so repeated requests do not extend the
            // wait.
            if (static_cast<float>(now - it->LastPlayTime()) >= _pauseTime) {
                it->SetLastPlayTime(now);
            } else {
                canPlay = false;
                return;
            }
        } else {
            interfaceSoundList.emplace_back(sound, now);
        }
    }
    const SoundMeta* meta = soundMeta.get();
    eng::AudioSource* source = gameplayAS.get();
    const GameplaySound* entry = meta ? meta->GetGameplaySound(sound, random_) : nullptr;
    if (!entry || !source) return;
    source->SetPitch(random_.Range(meta->GameplayMinPitch(), meta->GameplayMaxPitch()));
    source->PlayOneShot(entry->Clip(), GetCustomGameplaySoundVolume(entry));
}

// Plays on the caller's source, without the throttle. The non-one-shot form replaces that source's
// clip and volume, so they stay changed after the sound.
void SoundManager::PlaySound(GameplaySounds sound, eng::AudioSource* _source, bool _oneShot) {
    if (!isSoundOn || !_source) return;
    const SoundMeta* meta = soundMeta.get();
    const GameplaySound* entry = meta ? meta->GetGameplaySound(sound, random_) : nullptr;
    if (!entry) return;
    _source->SetPitch(random_.Range(meta->GameplayMinPitch(), meta->GameplayMaxPitch()));
    const float volume = GetCustomGameplaySoundVolume(entry);
    if (_oneShot) {
        _source->PlayOneShot(entry->Clip(), volume);
    } else {
        _source->SetClip(entry->Clip());
        _source->SetVolume(volume);
        _source->Play();
    }
}

// The caller supplies the clip; the catalogue entry for sound only sets its volume. The clip
// therefore still plays when the entry is missing, at the general volume.
void SoundManager::PlaySound(const eng::AudioClip* clip, GameplaySounds sound) {
    eng::AudioSource* source = gameplayAS.get();
    if (!isSoundOn || !clip || !source) return;
    const SoundMeta* meta = soundMeta.get();
    const GameplaySound* entry = meta ? meta->GetGameplaySound(sound, random_) : nullptr;
    if (meta) source->SetPitch(random_.Range(meta->GameplayMinPitch(), meta->GameplayMaxPitch()));
    source->PlayOneShot(clip, GetCustomGameplaySoundVolume(entry));
}

void SoundManager::PlaySound(BackgroundMusics music, bool _highPassEffect, float frequency) {
    // Undoes a pitch left by SetBGMusicPitch, so the next track starts from normal speed.
    if (eng::AudioSource* source = musicAS.get()) source->SetPitch(1.0f);
    EnableBackgroundHightPass(_highPassEffect, frequency);
    // Two fades would both write the volume of the same source each frame, so the running one ends
    // before another starts.
    StopCoroutine(musicCoroutine);
    const SoundMeta* meta = soundMeta.get();
    const BackgroundMusic* entry = meta ? meta->GetBackgroundMusic(music, random_) : nullptr;
    if (!entry) return;
    musicCoroutine = StartCoroutine(BackGroundMusicFading(entry->Clip(), GetCustomMusicVolume(entry)));
}

// Fades out, swaps the clip, then fades in, each half lasting about MusicFadeTime. The source is
// fetched again after every wait because it may be gone by the next frame. With a level of 0.8 and
// a fade of 1 second, the volume at 0.25 seconds is 0.6.
eng::Routine SoundManager::BackGroundMusicFading(const eng::AudioClip* clip, float newPercent) {
    const float f = soundMeta ? soundMeta->MusicFadeTime() : 0.0f;
    const float level = MusicLevel();
    eng::AudioSource* source = musicAS.get();
    if (source) source->SetVolume(level);
    float elapsed = 0.0f;
    while (elapsed <= f) {
        // The level follows the music switch when it is set during the fade.
        if ((source = musicAS.get()))
            source->SetVolume(level * static_cast<float>(musicK) * (1.0f - std::min(1.0f, elapsed / f)));
        elapsed += engine().time.deltaTime;
        co_await eng::NextFrame{};
    }
    elapsed = 0.0f;
    if ((source = musicAS.get())) {
        // The volume drops to zero before the swap, so the new clip begins silent.
        source->SetVolume(0.0f);
        source->Stop();
        source->SetClip(clip);
        source->Play();
    }
    // Changed only after the old track has stopped, since MusicLevel uses it: the fade-out keeps
    // the old share and the fade-in takes the new one.
    lastBgPercent = newPercent;
    while (elapsed <= f) {
        if ((source = musicAS.get())) source->SetVolume(std::min(1.0f, elapsed / f) * MusicLevel());
        elapsed += engine().time.deltaTime;
        co_await eng::NextFrame{};
    }
    // The last step of the loop may fall short of the full level, so it is set exactly here.
    if ((source = musicAS.get())) source->SetVolume(MusicLevel());
}

void SoundManager::StopBGMusic() {
    if (eng::AudioSource* source = musicAS.get()) source->Stop();
}

void SoundManager::SetBGMusicPitch(float _pitch) {
    // Music is never slowed: 0.5 becomes 1, while 1.2 is kept.
    if (eng::AudioSource* source = musicAS.get()) source->SetPitch(std::max(1.0f, _pitch));
}

void SoundManager::EnableBackgroundHightPass(bool _state, float frequency) {
    eng::AudioSource* source = musicAS.get();
    if (!source) return;
    if (auto* filter = source->gameObject().GetComponent<eng::AudioHighPassFilter>()) {
        filter->SetCutoffFrequency(frequency);
        filter->SetEnabled(_state);
    } else {
        // A music source without its filter component still takes the filter directly.
        source->SetHighPass(_state, frequency);
    }
}

}  // namespace silicone
