#include "app/UnixTime.h"

namespace silicone {

namespace {

// Two's-complement wrap, as 32-bit seconds arithmetic does, without signed overflow.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

int32_t UnixTime::Now() {
    return Wrap(eng::UnixTimeSeconds());
}

int32_t UnixTime::CurrentUnixTimeSeconds() {
    return Now();
}

UnixTime UnixTime::Today() {
    return UnixTime(Now());
}

int32_t UnixTime::DaysToSeconds(int32_t d) {
    return Wrap(int64_t{d} * 86400);
}
int32_t UnixTime::HoursToSeconds(int32_t h) {
    return Wrap(int64_t{h} * 3600);
}
int32_t UnixTime::MinutesToSeconds(int32_t m) {
    return Wrap(int64_t{m} * 60);
}

UnixTime::UnixTime(int32_t seconds)
    : unixSeconds(seconds), dateTime(eng::DateTime::FromUnixSecondsLocal(seconds)) {
    // The local calendar read as if it were UTC, less the moment itself, is the zone's offset.
    eng::DateTime asUtc = dateTime;
    asUtc.utc = true;
    dateTimeOffset = {dateTime, static_cast<int32_t>(asUtc.ToUnixSeconds() - int64_t{seconds})};
}

std::string UnixTime::ToString() const {
    return dateTime.ToString();
}

int32_t UnixTime::AddDays(int32_t days) {
    unixSeconds = Wrap(int64_t{unixSeconds} + int64_t{days} * 86400);
    return unixSeconds;
}

}  // namespace silicone
