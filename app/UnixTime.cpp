#include "app/UnixTime.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace silicone {

namespace {

// Two's-complement wrap, as 32-bit seconds arithmetic does, without signed overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

int32_t UnixTime::Now() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return Wrap(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

int32_t UnixTime::CurrentUnixTimeSeconds() { return Now(); }

UnixTime UnixTime::Today() { return UnixTime(Now()); }

int32_t UnixTime::DaysToSeconds(int32_t d) { return Wrap(int64_t{d} * 86400); }
int32_t UnixTime::HoursToSeconds(int32_t h) { return Wrap(int64_t{h} * 3600); }
int32_t UnixTime::MinutesToSeconds(int32_t m) { return Wrap(int64_t{m} * 60); }

UnixTime::UnixTime(int32_t seconds) : unixSeconds(seconds) {
    const std::time_t t = seconds;
    std::tm local{};
    if (localtime_r(&t, &local)) {
        dateTime = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
        dateTimeOffset = {dateTime, static_cast<int32_t>(local.tm_gmtoff)};
    }
}

std::string UnixTime::ToString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dateTime.month, dateTime.day, dateTime.year,
                       dateTime.hour, dateTime.minute, dateTime.second);
}

int32_t UnixTime::AddDays(int32_t days) {
    unixSeconds = Wrap(int64_t{unixSeconds} + int64_t{days} * 86400);
    return unixSeconds;
}

}  // namespace silicone
