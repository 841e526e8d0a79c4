/*
 * Converts between Unix time and calendar fields, in UTC or local time. Reading the clock goes
 * through FromUnix and FromTm, which use the C library's zone rules. The way back uses plain day
 * arithmetic for UTC and mktime for local time, chosen by the utc flag.
 */
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "platform/services.h"

namespace eng {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years as well: -1 gives (-1 - 399) / 400 = -1, which keeps yoe
    // within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March gives 0, April (153 + 2) / 5 = 31, May 61, plus the day
    // less one.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves day 0 to 1970-01-01. That date gives era 4 and doe
    // 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

DateTime FromTm(const std::tm& tm, bool utc, int millisecond) {
    DateTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = millisecond;
    t.utc = utc;
    return t;
}

DateTime FromUnix(int64_t seconds, int millisecond, bool utc) {
    const std::time_t s = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (utc)
        gmtime_r(&s, &tm);
    else
        localtime_r(&s, &tm);
    return FromTm(tm, utc, millisecond);
}

}  // namespace

int64_t UnixTimeMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UnixTimeSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime DateTime::Now() {
    const int64_t ms = UnixTimeMilliseconds();
    // Both parts come from one clock reading, so they belong together: 1234567 ms gives 1234 s and
    // 567 ms.
    return FromUnix(ms / 1000, static_cast<int>(ms % 1000), false);
}

DateTime DateTime::UtcNow() {
    const int64_t ms = UnixTimeMilliseconds();
    return FromUnix(ms / 1000, static_cast<int>(ms % 1000), true);
}

DateTime DateTime::FromUnixSecondsLocal(int64_t seconds) {
    return FromUnix(seconds, 0, false);
}
DateTime DateTime::FromUnixSecondsUtc(int64_t seconds) {
    return FromUnix(seconds, 0, true);
}

int64_t DateTime::ToUnixSeconds() const {
    if (utc) {
        return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
               hour * 3600 + minute * 60 + second;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the time zone decide
    return static_cast<int64_t>(std::mktime(&tm));
}

int DateTime::dayOfWeek() const {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The remainder in C++ takes the dividend's sign, so days before -4 need their own form. Day 0
    // gives 4, Thursday; day -5 gives 0 % 7 + 6 = 6, Saturday.
    return static_cast<int>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);  // 1970-01-01 was a Thursday
}

std::string DateTime::ToString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", month, day, year, hour, minute, second);
}

}  // namespace eng
