/*
 * Turns analytics calls into JSON objects tagged "sdk": "analytics" and hands each to the shared
 * AnalyticsLog, which stamps and writes it. Initialize writes its event once, guarded by
 * initialized_. The other events do not test that flag, so they are written even before
 * Initialize.
 */
#include "platform/codecs.h"
#include "platform/sdk.h"
#include "platform/sdk/AnalyticsLog.h"

namespace eng {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Undefined";
}

void Analytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    log_.Append(json{{"sdk", "analytics"}, {"event", "initialize"}});
}

void Analytics::NewDesignEvent(std::string_view eventName) {
    log_.Append(json{{"sdk", "analytics"}, {"event", "design"}, {"eventId", eventName}});
}

void Analytics::NewDesignEvent(std::string_view eventName, float value) {
    log_.Append(json{{"sdk", "analytics"}, {"event", "design"}, {"eventId", eventName}, {"value", value}});
}

void Analytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02, std::string_view progression03) {
    json e{{"sdk", "analytics"},
           {"event", "progression"},
           {"status", ProgressionStatusName(status)},
           {"progression01", progression01}};
    // Empty levels are left out instead of written as "". Each is tested on its own, so
    // progression03 can appear without progression02.
    if (!progression02.empty()) e["progression02"] = progression02;
    if (!progression03.empty()) e["progression03"] = progression03;
    log_.Append(std::move(e));
}

}  // namespace eng
