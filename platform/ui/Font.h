// TrueType fonts through stb_truetype (DejaVu Sans and DejaVu Sans Bold), with glyphs rasterised at the
// pixel size they are drawn at into one shared coverage atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace eng {

class Font {
public:
    enum class Face { Regular = 0, Bold = 1 };

    struct Glyph {
        // Bitmap box in pixels from the pen on the baseline (y up), and its place in the atlas.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Vector2 uv0{0.0f}, uv1{0.0f};
        float advance = 0;  // pixels
        bool empty = true;  // nothing to draw (a space)
    };

    // The DejaVu face; a missing font file is logged once and leaves a font that draws nothing.
    static Font& Get(Face face);
    bool ok() const { return ok_; }

    // Metrics in pixels for a font size in pixels (the em size).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative
    float LineHeight(float pixelSize) const;
    float Kern(char32_t a, char32_t b, float pixelSize) const;
    float Advance(char32_t cp, float pixelSize) const;
    // The glyph at an integral pixel size (rasterised on first use).
    const Glyph& GlyphAt(char32_t cp, int pixelSize);

    // The atlas shared by every face; its generation changes when it was emptied to make room.
    static Texture* atlas();
    static uint64_t atlasGeneration();

    ~Font();

private:
    Font(Face face, const std::string& path);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    Face face_;
};

}  // namespace eng
