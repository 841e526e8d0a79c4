#include "platform/audio/WavWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace eng::audio {

namespace {

// Stores byte by byte, so the file is little-endian on any machine.
void PutU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The RIFF size is the data plus 36 header bytes, so this cap keeps the sum within 32 bits.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - 36;  // RIFF sizes are 32-bit

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    // Unbuffered: a failed write leaves on disk exactly what the file's size says.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    WriteHeader();
    return !failed_;
}

void WavWriter::WriteHeader() {
    uint8_t h[44];
    HeaderBytes(h);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
}

void WavWriter::HeaderBytes(uint8_t* h) const {
    const uint32_t data = static_cast<uint32_t>(dataBytes_ < kMaxData ? dataBytes_ : kMaxData);
    std::copy_n("RIFF", 4, h);
    PutU32(h + 4, 36 + data);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, static_cast<uint16_t>(channels_));
    PutU32(h + 24, static_cast<uint32_t>(sampleRate_));
    PutU32(h + 28, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    PutU16(h + 32, static_cast<uint16_t>(channels_ * 2));
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, data);
}

void WavWriter::Write(const int16_t* samples, size_t count) {
    if (!file_ || failed_ || count == 0) return;
    std::vector<uint8_t> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) PutU16(bytes.data() + 2 * i, static_cast<uint16_t>(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        ClaimWhatIsOnDisk();
        return;
    }
    dataBytes_ += bytes.size();
}

// After a failed write the header claims the whole frames that reached the file, so that it reads as a
// shorter recording instead of one that runs past its end.
void WavWriter::ClaimWhatIsOnDisk() {
    struct stat st {};
    const int fd = ::fileno(file_);
    if (::fstat(fd, &st) != 0 || st.st_size < 44) return;
    const uint64_t frame = static_cast<uint64_t>(channels_) * 2;
    dataBytes_ = (static_cast<uint64_t>(st.st_size) - 44) / frame * frame;
    // Best effort: the write has failed already and is reported as such.
    if (dataBytes_ + 44 < static_cast<uint64_t>(st.st_size) && ::ftruncate(fd, static_cast<off_t>(dataBytes_ + 44)) != 0)
        return;
    uint8_t h[44];
    HeaderBytes(h);
    if (::pwrite(fd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return;
}

void WavWriter::Sync() {
    if (!file_ || failed_) return;
    const long end = std::ftell(file_);
    if (std::fseek(file_, 0, SEEK_SET) != 0) {
        failed_ = true;
        return;
    }
    WriteHeader();
    if (std::fseek(file_, end, SEEK_SET) != 0) failed_ = true;
    if (std::fflush(file_) != 0) failed_ = true;
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    Sync();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace eng::audio
