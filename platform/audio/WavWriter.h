// Writes a 16-bit PCM WAV file incrementally; the header's sizes are kept up to date on Sync and Close,
// so a file cut short by a crash still reads up to its last sync. After a failed write (a full disk)
// nothing more is written and the header claims what reached the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace eng::audio {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int sampleRate, int channels);
    bool isOpen() const { return file_ != nullptr; }
    // Interleaved samples; count is in samples, not frames.
    void Write(const int16_t* samples, size_t count);
    // Patches the header's sizes and flushes.
    void Sync();
    bool Close();
    uint64_t bytesWritten() const { return dataBytes_; }
    bool failed() const { return failed_; }

private:
    void WriteHeader();
    void HeaderBytes(uint8_t* h) const;
    void ClaimWhatIsOnDisk();

    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace eng::audio
