// Where a JSON parse error happened, as line and column, without quoting the text.
#pragma once

#include <fmt/format.h>

#include <string>

namespace eng::sdk {

inline std::string TextPosition(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace eng::sdk
