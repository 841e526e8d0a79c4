/*
 * Turns WAV and Ogg files, or samples handed in directly, into clips of interleaved 16-bit audio.
 * A clip either holds all its samples in memory or, for long Ogg files, just a path and a frame
 * count, and playback then decodes from the file. The asset loader at the end picks the route by
 * file extension and, for Ogg, by length. Failures come back as an empty clip plus an error text,
 * which the loader turns into a null asset with the path in front. Each clip object carries its
 * own id, which the audio system uses as the key for cached OpenAL buffers.
 */
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio.h"
#include "platform/audio/OggStream.h"
#include "platform/audio/WavWriter.h"
#include "platform/codecs.h"

namespace eng {

namespace {

// Builds the value byte by byte, so the result is little-endian on every host and the pointer
// needs no alignment: bytes 44 AC 00 00 give 0x0000AC44, or 44100. The casts come before the
// shifts because shifting a promoted int by 24 could reach its sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

namespace {
// Ids start at 1 and the counter is atomic, so clips made on different threads still get different
// ids.
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

AudioClip::AudioClip() : id_(NextClipId()) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : id_(NextClipId()),
      name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    // A stereo frame needs two samples, so an unpaired last one is dropped: 5 samples become 4,
    // which is 2 frames.
    if (channels_ == 2 && samples_.size() % 2) samples_.pop_back();
}

// A copy takes a new id rather than the source's, so the two clips never share an entry in a cache
// keyed by id.
AudioClip::AudioClip(const AudioClip& o)
    : id_(NextClipId()),
      name_(o.name_),
      sampleRate_(o.sampleRate_),
      channels_(o.channels_),
      samples_(o.samples_),
      streamFile_(o.streamFile_),
      streamFrames_(o.streamFrames_) {}

AudioClip::AudioClip(AudioClip&& o) noexcept
    : id_(NextClipId()),
      name_(std::move(o.name_)),
      sampleRate_(o.sampleRate_),
      channels_(o.channels_),
      samples_(std::move(o.samples_)),
      streamFile_(std::move(o.streamFile_)),
      streamFrames_(o.streamFrames_) {
    // The emptied object gets a new id too, since its old one may already stand for a buffer with
    // the samples that just moved away. Rate and channels go to zero so it no longer describes a
    // format.
    o.id_ = NextClipId();
    o.sampleRate_ = 0;
    o.channels_ = 0;
}

AudioClip& AudioClip::operator=(const AudioClip& o) {
    // The copy is finished before this object is touched, so running out of memory while copying
    // leaves the old clip whole. The move assignment then supplies the fresh id.
    if (this != &o) *this = AudioClip(o);
    return *this;
}

AudioClip& AudioClip::operator=(AudioClip&& o) noexcept {
    // Without this test a self-move would go on to clear the stream path and zero the rate and
    // channels of the very clip being kept.
    if (this == &o) return *this;
    id_ = NextClipId();
    name_ = std::move(o.name_);
    sampleRate_ = o.sampleRate_;
    channels_ = o.channels_;
    samples_ = std::move(o.samples_);
    streamFile_ = std::move(o.streamFile_);
    streamFrames_ = o.streamFrames_;
    o.streamFile_.clear();
    o.id_ = NextClipId();
    o.sampleRate_ = 0;
    o.channels_ = 0;
    return *this;
}

// Walks the RIFF chunks from byte 12, skipping the ones it doesn't know, and returns at the first
// data chunk. The size in the RIFF header is not consulted; bounds come from the real buffer size
// alone.
AudioClip AudioClip::ParseWav(const uint8_t* data, size_t size, std::string name, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return {};
    }
    bool haveFormat = false;
    int channels = 0, sampleRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t declared = ReadU32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= size, so this subtraction cannot wrap.
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (declared < 16 || available < 16) {
                error = "fmt chunk too short";
                return {};
            }
            uint16_t format = ReadU16(data + body);
            channels = ReadU16(data + body + 2);
            sampleRate = static_cast<int>(ReadU32(data + body + 4));
            const uint16_t blockAlign = ReadU16(data + body + 12);
            const uint16_t bits = ReadU16(data + body + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (declared < 40 || available < 40) {
                    error = "extensible fmt chunk too short";
                    return {};
                }
                // The inner code replaces the outer one before the PCM test, so an extensible
                // header around plain PCM passes like an ordinary one.
                format = ReadU16(data + body + 24);
            }
            if (format != kFormatPcm) {
                error = "not PCM (format " + std::to_string(format) + ")";
                return {};
            }
            if (bits != 16) {
                error = "not 16-bit (" + std::to_string(bits) + " bits per sample)";
                return {};
            }
            if (channels != 1 && channels != 2) {
                error = "unsupported channel count " + std::to_string(channels);
                return {};
            }
            // A stored rate above the int range turns negative in the cast and is turned away here
            // by the lower bound.
            if (sampleRate < 1000 || sampleRate > 384000) {
                error = "unsupported sample rate " + std::to_string(sampleRate);
                return {};
            }
            if (blockAlign != channels * 2) {
                error = "inconsistent block alignment";
                return {};
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Besides enforcing the order, this keeps channels from being zero in the modulo
            // below.
            if (!haveFormat) {
                error = "data chunk before fmt chunk";
                return {};
            }
            // A writer that stopped early leaves a declared size past the end: keep what is there.
            size_t bytes = declared < available ? declared : available;
            // Cuts a partial last frame: 10 bytes of stereo lose 10 % 4 = 2, leaving 8 bytes, or 4
            // samples.
            bytes -= bytes % (2 * static_cast<size_t>(channels));
            std::vector<int16_t> samples(bytes / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(ReadU16(data + body + 2 * i));
            return AudioClip(std::move(name), sampleRate, channels, std::move(samples));
        }
        // An oversized chunk of another kind ends the walk, since no next header can be located;
        // the error below then tells which chunk was missing.
        if (declared > available) break;
        // Chunks start on even offsets, so an odd size is followed by one pad byte: a 5-byte body
        // moves pos on by 8 + 5 + 1 = 14.
        pos = body + declared + (declared & 1);
    }
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return {};
}

AudioClip AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return {};
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read error";
        return {};
    }
    return ParseWav(bytes.data(), bytes.size(), path, error);
}

