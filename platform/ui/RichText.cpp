/*
 * Turns label markup into a flat list of characters that each carry their own style. ParseRichText
 * decodes the whole string to code points first, then walks them once: a recognised tag changes a
 * size stack, a colour stack or a bold counter, and any other character is emitted with the values
 * then on top. Colour tags go through ParseHtmlColor, which can also be called alone.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <string>

namespace eng {
namespace {

// Bad input costs one U+FFFD and one byte, so decoding picks up again at the very next byte.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test must come before the continuation loop, which reads s[i + k] unchecked.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits, and each later byte adds six more: 0xC3 0xA9 gives 3 <<
        // 6 | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        i += bad ? 1 : len;
    }
    return out;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Leaves out untouched on failure. Hex digits may be in either case, but names must match exactly,
// so ParseRichText lowercases the value first.
bool ParseHtmlColor(std::string_view t, Color& out) {
    if (!t.empty() && t[0] == '#') {
        const std::string_view h = t.substr(1);
        for (char c : h)
            if (Hex(c) < 0) return false;
        // Reads two digits from i; the switch below passes only offsets that fit the length. "80"
        // gives 128 / 255, about 0.502.
        auto byte = [&](size_t i) { return float(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit, so A becomes AA: 10 * 17 = 170.
        auto nibble = [&](size_t i) { return float(Hex(h[i]) * 17) / 255.0f; };
        switch (h.size()) {
            case 3:
                out = {nibble(0), nibble(1), nibble(2), 1.0f};
                return true;
            case 4:
                out = {nibble(0), nibble(1), nibble(2), nibble(3)};
                return true;
            case 6:
                out = {byte(0), byte(2), byte(4), 1.0f};
                return true;
            case 8:
                out = {byte(0), byte(2), byte(4), byte(6)};
                return true;
            default:
                return false;
        }
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {{"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
                                   {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
                                   {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
                                   {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.627f, 0.125f, 0.941f, 1}},
                                   {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const Named& n : kNames)
        if (t == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<StyledChar> ParseRichText(std::string_view text, float size, bool bold, bool richText) {
    const std::vector<char32_t> cps = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    // The base size stays at the bottom and is not popped, so back() below is valid for unbalanced
    // closing tags too.
    std::vector<float> sizeStack{size};
    std::vector<Color> colorStack;
    int boldDepth = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == U'<') {
            // The scan gives up at a second '<', so in "a < <b>x" the first '<' is text and the
            // second still opens a tag. The limit allows at most 63 characters inside the
            // brackets.
            size_t j = i + 1;
            while (j < cps.size() && cps[j] != U'>' && cps[j] != U'<' && j - i < 64) ++j;
            if (j < cps.size() && cps[j] == U'>') {
                std::string tag;
                bool ascii = true;
                for (size_t k = i + 1; k < j; ++k) {
                    // The cast to char below would fold wide code points onto other letters, so a
                    // tag with any non-ASCII character is rejected as a whole.
                    if (cps[k] > 0x7F) ascii = false;
                    tag.push_back(char(cps[k]));
                }
                bool known = ascii;
                if (known) {
                    std::string lower = tag;
                    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                    Color c;
                    if (lower == "b") {
                        ++boldDepth;
                    } else if (lower == "/b") {
                        // A closing tag with nothing open is still swallowed, not shown as text.
                        if (boldDepth > 0) --boldDepth;
                    } else if (lower.rfind("size=", 0) == 0) {
                        std::string v = tag.substr(5);
                        // Percentages refer to the size argument, not the enclosing tag: with size
                        // 40, "50%" gives 20 even inside <size=80>.
                        const bool percent = !v.empty() && v.back() == '%';
                        if (percent) v.pop_back();
                        float n = 0.0f;
                        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
                        // The number must use up the whole value, so "12px" or a size of zero
                        // leaves the tag as visible text.
                        if (r.ec == std::errc() && r.ptr == v.data() + v.size() && n > 0.0f)
                            sizeStack.push_back(percent ? size * n / 100.0f : n);
                        else
                            known = false;
                    } else if (lower == "/size") {
                        if (sizeStack.size() > 1) sizeStack.pop_back();
                    } else if (lower.rfind("color=", 0) == 0) {
                        std::string v = tag.substr(6);
                        // Strips one matching pair of quotes; the length test stops a lone quote
                        // from counting as both ends.
                        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                            v = v.substr(1, v.size() - 2);
                        for (char& ch : v) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                        if (ParseHtmlColor(v, c))
                            colorStack.push_back(c);
                        else
                            known = false;
                    } else if (!lower.empty() && lower[0] == '#') {
                        // The '#' is still part of the string, as ParseHtmlColor expects. This
                        // form shares the colour stack, so </color> closes it.
                        if (ParseHtmlColor(lower, c))
                            colorStack.push_back(c);
                        else
                            known = false;
                    } else if (lower == "/color") {
                        if (!colorStack.empty()) colorStack.pop_back();
                    } else {
                        known = false;
                    }
                }
                if (known) {
                    // Jumps to the '>', and the loop's increment steps past it. An unknown tag
                    // skips this, so its '<' is emitted and the rest is read as ordinary
                    // characters.
                    i = j;
                    continue;
                }
            }
        }
        StyledChar sc;
        sc.codepoint = cps[i];
        sc.bold = bold || boldDepth > 0;
        sc.size = sizeStack.back();
        sc.hasColor = !colorStack.empty();
        if (sc.hasColor) sc.color = colorStack.back();
        out.push_back(sc);
    }
    return out;
}

}  // namespace eng
