// Collects the engine log's warnings while alive.
#pragma once

#include <string>
#include <vector>

#include "platform/app.h"

namespace eng::test {

class LogCapture {
public:
    LogCapture() {
        Log::messageReceived().Add(this,
                                   [this](const std::string& message, const std::string&, LogType type) {
                                       if (type == LogType::Warning) warnings.push_back(message);
                                   });
    }
    ~LogCapture() { Log::messageReceived().Remove(this); }
    // The log holds this object's address, as the key for Remove and inside the lambda, and a copy
    // would not be subscribed. Deleting the copy operations also rules out moving.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings;
};

}  // namespace eng::test
