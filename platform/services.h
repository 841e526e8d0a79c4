// Other engine services: records to JSON, MD5, HTML colour texts, date and time, screen metrics and
// the device's unique identifier.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/reflect.h"

namespace eng {

// ---- records to JSON ----------------------------------------------------------------------

// The shortest decimal text that reads back as the same float ("0.1" for 0.1f, "1e-05" for 1e-5f).
std::string FloatToText(float value);

// ToJson and FromJson of plain records are in platform/codecs.h.

// ---- digests ------------------------------------------------------------------------------

// MD5 (RFC 1321) of the bytes of a UTF-8 text, as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view utf8);
// MD5 of first followed by second, without joining them.
std::string Md5Hex(std::string_view first, std::string_view second);

// ---- colours ------------------------------------------------------------------------------

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or a colour name (red, cyan,
// blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown,
// maroon, green, olive, navy, teal, aqua, magenta; any case). On false, color is left unchanged.
bool TryParseHtmlString(std::string_view text, Color& color);

// ---- date and time ------------------------------------------------------------------------

// A calendar date and time, in local time or in UTC.
struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    bool utc = false;

    static DateTime Now();  // local
    static DateTime UtcNow();
    static DateTime FromUnixSecondsLocal(int64_t seconds);
    static DateTime FromUnixSecondsUtc(int64_t seconds);

    // Seconds since 1970-01-01 00:00 UTC of this moment (milliseconds dropped).
    int64_t ToUnixSeconds() const;
    int dayOfWeek() const;  // 0 Sunday .. 6 Saturday

    // The default text form, "MM/dd/yyyy HH:mm:ss": "12/23/2026 12:34:56".
    std::string ToString() const;
};

// Current Unix time in whole seconds and in milliseconds.
int64_t UnixTimeSeconds();
int64_t UnixTimeMilliseconds();

// ---- screen -------------------------------------------------------------------------------

struct ScreenMetrics {
    int width = 720;
    int height = 1280;
    float dpi = 160.0f;
};

// The screen's pixel size and dots per inch, set by whoever owns the surface (renderer, headless
// driver); main thread only.
class Screen {
public:
    static int width() { return metrics().width; }
    static int height() { return metrics().height; }
    static float dpi() { return metrics().dpi; }
    static Vector2 size() { return {float(width()), float(height())}; }
    static const ScreenMetrics& metrics();
    static void SetMetrics(const ScreenMetrics& metrics);
};

// ---- device -------------------------------------------------------------------------------

class SystemInfo {
public:
    // A random UUID made once per install and kept in the running engine's data directory.
    static std::string deviceUniqueIdentifier();
    // The same, for a given data directory: read from its "device-id" file, created when missing or
    // unreadable. Without a writable directory the identifier lasts for the process only.
    static std::string DeviceUniqueIdentifierIn(const std::filesystem::path& dataDir);
};

}  // namespace eng
