#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio/OggStream.h"
#include "platform/audio/OpenAlApi.h"
#include "platform/codecs.h"

namespace eng {

using audio::Al;

ENG_REGISTER(AudioSource)

namespace {

constexpr size_t kMaxOneShots = 16;  // per source; the oldest gives way
constexpr float kMinPitch = 0.01f;
// A streamed clip plays from a queue of buffers refilled every frame: four of 8192 frames hold
// about 0.7 s at 44.1 kHz, enough to ride out a slow frame.
constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 8192;

}  // namespace

// The decoder and buffer queue of a streamed clip.
struct AudioSource::Stream {
    audio::OggStream decoder;
    ALuint buffers[kStreamBuffers] = {};
    int frames[kStreamBuffers] = {};  // frames held by each buffer, in queue order from `head`
    int head = 0;
    int queued = 0;
    int64_t playedFrames = 0;  // frames of buffers already played through (modulo the clip)
    bool ended = false;        // no more data to queue
    std::vector<int16_t> pcm;

    ~Stream() {
        if (buffers[0]) alDeleteBuffers(kStreamBuffers, buffers);
    }
};

// One playing clip: an OpenAL source when audible, a play position kept by hand when silent.
struct AudioSource::Voice {
    ALuint al = 0;
    std::unique_ptr<Stream> stream;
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
    if (main_->al && !main_->stream) alSourcei(main_->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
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
    RetireFinishedOneShots();
    if (oneShots_.size() >= kMaxOneShots) RetireOneShot(0);
    // Voices are kept for reuse, so that steady play allocates nothing.
    std::unique_ptr<Voice> voice;
    if (!spareVoices_.empty()) {
        voice = std::move(spareVoices_.back());
        spareVoices_.pop_back();
    } else {
        voice = std::make_unique<Voice>();
        oneShots_.reserve(kMaxOneShots);
        spareVoices_.reserve(kMaxOneShots);
    }
    StartVoice(*voice, clip, std::max(0.0f, volumeScale), false);
    if (VoicePlaying(*voice)) {
        oneShots_.push_back(std::move(voice));
    } else {
        StopVoice(*voice);  // gives back an OpenAL source that did not start
        spareVoices_.push_back(std::move(voice));
    }
}

void AudioSource::RetireOneShot(size_t index) {
    StopVoice(*oneShots_[index]);
    spareVoices_.push_back(std::move(oneShots_[index]));
    oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSource::RetireFinishedOneShots() {
    for (size_t i = oneShots_.size(); i-- > 0;)
        if (!VoicePlaying(*oneShots_[i])) RetireOneShot(i);
}

void AudioSource::Stop() {
    StopVoice(*main_);
    while (!oneShots_.empty()) RetireOneShot(oneShots_.size() - 1);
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
        if (const Stream* s = main_->stream.get()) {
            ALint offset = 0;
            alGetSourcei(main_->al, AL_SAMPLE_OFFSET, &offset);
            const int64_t frames = main_->clip->frames();
            const int64_t at = frames > 0 ? (s->playedFrames + offset) % frames : 0;
            return static_cast<float>(static_cast<double>(at) / main_->clip->sampleRate());
        }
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
    if (clip->streamed()) {
        if (!v.al) v.al = system_->AcquireSource();
        if (!v.al) return;
        if (!StartStream(v)) return;
    } else {
        const ALuint buffer = system_->BufferOf(clip);
        if (!buffer) return;
        if (!v.al) v.al = system_->AcquireSource();
        if (!v.al) return;  // out of OpenAL sources: this sound is dropped
        alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(v.al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    ApplyGain(v);
    ApplyPitch(v);
    ApplyFilter(v);
    alSourcePlay(v.al);
}

bool AudioSource::StartStream(Voice& v) {
    auto stream = std::make_unique<Stream>();
    std::string error;
    if (!stream->decoder.Open(v.clip->streamFile(), error)) {
        Log::Error(fmt::format("Audio: cannot stream {}: {}", v.clip->name(), error));
        return false;
    }
    alGetError();
    alGenBuffers(kStreamBuffers, stream->buffers);
    if (alGetError() != AL_NO_ERROR) {
        stream->buffers[0] = 0;
        return false;
    }
    stream->pcm.resize(static_cast<size_t>(kStreamBufferFrames) * stream->decoder.channels());
    alSourcei(v.al, AL_BUFFER, 0);
    alSourcei(v.al, AL_LOOPING, AL_FALSE);  // the decoder wraps round instead
    v.stream = std::move(stream);
    for (int i = 0; i < kStreamBuffers && !v.stream->ended; ++i) {
        const int n = FillStreamBuffer(v, v.stream->buffers[i]);
        if (n < 0) return false;
        if (n == 0) break;
        alSourceQueueBuffers(v.al, 1, &v.stream->buffers[i]);
        v.stream->frames[i] = n;
        ++v.stream->queued;
    }
    return v.stream->queued > 0;
}

// Decodes the next piece into buffer; 0 when the clip has ended, -1 when the stream is damaged (the
// voice is stopped then, with one error line).
int AudioSource::FillStreamBuffer(Voice& v, uint32_t buffer) {
    Stream& s = *v.stream;
    std::string error;
    const int n = s.decoder.Read(s.pcm.data(), kStreamBufferFrames, v.loop, error);
    if (n < 0) {
        Log::Error(fmt::format("Audio: {} is damaged ({}); it stops", v.clip->name(), error));
        StopVoice(v);
        return -1;
    }
    if (n == 0) {
        s.ended = true;
        return 0;
    }
    const ALenum format = s.decoder.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, s.pcm.data(),
                 n * s.decoder.channels() * static_cast<ALsizei>(sizeof(int16_t)), s.decoder.sampleRate());
    return n;
}

// Every frame: buffers played through are refilled and queued again; a queue that ran dry while data
// remained is restarted.
void AudioSource::FeedStream(Voice& v) {
    if (!v.stream || !v.al) return;
    Stream& s = *v.stream;
    ALint processed = 0;
    alGetSourcei(v.al, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.al, 1, &buffer);
        s.playedFrames += s.frames[s.head];
        if (v.clip->frames() > 0) s.playedFrames %= v.clip->frames();
        s.head = (s.head + 1) % kStreamBuffers;
        --s.queued;
        if (s.ended) continue;
        const int n = FillStreamBuffer(v, buffer);
        if (n < 0) return;  // stopped
        if (n == 0) continue;
        alSourceQueueBuffers(v.al, 1, &buffer);
        s.frames[(s.head + s.queued) % kStreamBuffers] = n;
        ++s.queued;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED && s.queued > 0) alSourcePlay(v.al);
}

void AudioSource::StopVoice(Voice& v) {
    v.playing = false;
    v.position = 0.0;
    if (!v.al) {
        v.stream.reset();
        return;
    }
    alSourceStop(v.al);
    if (v.stream) {
        alSourcei(v.al, AL_BUFFER, 0);  // unqueues every buffer before they are deleted
        v.stream.reset();
    }
    if (&v != main_.get() && system_) {
        system_->ReleaseSource(v.al);
        v.al = 0;
    }
}

bool AudioSource::VoicePlaying(const Voice& v) const {
    if (!v.al) return v.playing;
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return true;
    // A stream whose queue ran dry for a moment still plays until its data is used up.
    return v.stream && v.stream->queued > 0 && !v.stream->ended;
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
        FeedStream(*main_);
        for (auto& v : oneShots_) FeedStream(*v);
        // Finished one-shots give their OpenAL source back.
        RetireFinishedOneShots();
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
    RetireFinishedOneShots();
}

}  // namespace eng
