/*
 * Formats a float as the shortest text that parses back to it.
 */
#include <charconv>

#include "platform/services.h"

namespace eng {

std::string FloatToText(float value) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

}  // namespace eng