bool AudioClip::SaveWav(const std::string& path) const {
    // A streamed clip has no samples in memory to write, so it is refused.
    if (!IsValid() || streamed()) return false;
    audio::WavWriter out;
    if (!out.Open(path, sampleRate_, channels_)) return false;
    out.Write(samples_.data(), samples_.size());
    return out.Close();
}

AudioClip AudioClip::LoadOgg(const std::string& path, std::string& error) {
    audio::OggStream in;
    if (!in.Open(path, error)) return {};
    std::vector<int16_t> samples(static_cast<size_t>(in.totalFrames()) * in.channels());
    int64_t done = 0;
    while (done < in.totalFrames()) {
        const int want = static_cast<int>(std::min<int64_t>(in.totalFrames() - done, 65536));
        // Read counts frames while the vector counts samples, hence the multiplication by
        // channels. With full reads, 150000 frames arrive as 65536, 65536 and 18928.
        const int got = in.Read(samples.data() + done * in.channels(), want, false, error);
        if (got < 0) return {};
        // Leaving on zero avoids an endless loop; the length check below turns the shortfall into
        // an error.
        if (got == 0) break;
        done += got;
    }
    if (done < in.totalFrames()) {
        error = "stream ends before its declared length";
        return {};
    }
    return AudioClip(path, in.sampleRate(), in.channels(), std::move(samples));
}

AudioClip AudioClip::OpenOggStream(const std::string& path, std::string name, std::string& error) {
    audio::OggStream in;
    if (!in.Open(path, error)) return {};
    // A header alone does not prove the audio decodes: read the first second.
    std::vector<int16_t> probe(static_cast<size_t>(in.sampleRate()) * in.channels());
    if (in.Read(probe.data(), in.sampleRate(), false, error) <= 0) {
        if (error.empty()) error = "no decodable audio";
        return {};
    }
    AudioClip clip(std::move(name), in.sampleRate(), in.channels(), {});
    // The decoder opened here is dropped on return. The clip keeps just the path and length, and
    // each voice that plays it opens a decoder of its own.
    clip.streamFile_ = path;
    clip.streamFrames_ = in.totalFrames();
    return clip;
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(const std::filesystem::path& file,
                                                        std::string& error) {
    // Named by its asset path, so that a source given this clip can be saved or cloned by name.
    const std::string name = AssetDatabase::PathOf(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = name + (std::filesystem::is_directory(file, ec) ? " is a folder, not a sound file"
                                                              : " is not a sound file");
        return nullptr;
    }
    std::string why;
    std::string ext = file.extension().string();
    // Lets "Music.OGG" match as well. The unsigned char cast is needed because tolower is
    // undefined for negative values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".ogg" || ext == ".oga") {
        AudioClip stream = AudioClip::OpenOggStream(file.string(), name, why);
        // Opening as a stream first reveals the length cheaply. A short clip is then decoded
        // whole, and if that fails the empty result replaces the stream and is reported below.
        if (stream.IsValid() && stream.length() <= AudioClip::kStreamAboveSeconds)
            stream = AudioClip::LoadOgg(file.string(), why);
        if (!stream.IsValid()) {
            error = file.string() + ": " + why;
            return nullptr;
        }
        if (stream.streamed()) return std::make_shared<AudioClip>(std::move(stream));
        // LoadOgg names its clip after the file path, so the clip is built again under the asset
        // name.
        return std::make_shared<AudioClip>(name, stream.sampleRate(), stream.channels(), stream.samples());
    }
    // Any extension other than the two above is tried as WAV, and the content decides.
    AudioClip clip = AudioClip::LoadWav(file.string(), why);
    if (!clip.IsValid()) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, clip.sampleRate(), clip.channels(), clip.samples());
}

}  // namespace eng
