/*
 * Owns the OpenAL device and shares it among the audio sources: it hands out pooled OpenAL
 * sources, caches one buffer per in-memory clip and looks clips up by path. Each audio update
 * advances the registered sources, then sets the listener, then, in loopback mode, renders the
 * elapsed time into a WAV file. The device pointer is set only once setup has fully succeeded, so
 * a null one stands for silence and the methods that need OpenAL test it first. Sources hand their
 * OpenAL objects back before the device is torn down.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio/OpenAlApi.h"
#include "platform/audio/SystemAudioLog.h"
#include "platform/audio/WavWriter.h"

namespace eng {

using audio::Al;

namespace {

constexpr size_t kMaxAlSources = 255;   // OpenAL Soft's default limit is 256
constexpr int kRenderChunk = 4096;      // frames per alcRenderSamplesSOFT call
constexpr int kChannels = 2;

}  // namespace

// Holds everything tied to one opened device, so that dropping a half-built one during setup
// releases just what had been acquired.
struct AudioSystem::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    audio::WavWriter out;
    std::vector<float> mix;
    std::vector<int16_t> pcm;
    int64_t framesSinceSync = 0;
    int64_t clippedSamples = 0;  // beyond full scale before the conversion to 16 bits
    bool writeErrorReported = false;

    ~Device() {
        if (context) {
            // A context must not be current when it is destroyed, and it must be gone before its
            // device is closed; hence the order of these steps.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings) : engine_(engine), settings_(std::move(settings)) {
    // This is the rate asked for in loopback mode; with a real device it is replaced by the rate
    // the device reports.
    sampleRate_ = settings_.sampleRate > 0 ? settings_.sampleRate : 48000;
    auto device = std::make_unique<Device>();
    switch (settings_.output) {
        case AudioOutput::Silent:
            // Every early return in this switch leaves device_ null, and the local Device cleans
            // up after itself.
            return;
        case AudioOutput::Device: {
            audio::SystemAudioLog::Quiet();
            device->device = alcOpenDevice(settings_.deviceName.empty() ? nullptr : settings_.deviceName.c_str());
            if (!device->device) {
                Log::Warning("Audio: no sound device; the game runs silent");
                return;
            }
            // The output limiter keeps a loud moment (several effects over the music) from clipping.
            const ALCint attrs[] = {ALC_OUTPUT_LIMITER_SOFT, settings_.outputLimiter ? ALC_TRUE : ALC_FALSE, 0};
            device->context = alcCreateContext(device->device, attrs);
            if (!device->context || !alcMakeContextCurrent(device->context)) {
                Log::Warning("Audio: cannot create an audio context; the game runs silent");
                return;
            }
            ALCint rate = 0;
            alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &rate);
            if (rate > 0) sampleRate_ = rate;
            break;
        }
        case AudioOutput::Loopback: {
            Al().LoadLoopback();
            if (!Al().HasLoopback()) {
                Log::Error(fmt::format("Audio: ALC_SOFT_loopback is not available; nothing is written to {}",
                                       settings_.outPath));
                return;
            }
            device->loopback = true;
            device->device = Al().alcLoopbackOpenDeviceSOFT(nullptr);
            // Support is asked for before the context is created, because the context attributes
            // below demand exactly this rate and format.
            if (!device->device ||
                !Al().alcIsRenderFormatSupportedSOFT(device->device, sampleRate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
                Log::Error(fmt::format("Audio: cannot open a loopback device at {} Hz; nothing is written to {}",
                                       sampleRate_, settings_.outPath));
                return;
            }
            // Float output: OpenAL dithers integer output, and rounding here keeps the file exact.
            // With the limiter a player's device has, so that the file is what a player hears.
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY, sampleRate_, ALC_OUTPUT_LIMITER_SOFT,
                                    settings_.outputLimiter ? ALC_TRUE : ALC_FALSE, 0};
            device->context = alcCreateContext(device->device, attrs);
            if (!device->context || !alcMakeContextCurrent(device->context)) {
                Log::Error(fmt::format("Audio: cannot create a loopback context; nothing is written to {}",
                                       settings_.outPath));
                return;
            }
            if (!device->out.Open(settings_.outPath, sampleRate_, kChannels)) {
                // The run was asked for its sound: without the file it cannot give it.
                Log::Error(fmt::format("Audio: cannot write {}", settings_.outPath));
                engine_.app.Quit(1);
                return;
            }
            // Both buffers hold one full chunk, 4096 frames x 2 channels = 8192 values, so
            // rendering never has to grow them.
            device->mix.resize(static_cast<size_t>(kRenderChunk) * kChannels);
            device->pcm.resize(static_cast<size_t>(kRenderChunk) * kChannels);
            break;
        }
    }
    Al().LoadEfx(device->device);
    if (!Al().HasEfx()) Log::Warning("Audio: EFX is not available; high-pass filters have no effect");
    output_ = settings_.output;
    // Set last, so that a non-null device_ implies a current context and, in loopback mode, an
    // output file that was opened.
    device_ = std::move(device);
}

// Detach hands each source's OpenAL objects back through ReleaseSource, so it has to run while the
// device and the free list still exist. The pooled sources are deleted before the buffers, as
// OpenAL refuses to delete a buffer still attached to a source.
AudioSystem::~AudioSystem() {
    for (auto& ref : sources_)
        if (AudioSource* s = ref.get()) s->Detach();
    sources_.clear();
    if (device_) {
        alcMakeContextCurrent(device_->context);
        for (ALuint s : freeSources_) alDeleteSources(1, &s);
        for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    }
    freeSources_.clear();
    CloseOutput();
    device_.reset();
}

AudioSystem* AudioSystem::Of(Engine& engine) { return engine.GetSystem<AudioSystem>(); }

// Clips registered with AddClip come first, then the list of known failures, then the asset
// database. An added clip is thus found even if its name failed to load earlier.
Asset<AudioClip> AudioSystem::LoadClip(std::string_view path) {
    if (path.empty()) return {};
    if (auto it = added_.find(path); it != added_.end()) return Asset<AudioClip>(it->second, std::string(path));
    if (failedPaths_.count(path)) return {};
    std::string error;
    Asset<AudioClip> clip = Asset<AudioClip>::Load(path, error);
    if (!clip) {
        Log::Error(fmt::format("Audio: cannot load clip {}", error));
        // Remembering the failure keeps a sound requested every frame from reading the disk and
        // logging every time.
        failedPaths_.emplace(std::string(path), true);
    }
    return clip;
}

// The first clip under a name wins: a later call gets the existing one back and its own clip is
// discarded, even if that one is invalid. Keeping the first matters because callers hold the raw
// pointer.
const AudioClip* AudioSystem::AddClip(std::string name, AudioClip clip) {
    if (auto it = added_.find(name); it != added_.end()) return it->second.get();
    if (!clip.IsValid()) return nullptr;
    auto& slot = added_[std::move(name)];
    // The map owns the clip through a shared pointer, so the returned address stays good when the
    // map later grows.
    slot = std::make_shared<const AudioClip>(std::move(clip));
    return slot.get();
}

// Returns 0 when there is nothing to play from a single buffer: no device, a null or invalid clip,
// or a streamed one, whose voices fill their own buffers. The cache is keyed by clip id rather
// than address, so a new clip at a reused address cannot pick up an old sound.
uint32_t AudioSystem::BufferOf(const AudioClip* clip) {
    if (!device_ || !clip || !clip->IsValid() || clip->streamed()) return 0;
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second;
    // OpenAL keeps the first error until it is read, so an older one is cleared here to make the
    // check below speak for these calls alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->samples();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error(fmt::format("Audio: cannot make a buffer for clip {}", clip->name()));
        alDeleteBuffers(1, &buffer);
        // A failure is not cached, so the next request for this clip tries again.
        return 0;
    }
    // Kept for the system's life: clips are assets, few and long-lived.
    buffers_[clip->id()] = buffer;
    return buffer;
}

// Reuses a returned source when there is one and generates a new one otherwise. A result of 0
// means none can be had, and the caller drops the sound.
uint32_t AudioSystem::AcquireSource() {
    if (!device_) return 0;
    if (!freeSources_.empty()) {
        const ALuint s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    // The count covers sources ever generated, idle ones included; ReleaseSource does not lower it
    // because the source still exists in OpenAL.
    if (allocatedSources_ >= kMaxAlSources) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++allocatedSources_;
    // A position of zero relative to the listener puts the sound at the listener, so moving the
    // listener does not change its loudness. These settings are made once, since ReleaseSource
    // leaves them alone.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The default ceiling of 1 would flatten louder one-shots. Volume 1 with a scale of 2.5 plays
    // at 2.5, while a scale of 6 is held at 4.
    alSourcef(s, AL_MAX_GAIN, 4.0f);  // one-shots may be louder than their source
    return s;
}

// Returns a source to the pool in a neutral state; 0 is ignored, so a voice that never got a
// source can be released too.
void AudioSystem::ReleaseSource(uint32_t source) {
    if (!device_ || !source) return;
    // The source has to stop first, because OpenAL rejects a buffer change while it plays.
    // Detaching the buffer also lets that buffer be deleted later. Gain and pitch need no reset
    // here, as starting a voice sets both.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    freeSources_.push_back(source);
}

// Does not look for duplicates; Attach calls it only while the source has no system, which keeps
// each source listed once.
void AudioSystem::Register(AudioSource* source) { sources_.emplace_back(source); }

// Clears the reference but leaves its slot, so positions in the list do not shift; AudioUpdate
// removes empty slots.
void AudioSystem::Unregister(AudioSource* source) {
    for (auto& ref : sources_)
        if (ref.id() == static_cast<const Object*>(source)->id()) ref.reset();
}

void AudioSystem::AudioUpdate() {
    // Unscaled time keeps sound at normal speed when game time is slowed or paused, and a negative
    // step counts as zero.
    const double seconds = std::max(0.0f, engine_.time.unscaledDeltaTime);
    size_t live = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].get();
        if (!s) continue;
        s->Advance(seconds);
        // Live entries slide down over the cleared ones in the same pass, keeping their order.
        // live never exceeds i, so no unread entry is overwritten.
        sources_[live++] = sources_[i];
    }
    sources_.resize(live);
    UpdateListener();
    // Rendering comes last, so the new block already contains this frame's refilled streams and
    // listener settings.
    if (device_ && device_->loopback) Render(seconds);
}

void AudioSystem::UpdateListener() {
    if (!device_) return;
    // The master volume is applied even without a current listener; position and orientation then
    // stay as they were last set.
    alListenerf(AL_GAIN, AudioListener::volume());
    if (const AudioListener* l = AudioListener::Current()) {
        const Transform& t = l->transform();
        const Vector3 p = t.position(), f = t.forward(), u = t.up();
        // OpenAL expects the forward vector first and the up vector second.
        const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

// Renders as many frames as the total elapsed time calls for, minus those already written. Working
// from totals stops fractions from being lost: at 48 kHz, steps of 1/256 s are 187.5 frames each,
// so the first call writes 187 and the second 188.
void AudioSystem::Render(double seconds) {
    Device& d = *device_;
    if (!d.out.isOpen()) return;
    renderedSeconds_ += seconds;
    // The epsilon absorbs the float frame step (1/120 s is 400.00002 frames at 48 kHz).
    const int64_t target = static_cast<int64_t>(std::floor(renderedSeconds_ * sampleRate_ + 1e-6));
    int64_t remaining = target - renderedFrames_;
    while (remaining > 0) {
        // Long steps are split to fit the buffers: 0.25 s at 48 kHz is 12000 frames, rendered as
        // 4096, 4096 and 3808.
        const int n = static_cast<int>(std::min<int64_t>(remaining, kRenderChunk));
        Al().alcRenderSamplesSOFT(d.device, d.mix.data(), n);
        const size_t count = static_cast<size_t>(n) * kChannels;
        for (size_t i = 0; i < count; ++i) {
            // Counted before the clamp hides it, and per sample, so a frame too loud in both
            // channels adds two.
            if (std::fabs(d.mix[i]) > 1.0f) ++d.clippedSamples;
            const float v = std::clamp(d.mix[i], -1.0f, 1.0f);
            // Scaling by 32767 keeps both ends in the 16-bit range: 1.0 gives 32767 and -1.0 gives
            // -32767.
            d.pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        d.out.Write(d.pcm.data(), count);
        remaining -= n;
        renderedFrames_ += n;
        d.framesSinceSync += n;
    }
    // Syncs after at least one second of new sound rather than on every update.
    if (d.framesSinceSync >= sampleRate_) {
        d.out.Sync();
        d.framesSinceSync = 0;
    }
    // The flag limits this to one message and one quit request, and also keeps CloseOutput from
    // reporting the same failure again.
    if (d.out.failed() && !d.writeErrorReported) {
        // As when it cannot be opened: the run was asked for its sound, and the file lacks it now.
        Log::Error(fmt::format("Audio: writing {} failed ({:.1f} s of sound kept)", settings_.outPath,
                               d.out.bytesWritten() / (2.0 * kChannels * sampleRate_)));
        d.writeErrorReported = true;
        engine_.app.Quit(1);
    }
}

void AudioSystem::CloseOutput() {
    // The clipping total is reported before the close, as this test needs the file to be open
    // still.
    if (device_ && device_->out.isOpen() && device_->clippedSamples > 0) {
        Log::Warning(fmt::format("Audio: {} samples of {} went past full scale and were clipped",
                                 device_->clippedSamples, settings_.outPath));
        device_->clippedSamples = 0;
    }
    if (device_ && device_->out.isOpen() && !device_->out.Close() && !device_->writeErrorReported) {
        Log::Error(fmt::format("Audio: writing {} failed", settings_.outPath));
        device_->writeErrorReported = true;
    }
}

void AudioSystem::OnShutdown() {
    // The engine may go on after a shutdown; keep the file valid up to here.
    if (device_ && device_->out.isOpen()) device_->out.Sync();
}

// ---- installer ------------------------------------------------------------------------------

namespace {

void InstallAudio(Engine& engine, const LaunchOptions& options) {
    AudioSettings settings;
    // An output path wins over headless, so a headless run can still record its sound through the
    // loopback device.
    if (!options.audioOut.empty()) {
        settings.output = AudioOutput::Loopback;
        settings.outPath = options.audioOut;
    } else if (options.headless) {
        settings.output = AudioOutput::Silent;  // headless runs have no sound card by definition
    } else {
        settings.output = AudioOutput::Device;
    }
    engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(settings)));
}

const SystemInstallerRegistrar kAudioInstaller{80, "audio", &InstallAudio};

}  // namespace

}  // namespace eng
