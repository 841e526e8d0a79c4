/*
 * Opens the event file at the first Append, keeps it open, and flushes after each line. A non-null
 * file_ means ready to write, while failed_ means given up, so a failure is logged once and later
 * events are dropped quietly.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/codecs.h"

namespace eng::sdk {

AnalyticsLog::AnalyticsLog(Engine& engine, std::string dataDir) : engine_(engine) {
    if (!dataDir.empty()) path_ = (std::filesystem::path(dataDir) / "analytics.jsonl").string();
}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

bool AnalyticsLog::Open() {
    if (file_) return true;
    if (failed_) return false;
    // Set ahead of the attempts so that each early return below leaves it set; only success clears
    // it.
    failed_ = true;  // reported once
    if (path_.empty()) {
        Log::Warning("Analytics: no data directory; events are not written");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // O_APPEND keeps the lines of earlier runs, and 0600 lets only the owner read or write a newly
    // created file.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || !(file_ = ::fdopen(fd, "a"))) {
        // When fdopen fails the descriptor still belongs to this code; after success, fclose
        // closes it too.
        if (fd >= 0) ::close(fd);
        Log::Error(fmt::format("Analytics: cannot open {}; events are not written", path_));
        return false;
    }
    failed_ = false;
    return true;
}

void AnalyticsLog::Append(json event) {
    if (!Open()) return;
    event["frame"] = engine_.time.frameCount;
    // Rounds to whole milliseconds: 12.34567 becomes 12346 / 1000, which is 12.346.
    event["time"] = std::round(engine_.time.unscaledTime * 1000.0) / 1000.0;
    // Event names come from game data: invalid UTF-8 is replaced, never thrown on.
    std::string line = event.dump(-1, ' ', false, json::error_handler_t::replace);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        Log::Error(fmt::format("Analytics: writing {} failed", path_));
        std::fclose(file_);
        file_ = nullptr;
        failed_ = true;
    }
}

}  // namespace eng::sdk
