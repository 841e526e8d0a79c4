// Audio: clips from WAV and Ogg Vorbis files (long Ogg files are streamed), sources with one-shots and a
// high-pass filter, a listener, and the audio system (OpenAL Soft) that plays them on a sound card, renders
// them into a WAV file through ALC_SOFT_loopback, or keeps time silently when there is no sound card.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace eng {

class AudioSystem;

// ---- clip -----------------------------------------------------------------------------------

// 16-bit PCM samples (interleaved when stereo). Immutable once made. Clips from files are assets
// (Asset<AudioClip>, cached by the asset database); a clip must outlive its playback. A streamed clip
// holds no samples, only its Ogg Vorbis file and format: a source decodes it while it plays.
class AudioClip {
public:
    AudioClip();
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    AudioClip(const AudioClip& other);
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(const AudioClip& other);
    AudioClip& operator=(AudioClip&& other) noexcept;

    // Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo. On failure returns an empty clip
    // (IsValid() false) and says why in error.
    static AudioClip LoadWav(const std::string& path, std::string& error);
    // Parses WAV bytes held in memory (the same rules as LoadWav).
    static AudioClip ParseWav(const uint8_t* data, size_t size, std::string name, std::string& error);
    bool SaveWav(const std::string& path) const;
    // Decodes a whole Ogg Vorbis file (mono or stereo).
    static AudioClip LoadOgg(const std::string& path, std::string& error);
    // A streamed clip of an Ogg Vorbis file: its header and first samples are read to check it.
    static AudioClip OpenOggStream(const std::string& path, std::string name, std::string& error);
    // Ogg files longer than this are streamed when loaded as assets; shorter ones are decoded whole.
    static constexpr double kStreamAboveSeconds = 10.0;

    bool IsValid() const { return sampleRate_ > 0 && (channels_ == 1 || channels_ == 2); }
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t frames() const {
        if (streamed()) return streamFrames_;
        return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0;
    }
    bool streamed() const { return !streamFile_.empty(); }
    const std::string& streamFile() const { return streamFile_; }
    double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0; }
    const std::vector<int16_t>& samples() const { return samples_; }
    // Unique in the process: a clip made at the address of a freed one is still a new clip.
    uint64_t id() const { return id_; }

private:
    uint64_t id_;
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<int16_t> samples_;
    std::string streamFile_;
    int64_t streamFrames_ = 0;
};

template <>
struct AssetTraits<AudioClip> {
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
};

// ---- source ---------------------------------------------------------------------------------

// Plays one clip (looping or not) and any number of one-shots over it. Sources are not positioned:
// they play at the listener, as the game's sounds are interface and ambience sounds.
class AudioSource : public Component {
    ENG_COMPONENT(AudioSource, Component)
public:
    template <class B>
    static void Reflect(B& t);

    AudioSource();
    ~AudioSource() override;

    // The clip by the name of a clip added to the audio system, or else by asset path (a WAV or Ogg
    // Vorbis file under the assets folder). An empty path clears it; a path that cannot be loaded
    // leaves no clip.
    const std::string& clipPath() const { return clipPath_; }
    const AudioClip* clip() const { return clip_; }
    void SetClip(std::string_view path);
    void SetClip(const AudioClip* clip);

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // -3..3; values below 0.01 play at 0.01 (no reverse playback)
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Plays clip once over whatever the source plays, at volume x volumeScale and the source's pitch.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    void PlayOneShot(std::string_view clipPath, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot plays.
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;

    // The high-pass filter on this source's output (set by AudioHighPassFilter).
    void SetHighPass(bool on, float cutoffHz);
    bool highPassOn() const { return highPassOn_; }
    float highPassCutoff() const { return highPassCutoff_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice;
    struct Stream;

    void Attach();
    void Detach();  // the audio system goes away first
    void Advance(double seconds);  // frame step 11
    void StartVoice(Voice& v, const AudioClip* clip, float gainScale, bool loop);
    void StopVoice(Voice& v);
    void ApplyGain(Voice& v) const;
    void ApplyPitch(Voice& v) const;
    void ApplyFilter(Voice& v) const;
    bool VoicePlaying(const Voice& v) const;
    void RetireOneShot(size_t index);
    void RetireFinishedOneShots();
    bool StartStream(Voice& v);
    void FeedStream(Voice& v);
    int FillStreamBuffer(Voice& v, uint32_t buffer);
    void UpdateFilterObject();

    std::string clipPath_;
    const AudioClip* clip_ = nullptr;
    Asset<AudioClip> clipAsset_;  // keeps a clip loaded by path alive
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool highPassOn_ = false;
    float highPassCutoff_ = 5000.0f;

    AudioSystem* system_ = nullptr;
    std::unique_ptr<Voice> main_;
    std::vector<std::unique_ptr<Voice>> oneShots_;
    std::vector<std::unique_ptr<Voice>> spareVoices_;
    uint32_t filter_ = 0;  // EFX filter object, when audible and filtered
};

template <class B>
void AudioSource::Reflect(B& t) {
    t.Property("clip", [](const AudioSource& s) { return s.clipPath(); },
               [](AudioSource& s, std::string v) { s.SetClip(v); });
    t.Property("volume", [](const AudioSource& s) { return s.volume(); },
               [](AudioSource& s, float v) { s.SetVolume(v); });
    t.Property("pitch", [](const AudioSource& s) { return s.pitch(); },
               [](AudioSource& s, float v) { s.SetPitch(v); });
    t.Property("loop", [](const AudioSource& s) { return s.loop(); },
               [](AudioSource& s, bool v) { s.SetLoop(v); });
    t.Property("playOnAwake", [](const AudioSource& s) { return s.playOnAwake(); },
               [](AudioSource& s, bool v) { s.SetPlayOnAwake(v); });
    // Setting it on a live source (a script's set) plays or stops it; designer data and clones
    // do not carry play state over.
    t.Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); },
               [](AudioSource& s, bool v) {
                   if (!s.isActiveAndEnabled()) return;
                   v ? s.Play() : s.Stop();
               });
}

