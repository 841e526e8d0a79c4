// A moment as Unix seconds with its local calendar date and time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services.h"

namespace silicone {

class UnixTime {
public:
    // The moment in the device's local time zone, with that zone's offset from UTC.
    struct DateTimeOffset {
        eng::DateTime dateTime;
        int32_t offsetSeconds = 0;
    };

    static int32_t Now();  // current Unix time in whole seconds, truncated to 32 bits
    static int32_t CurrentUnixTimeSeconds();
    static UnixTime Today();

    static int32_t DaysToSeconds(int32_t d);
    static int32_t HoursToSeconds(int32_t h);
    static int32_t MinutesToSeconds(int32_t m);

    UnixTime() : UnixTime(0) {}
    explicit UnixTime(int32_t unixSeconds);

    int32_t second() const { return dateTime.second; }
    int32_t minute() const { return dateTime.minute; }
    int32_t hour() const { return dateTime.hour; }
    int32_t day() const { return dateTime.day; }
    int32_t month() const { return dateTime.month; }
    int32_t year() const { return dateTime.year; }

    int32_t ToInt() const { return unixSeconds; }
    // The local date and time in the default date-time text, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Adds whole days to the stored seconds; the calendar fields keep the constructed moment.
    int32_t AddDays(int32_t days);

    int32_t unixSeconds = 0;
    DateTimeOffset dateTimeOffset;
    eng::DateTime dateTime;
};

}  // namespace silicone
