/*
 * Lays out rich text and turns it into textured quads. preferredSize and Populate both run Layout,
 * the first without geometry, so measuring and drawing share the same line breaks. Layout takes
 * styled characters from the cache in Parsed, looks up glyphs at pixel size, and divides their
 * metrics by the pixels per unit to work in canvas units. It then kerns, wraps, measures the lines
 * and, when given geometry, emits the quads.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/codecs.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace eng {

ENG_REGISTER(Text)

VertexGradient ColorGradient::Corners() const {
    switch (colorMode) {
        case Mode::Single:
            // Order is top left, top right, bottom left, bottom right.
            return {topLeft, topLeft, topLeft, topLeft};
        case Mode::HorizontalGradient:
            return {topLeft, topRight, topLeft, topRight};
        case Mode::VerticalGradient:
            return {topLeft, topLeft, bottomLeft, bottomLeft};
        case Mode::FourCornersGradient:
            break;
    }
    return {topLeft, topRight, bottomLeft, bottomRight};
}

// Copies the corners, so later edits to the preset do not reach this text.
void Text::SetColorGradientPreset(const ColorGradient& preset) {
    colorGradient = preset.Corners();
    enableVertexGradient = true;
}

namespace {

struct Item {
    StyledChar c;
    Font* font;
    // Whole pixel size used for the glyph; its metrics are in pixels until divided by r.
    int px;
    Font::Glyph glyph;
    float advance;  // canvas units
};

// Half-open range into the items. The newline or space that ended the line belongs to no line.
struct Line {
    size_t begin, end;
    float width = 0, ascent = 0, height = 0;
};

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

Vector2 Text::preferredSize(float pixelsPerUnit) {
    return Layout(nullptr, pixelsPerUnit);
}

void Text::Populate(UiGeometry& geometry, const UiBuildContext& context) {
    Layout(&geometry, context.pixelsPerUnit);
}

const std::vector<StyledChar>& Text::Parsed() {
    const bool bold = fontStyle == FontStyle::Bold;
    // parsedSize_ starts at -1, so an ordinary font size forces a parse on the first call.
    if (parsedSize_ != fontSize || parsedBold_ != bold || parsedRich_ != richText || parsedText_ != text) {
        parsed_ = ParseRichText(text, fontSize, bold, richText);
        parsedText_ = text;
        parsedSize_ = fontSize;
        parsedBold_ = bold;
        parsedRich_ = richText;
    }
    return parsed_;
}

Vector2 Text::Layout(UiGeometry* geometry, float r) {
    // A zero or tiny scale falls back to 1, since r is a divisor throughout.
    r = r > 1e-4f ? r : 1.0f;
    const std::vector<StyledChar>& chars = Parsed();
    // Layout runs on the main thread, one text at a time: the scratch lists keep their capacity.
    static std::vector<Item> items;
    static std::vector<Line> lines;
    items.clear();
    lines.clear();
    items.reserve(chars.size());
    for (const StyledChar& c : chars) {
        Item it{c, &Font::Get(c.bold ? Font::Face::Bold : Font::Face::Regular), 0, {}, 0.0f};
        it.px = std::max(1, int(std::lround(c.size * r)));
        // A newline keeps an empty glyph and only marks a break.
        if (c.codepoint != U'\n') {
            it.glyph = it.font->GlyphAt(c.codepoint, it.px);
            it.advance = it.glyph.advance / r + characterSpacing * 0.01f * c.size;
        }
        items.push_back(it);
    }
    // Kerning with the previous character of the same face and size.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i - 1].font == items[i].font && items[i - 1].px == items[i].px)
            items[i - 1].advance +=
                items[i].font->Kern(items[i - 1].c.codepoint, items[i].c.codepoint, float(items[i].px)) / r;

    const Rect rc = rect();
    const float maxWidth = rc.width;
    size_t start = 0;
    float x = 0.0f;
    size_t lastSpace = SIZE_MAX;
    // Runs one step past the end to close the last line. Empty text therefore still yields one
    // line, with the height of the base font.
    for (size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || items[i].c.codepoint == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            x = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float adv = items[i].advance;
        // A space does not start a wrap and may hang over the edge. Requiring i > start leaves at
        // least one character per line, however narrow the rectangle.
        if (enableWordWrapping && maxWidth > 0.0f && x + adv > maxWidth && i > start &&
            items[i].c.codepoint != U' ') {
            // Breaks at the last space, or before this character when the word alone is too wide.
            // With width 100 and advances of 20, "abc defg" overflows at 'e', breaks at the space,
            // and x restarts at 20 for the 'd' carried down.
            size_t breakAt = (lastSpace != SIZE_MAX && lastSpace > start) ? lastSpace : i;
            lines.push_back({start, breakAt});
            start = breakAt == i ? i : breakAt + 1;
            x = 0.0f;
            for (size_t k = start; k < i; ++k) x += items[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (items[i].c.codepoint == U' ') lastSpace = i;
        x += adv;
    }
    float total = 0.0f, widest = 0.0f;
    const float spacing = lineSpacing * 0.01f * fontSize;
    const Font& base = Font::Get(fontStyle == FontStyle::Bold ? Font::Face::Bold : Font::Face::Regular);
    for (Line& l : lines) {
        size_t end = l.end;
        while (end > l.begin && items[end - 1].c.codepoint == U' ') --end;  // trailing spaces do not count
        for (size_t k = l.begin; k < end; ++k) l.width += items[k].advance;
        for (size_t k = l.begin; k < l.end; ++k) {
            l.ascent = std::max(l.ascent, items[k].font->Ascent(float(items[k].px)) / r);
            l.height = std::max(l.height, items[k].font->LineHeight(float(items[k].px)) / r);
        }
        // A blank line has no characters to measure, so it takes the base font's metrics.
        if (l.height == 0.0f) {
            l.ascent = base.Ascent(fontSize);
            l.height = base.LineHeight(fontSize);
        }
        total += l.height;
        widest = std::max(widest, l.width);
    }
    if (!lines.empty()) total += spacing * float(lines.size() - 1);
    // Measuring ends here, before any drawing state is touched.
    if (!geometry) return {widest, total};

    geometry->SetTexture(Font::atlas(), true);
    const Color baseColor = drawColor();
    const float ay = AnchorY(alignment), ax = AnchorX(alignment);
    // y grows upwards. With height 100 and total 40, ay = 1 starts at the top edge, 0.5 starts 30
    // lower and 0 starts 60 lower.
    float top = rc.y + rc.height - (rc.height - total) * (1.0f - ay);
    // Rounds to whole pixels: at r = 1.5, 10.2 becomes 15 / 1.5 = 10. The pen itself stays
    // unrounded, so errors do not add up along the line.
    auto snap = [r](float v) { return std::round(v * r) / r; };
    for (const Line& l : lines) {
        const float baseline = snap(top - l.ascent);
        float pen = rc.x + (rc.width - l.width) * ax;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (!it.glyph.empty) {
                const float gx = snap(pen);
                const float x0 = gx + it.glyph.x0 / r, x1 = gx + it.glyph.x1 / r;
                const float y0 = baseline + it.glyph.y0 / r, y1 = baseline + it.glyph.y1 / r;
                // A tag replaces the colour but keeps the label's alpha as a factor, so fading the
                // label fades tagged characters too.
                Color c = it.c.hasColor
                              ? Color(it.c.color.r, it.c.color.g, it.c.color.b, it.c.color.a * baseColor.a)
                              : baseColor;
                Color bl = c, br = c, tl = c, tr = c;
                // The gradient multiplies the character's colour and restarts on each glyph's
                // quad.
                if (enableVertexGradient) {
                    bl = Mul(c, colorGradient.bottomLeft);
                    br = Mul(c, colorGradient.bottomRight);
                    tl = Mul(c, colorGradient.topLeft);
                    tr = Mul(c, colorGradient.topRight);
                }
                const Vector2 u0 = it.glyph.uv0, u1 = it.glyph.uv1;
                geometry->AddQuad({{x0, y0, 0}, {u0.x, u0.y}, bl}, {{x1, y0, 0}, {u1.x, u0.y}, br},
                                  {{x0, y1, 0}, {u0.x, u1.y}, tl}, {{x1, y1, 0}, {u1.x, u1.y}, tr});
            }
            // Outside the test above, so glyphs with nothing to draw still take up their width.
            pen += it.advance;
        }
        top -= l.height + spacing;
    }
    return {widest, total};
}

}  // namespace eng
