// Decodes an Ogg Vorbis file to 16-bit PCM, piece by piece (libvorbisfile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng::audio {

class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Opens a file and reads its header; on failure says why in error.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t totalFrames() const { return totalFrames_; }

    // Decodes up to maxFrames interleaved frames into out. With loop, the end of the stream wraps to its
    // start within the same call, so a buffer that spans the loop point has no gap. Returns the frames
    // written (0 at the end without loop), or -1 for a damaged stream (error says where).
    int Read(int16_t* out, int maxFrames, bool loop, std::string& error);
    // Back to the first sample.
    bool Rewind();
    // The frame the next Read starts at.
    int64_t position() const;

private:
    struct File;
    std::unique_ptr<File> file_;
    std::string path_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t totalFrames_ = 0;
};

}  // namespace eng::audio