// A high-pass filter on the AudioSource of the same object: on while this component is enabled.
// OpenAL Soft's EFX high-pass has a fixed corner: its gain at 250 Hz is AL_HIGHPASS_GAINLF, falling
// below that and rising to 1 above. The cut-off fc is mapped to the gain that a second-order
// Butterworth high-pass at fc has at 250 Hz, (250/fc)^2 / sqrt(1 + (250/fc)^4), kept at or above
// 0.001 (-60 dB): a 10 Hz cut-off changes nothing, 250 Hz gives 0.71, 2 kHz 0.016, 5 kHz 0.0025.
class AudioHighPassFilter : public Component {
    ENG_COMPONENT(AudioHighPassFilter, Component)
public:
    template <class B>
    static void Reflect(B& t);

    float cutoffFrequency() const { return cutoffFrequency_; }
    void SetCutoffFrequency(float hz);  // clamped to 10..22000

    void OnEnable() override;
    void OnDisable() override;

    // The EFX low-frequency gain for a cut-off.
    static float GainLFForCutoff(float cutoffHz);

private:
    void Apply(bool on);

    float cutoffFrequency_ = 5000.0f;
};

template <class B>
void AudioHighPassFilter::Reflect(B& t) {
    t.Property("cutoffFrequency", [](const AudioHighPassFilter& f) { return f.cutoffFrequency(); },
               [](AudioHighPassFilter& f, float v) { f.SetCutoffFrequency(v); });
}

// Where sound is heard. The first active and enabled listener sets the OpenAL listener's pose; the
// process-wide volume scales everything.
class AudioListener : public Component {
    ENG_COMPONENT(AudioListener, Component)
public:
    template <class B>
    static void Reflect(B&) {}

    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    // The first active and enabled listener, or null.
    static const AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
};

// ---- system ---------------------------------------------------------------------------------

enum class AudioOutput {
    Silent,    // no device: sources keep time, nothing is heard
    Device,    // the default sound card (or a named device)
    Loopback,  // rendered into a WAV file, one engine frame's worth of samples per frame
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;  // Device: empty for the default device
    std::string outPath;     // Loopback: the WAV file to write
    int sampleRate = 48000;  // Loopback
    // The output limiter holds the sum under full scale, at the cost of about a millisecond of
    // look-ahead; tests that compare rendered samples with their source one for one switch it off.
    bool outputLimiter = true;
};

class AudioSystem final : public EngineSystem {
public:
    AudioSystem(Engine& engine, AudioSettings settings);
    ~AudioSystem() override;

    // The audio system of an engine, or null.
    static AudioSystem* Of(Engine& engine);

    // Device asked for but absent falls back to Silent (with one warning).
    AudioOutput output() const { return output_; }
    bool audible() const { return output_ != AudioOutput::Silent; }

    // A clip by added name, or else by asset path through the asset database. A file that cannot be
    // read logs one error (once per path) and yields null.
    Asset<AudioClip> LoadClip(std::string_view path);
    // Adds a clip made in code under a name (replacing nothing: returns the existing one).
    const AudioClip* AddClip(std::string name, AudioClip clip);

    // Loopback: sample frames written so far.
    int64_t renderedFrames() const { return renderedFrames_; }
    int sampleRate() const { return sampleRate_; }

    void AudioUpdate() override;
    void OnShutdown() override;

private:
    friend class AudioSource;
    struct Device;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    uint32_t BufferOf(const AudioClip* clip);
    uint32_t AcquireSource();
    void ReleaseSource(uint32_t source);
    void UpdateListener();
    void Render(double seconds);
    void CloseOutput();

    Engine& engine_;
    AudioSettings settings_;
    AudioOutput output_ = AudioOutput::Silent;
    std::unique_ptr<Device> device_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> added_;
    std::map<std::string, bool, std::less<>> failedPaths_;
    std::map<uint64_t, uint32_t> buffers_;  // clip id -> OpenAL buffer
    std::vector<Ref<AudioSource>> sources_;
    std::vector<uint32_t> freeSources_;
    size_t allocatedSources_ = 0;
    int sampleRate_ = 0;
    double renderedSeconds_ = 0.0;
    int64_t renderedFrames_ = 0;
};

}  // namespace eng
