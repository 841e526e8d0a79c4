// Appends analytics events, one JSON object per line, to analytics.jsonl in the data directory.
#pragma once

#include <cstdio>
#include <string>

#include "platform/engine.h"

namespace eng::sdk {

class AnalyticsLog {
public:
    AnalyticsLog(Engine& engine, std::string dataDir);
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    const std::string& path() const { return path_; }
    // Adds "frame" and "time" (unscaled seconds) and writes the line at once.
    void Append(json event);

private:
    bool Open();

    Engine& engine_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace eng::sdk
