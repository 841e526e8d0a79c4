/*
 * Turns a colour name or a # hex text into a Color with float channels in 0..1. TryParseHtmlString
 * brings both forms to one 32-bit RGBA word, red in the top byte, and FromRgba unpacks it, so
 * names and hex texts share one conversion. The output colour is written only on success.
 */
#include <array>
#include <cstdint>

#include "platform/services.h"

namespace eng {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgba;
};

// The colour names of rich text and HTML colour texts, as 8-bit RGBA.
constexpr std::array<NamedColor, 22> kNames{{
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},   {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff},  {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},   {"white", 0xffffffff},   {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
    {"black", 0x000000ff},     {"orange", 0xffa500ff},  {"brown", 0xa52a2aff},  {"maroon", 0x800000ff},
    {"green", 0x008000ff},     {"olive", 0x808000ff},   {"navy", 0x000080ff},   {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},      {"magenta", 0xff00ffff},
}};

// A result of -1 marks a character that is no hex digit; test for it before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only a, and only ASCII letters, so b must already be lower case, as the names in kNames
// are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// For example, orange 0xffa500ff gives 1, 165/255 (about 0.647), 0 and 1.
Color FromRgba(uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xff) / 255.0f, static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgba & 0xff) / 255.0f};
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const auto& named : kNames) {
            if (EqualsIgnoreCase(text, named.name)) {
                color = FromRgba(named.rgba);
                return true;
            }
        }
        return false;
    }
    const std::string_view hex = text.substr(1);
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    // Alpha starts at 255, so the 3- and 6-digit forms, which never reach it, come out opaque.
    uint32_t channels[4] = {0, 0, 0, 255};
    // Both "#f80" (n = 3) and "#ff8000" (n = 6, two digits each) give 3 channels.
    const size_t count = shortForm ? n : n / 2;
    for (size_t c = 0; c < count; ++c) {
        if (shortForm) {
            const int d = HexDigit(hex[c]);
            if (d < 0) return false;
            channels[c] = static_cast<uint32_t>(d * 17);  // #f -> ff
        } else {
            const int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
            if (hi < 0 || lo < 0) return false;
            channels[c] = static_cast<uint32_t>(hi * 16 + lo);
        }
    }
    color = FromRgba(channels[0] << 24 | channels[1] << 16 | channels[2] << 8 | channels[3]);
    return true;
}

}  // namespace eng
