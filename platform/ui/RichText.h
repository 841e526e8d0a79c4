// Rich-text markup of labels: <b>..</b>, <size=N>..</size> (N in font units, or N%), <color=#RRGGBB[AA]>,
// <color=name> and <#RRGGBB[AA]> closed by </color>. Tags nest; anything else between < and > is text.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace eng {

struct StyledChar {
    char32_t codepoint = 0;
    bool bold = false;
    float size = 0.0f;
    bool hasColor = false;
    Color color;
};

// Decodes UTF-8 (invalid bytes become U+FFFD) and, when richText is on, applies the tags.
std::vector<StyledChar> ParseRichText(std::string_view text, float size, bool bold, bool richText);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace eng
