#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio/OpenAlApi.h"

namespace eng {

using audio::Al;

ENG_REGISTER(AudioSource)

namespace {

constexpr size_t kMaxOneShots = 16;  // per source; the oldest gives way
constexpr float kMinPitch = 0.01f;

}  // namespace

// One playing clip: an OpenAL source when audible, a play position kept by hand when silent.
struct AudioSource::Voice {
    ALuint al = 0;
    const AudioClip* clip = nullptr;
    float gainScale = 1.0f;
    bool loop = false;
    bool playing = false;   // silent only
    double position = 0.0;  // silent only: seconds into the clip
};

AudioSource::AudioSource() : main_(std::make_unique<Voice>()) {}

AudioSource::~AudioSource() { OnDestroy(); }

void AudioSource::Attach() {
    if (system_) return;
    system_ = AudioSystem::Of(engine());
    if (system_) system_->Register(this);
}

void AudioSource::Detach() {
    // The system deletes every OpenAL object handed back here.
    Stop();
    system_->ReleaseSource(main_->al);
    main_->al = 0;
    if (filter_ && Al().HasEfx()) Al().alDeleteFilters(1, &filter_);
    filter_ = 0;
    system_ = nullptr;
}

void AudioSource::Awake() {
    Attach();
    if (!clip_ && !clipPath_.empty() && system_) {
        clipAsset_ = system_->LoadClip(clipPath_);
        clip_ = clipAsset_.get();
    }
    if (const auto* f = gameObject().GetComponent<AudioHighPassFilter>(); f && f->isActiveAndEnabled())
        SetHighPass(true, f->cutoffFrequency());
}

void AudioSource::OnEnable() {
    Attach();
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (!system_) return;
    Stop();
    system_->ReleaseSource(main_->al);
    main_->al = 0;
    if (filter_ && Al().HasEfx()) Al().alDeleteFilters(1, &filter_);
    filter_ = 0;
    system_->Unregister(this);
    system_ = nullptr;
}

void AudioSource::SetClip(std::string_view path) {
    Asset<AudioClip> clip;
    if (!path.empty()) {
        Attach();
        if (system_) clip = system_->LoadClip(path);
    }
    if (clip.get() != clip_) StopVoice(*main_);
    clipPath_ = std::string(path);
    clipAsset_ = std::move(clip);
    clip_ = clipAsset_.get();
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip != clip_) StopVoice(*main_);
    clipPath_ = clip ? clip->name() : std::string();
    clipAsset_ = {};
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(*main_);
    for (auto& v : oneShots_) ApplyGain(*v);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, -3.0f, 3.0f);
    ApplyPitch(*main_);
    for (auto& v : oneShots_) ApplyPitch(*v);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    main_->loop = loop;
    if (main_->al) alSourcei(main_->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
    Attach();
    if (!clip_ || !system_) {
        StopVoice(*main_);
        return;
    }
    StartVoice(*main_, clip_, 1.0f, loop_);
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
    Attach();
    if (!system_) return;
    // The asset database keeps the clip once loaded, so the pointer outlives this call.
    const Asset<AudioClip> clip = system_->LoadClip(clipPath);
    PlayOneShot(clip.get(), volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    Attach();
    if (!clip || !system_) return;
    std::erase_if(oneShots_, [this](const std::unique_ptr<Voice>& v) {
        if (VoicePlaying(*v)) return false;
        StopVoice(*v);
        return true;
    });
    if (oneShots_.size() >= kMaxOneShots) {
        StopVoice(*oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    auto voice = std::make_unique<Voice>();
    StartVoice(*voice, clip, std::max(0.0f, volumeScale), false);
    if (VoicePlaying(*voice)) oneShots_.push_back(std::move(voice));
    else StopVoice(*voice);  // gives back an OpenAL source that did not start
}

void AudioSource::Stop() {
    StopVoice(*main_);
    for (auto& v : oneShots_) StopVoice(*v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (VoicePlaying(*main_)) return true;
    for (auto& v : oneShots_)
        if (VoicePlaying(*v)) return true;
    return false;
}

float AudioSource::time() const {
    if (main_->al) {
        if (!VoicePlaying(*main_)) return 0.0f;
        ALfloat seconds = 0.0f;
        alGetSourcef(main_->al, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    return main_->playing ? static_cast<float>(main_->position) : 0.0f;
}

void AudioSource::SetHighPass(bool on, float cutoffHz) {
    highPassOn_ = on;
    highPassCutoff_ = cutoffHz;
    UpdateFilterObject();
    ApplyFilter(*main_);
    for (auto& v : oneShots_) ApplyFilter(*v);
}

// ---- voices ---------------------------------------------------------------------------------

void AudioSource::StartVoice(Voice& v, const AudioClip* clip, float gainScale, bool loop) {
    StopVoice(v);
    v.clip = clip;
    v.gainScale = gainScale;
    v.loop = loop;
    if (!system_->audible()) {
        v.playing = clip->frames() > 0;
        v.position = 0.0;
        return;
    }
    const ALuint buffer = system_->BufferOf(clip);
    if (!buffer) return;
    if (!v.al) v.al = system_->AcquireSource();
    if (!v.al) return;  // out of OpenAL sources: this sound is dropped
    alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ApplyGain(v);
    ApplyPitch(v);
    ApplyFilter(v);
    alSourcePlay(v.al);
}

void AudioSource::StopVoice(Voice& v) {
    v.playing = false;
    v.position = 0.0;
    if (!v.al) return;
    alSourceStop(v.al);
    if (&v != main_.get() && system_) {
        system_->ReleaseSource(v.al);
        v.al = 0;
    }
}

bool AudioSource::VoicePlaying(const Voice& v) const {
    if (!v.al) return v.playing;
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioSource::ApplyGain(Voice& v) const {
    if (v.al) alSourcef(v.al, AL_GAIN, volume_ * v.gainScale);
}

void AudioSource::ApplyPitch(Voice& v) const {
    if (v.al) alSourcef(v.al, AL_PITCH, std::max(pitch_, kMinPitch));
}

void AudioSource::ApplyFilter(Voice& v) const {
    if (!v.al || !Al().HasEfx()) return;
    // The filter's parameters are copied when attached, so every change attaches it again.
    alSourcei(v.al, AL_DIRECT_FILTER, highPassOn_ && filter_ ? static_cast<ALint>(filter_) : AL_FILTER_NULL);
}

void AudioSource::UpdateFilterObject() {
    if (!system_ || !system_->audible() || !Al().HasEfx()) return;
    if (!filter_) {
        Al().alGenFilters(1, &filter_);
        Al().alFilteri(filter_, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
    }
    Al().alFilterf(filter_, AL_HIGHPASS_GAIN, 1.0f);
    Al().alFilterf(filter_, AL_HIGHPASS_GAINLF, AudioHighPassFilter::GainLFForCutoff(highPassCutoff_));
}

void AudioSource::Advance(double seconds) {
    if (system_ && system_->audible()) {
        // Finished one-shots give their OpenAL source back.
        std::erase_if(oneShots_, [this](const std::unique_ptr<Voice>& v) {
            if (VoicePlaying(*v)) return false;
            StopVoice(*v);
            return true;
        });
        return;
    }
    const double step = seconds * std::max(pitch_, kMinPitch);
    auto advance = [step](Voice& v) {
        if (!v.playing || !v.clip) return;
        const double length = v.clip->length();
        v.position += step;
        if (v.position < length) return;
        if (v.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else {
            v.playing = false;
            v.position = 0.0;
        }
    };
    advance(*main_);
    for (auto& v : oneShots_) advance(*v);
    std::erase_if(oneShots_, [](const std::unique_ptr<Voice>& v) { return !v->playing; });
}

}  // namespace eng
