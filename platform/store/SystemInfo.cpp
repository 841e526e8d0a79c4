#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/services.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "device-id";

bool IsUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string ReadId(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return IsUuid(line) ? line : std::string();
}

// A version 4 (random) UUID in its lowercase text form.
std::string NewUuid() {
    std::random_device rd;
    unsigned char b[16];
    for (size_t i = 0; i < sizeof b; i += 4) {
        const uint32_t r = rd();
        std::memcpy(b + i, &r, 4);
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += fmt::format("{:02x}", b[i]);
    }
    return out;
}

// Writes id to a private temporary file, then puts it in place. A file that another process put
// there first wins; an unreadable one is replaced.
bool Store(const fs::path& file, const std::string& id, bool replace) {
    const std::string temp = fmt::format("{}.tmp-{}", file.string(), ::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = id + "\n";
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    bool placed = false;
    if (written)
        placed =
            replace ? ::rename(temp.c_str(), file.c_str()) == 0 : ::link(temp.c_str(), file.c_str()) == 0;
    ::unlink(temp.c_str());
    return placed;
}

}  // namespace

std::string SystemInfo::DeviceUniqueIdentifierIn(const fs::path& dataDir) {
    // Identifiers that could not be written, so that they at least hold for the whole run.
    static std::map<std::string, std::string> unstored;
    const fs::path file = dataDir / kFileName;
    if (std::string id = ReadId(file); !id.empty()) return id;
    if (auto it = unstored.find(file.string()); it != unstored.end()) return it->second;

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // A file that appeared since the first read is another process's identifier, not a damaged one.
    const bool exists = fs::exists(file, ec);
    if (exists)
        if (std::string other = ReadId(file); !other.empty()) return other;
    const std::string id = NewUuid();
    if (Store(file, id, exists)) {
        if (exists)
            if (std::string now = ReadId(file); !now.empty()) return now;  // the last replacement stands
        return id;
    }
    if (std::string other = ReadId(file); !other.empty()) return other;  // made meanwhile by another process
    Log::Warning(fmt::format("Device identifier: cannot write {} ({}); it lasts for this run only",
                             file.string(), std::strerror(errno)));
    unstored.emplace(file.string(), id);
    return id;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    Engine* engine = Engine::TryCurrent();
    if (engine) {
        if (Prefs* prefs = Prefs::Of(*engine); prefs && !prefs->dataDir().empty())
            return DeviceUniqueIdentifierIn(prefs->dataDir());
        return DeviceUniqueIdentifierIn(Prefs::ResolveDataDir(engine->options.dataDir));
    }
    return DeviceUniqueIdentifierIn(Prefs::ResolveDataDir({}));
}

}  // namespace eng
