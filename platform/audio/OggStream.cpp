/*
 * Decodes an Ogg Vorbis file into interleaved 16-bit samples through libvorbisfile. Open accepts
 * only a single stream of one or two channels with a known length, and sets the format fields
 * after all checks pass. Read depends on that, because it uses one channel count to place every
 * decoded piece.
 */
#include "platform/audio/OggStream.h"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace eng::audio {

struct OggStream::File {
    OggVorbis_File vf{};
    bool open = false;
    // open is set only after ov_fopen succeeds, so a decoder that never opened is not cleared.
    // Resetting file_ thus also closes the file.
    ~File() {
        if (open) ov_clear(&vf);
    }
};

namespace {

const char* OvError(long code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_HOLE:
            return "missing or damaged data";
        case OV_EBADLINK:
            return "damaged stream link";
        case OV_EINVAL:
            return "invalid stream";
        default:
            return "undecodable data";
    }
}

}  // namespace

// Defined here because file_ needs the complete File type to destroy it.
OggStream::OggStream() = default;
OggStream::~OggStream() = default;

bool OggStream::isOpen() const {
    return file_ && file_->open;
}

bool OggStream::Open(const std::string& path, std::string& error) {
    path_ = path;
    if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        error = "cannot open file";
        return false;
    }
    file_ = std::make_unique<File>();
    const int r = ov_fopen(path.c_str(), &file_->vf);
    if (r != 0) {
        error =
            r == OV_EREAD ? "cannot open file" : std::string("not an Ogg Vorbis file (") + OvError(r) + ")";
        file_.reset();
        return false;
    }
    file_->open = true;
    const vorbis_info* info = ov_info(&file_->vf, -1);
    const ogg_int64_t total = ov_pcm_total(&file_->vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        error = fmt::format("unsupported channel count {}", info ? info->channels : 0);
        file_.reset();
        return false;
    }
    // Each link of a chained file may have its own rate and channel count, which the single stored
    // format could not describe.
    if (ov_streams(&file_->vf) != 1) {
        error = "chained Ogg streams are not supported";
        file_.reset();
        return false;
    }
    // ov_pcm_total gives a negative code for a stream it cannot seek in, so this catches that case
    // as well as an empty one.
    if (total <= 0) {
        error = "no samples (or the stream cannot be measured)";
        file_.reset();
        return false;
    }
    sampleRate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    totalFrames_ = total;
    return true;
}

int OggStream::Read(int16_t* out, int maxFrames, bool loop, std::string& error) {
    if (!isOpen()) return 0;
    int done = 0;
    bool wrapped = false;
    // ov_read often returns less than asked, so it is called until the buffer is full or the
    // stream ends.
    while (done < maxFrames) {
        int section = 0;
        // Bytes, not frames: 1024 stereo frames are 4096 bytes. The 0, 2, 1 passed below ask for
        // little-endian, 16-bit, signed samples.
        const int wantBytes = (maxFrames - done) * channels_ * 2;
        const long got = ov_read(&file_->vf, reinterpret_cast<char*>(out + done * channels_), wantBytes, 0, 2,
                                 1, &section);
        // Any error ends the call with -1, and frames decoded earlier in the same call are not
        // reported.
        if (got < 0) {
            error = fmt::format("{} at {:.2f} s", OvError(got),
                                static_cast<double>(position()) / (sampleRate_ > 0 ? sampleRate_ : 1));
            return -1;
        }
        if (got == 0) {
            // A stream shorter than its own header says would loop forever on nothing.
            if (!loop || wrapped) break;
            if (!Rewind()) {
                error = "cannot seek to the start";
                return -1;
            }
            wrapped = true;
            continue;
        }
        // Data has arrived since the rewind, so the next end may wrap again. A 100-frame loop
        // fills a 1000-frame buffer by wrapping nine times.
        wrapped = false;
        done += static_cast<int>(got / (channels_ * 2));
    }
    return done;
}

bool OggStream::Rewind() {
    return isOpen() && ov_pcm_seek(&file_->vf, 0) == 0;
}

int64_t OggStream::position() const {
    return isOpen() ? ov_pcm_tell(&file_->vf) : 0;
}

}  // namespace eng::audio
