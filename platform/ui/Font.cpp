/*
 * Loads the two font faces and turns characters into glyph boxes, advances and atlas coordinates.
 * GlyphAt rasterises a character the first time a size is asked for, places it in an atlas shared
 * by both faces, and caches the result per face. When the atlas is full it is emptied and its
 * generation goes up, which tells each face to drop its cached glyphs. The metric methods work
 * from the font's own units and never touch the atlas.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/app.h"

namespace eng {
namespace {

constexpr int kAtlasSize = 2048;
constexpr int kPad = 1;

// Shelf packing into the shared atlas; emptied whole when full.
struct Atlas {
    std::unique_ptr<Texture> texture;
    // The next free corner, and the height of the tallest block on the current shelf.
    int x = kPad, y = kPad, shelf = 0;
    uint64_t generation = 1;

    Atlas() {
        texture = std::make_unique<Texture>(kAtlasSize, kAtlasSize, Texture::Format::R8);
        texture->SetName("glyph atlas");
        texture->filterMode = Texture::FilterMode::Bilinear;
    }
    // Top-left of a free w x h block; false when full.
    bool Place(int w, int h, int& ox, int& oy) {
        // Too large even for an empty atlas: with one pixel of padding on each side, 2046 is the
        // limit.
        if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
        // The row is full, so a new shelf opens below the tallest block of this one.
        if (x + w + kPad > kAtlasSize) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        if (y + h + kPad > kAtlasSize) return false;
        ox = x;
        oy = y;
        x += w + kPad;
        shelf = std::max(shelf, h);
        return true;
    }
    void Reset() {
        x = y = kPad;
        shelf = 0;
        // The other face cannot be reached from here; it notices the new number at its next
        // GlyphAt.
        ++generation;
        // Old coverage has to go, or bilinear sampling could pick it up in the padding around new
        // glyphs.
        std::vector<uint8_t> zero(size_t(kAtlasSize) * kAtlasSize, 0);
        texture->SetRegion(0, 0, kAtlasSize, kAtlasSize, zero.data());
    }
};

Atlas& SharedAtlas() {
    // Built on first use and never deleted, so static destruction at exit does not take the
    // texture away.
    static Atlas* a = new Atlas();
    return *a;
}

}  // namespace

struct Font::Impl {
    // stb_truetype reads from these bytes for as long as info is used, so they must not be changed
    // or freed.
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0, unitsPerEm = 2048;
    // (pixel size << 32 | codepoint) -> glyph, for the current atlas generation
    std::unordered_map<uint64_t, Glyph> glyphs;
    // Starts at 0 while the atlas starts at 1, so the first GlyphAt always synchronises.
    uint64_t generation = 0;
};

Font& Font::Get(Face face) {
    static Font* regular = new Font(Face::Regular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static Font* bold = new Font(Face::Bold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return face == Face::Bold ? *bold : *regular;
}

Font::Font(Face face, const std::string& path) : impl_(std::make_unique<Impl>()), face_(face) {
    std::ifstream in(path, std::ios::binary);
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(),
                                               stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
        Log::Error("font: cannot read " + path + " (Debian package fonts-dejavu-core)");
        return;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    // The scale for a one-pixel em is 1 / unitsPerEm, so its rounded inverse recovers the units.
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
    impl_->unitsPerEm = s > 0.0f ? int(std::lround(1.0f / s)) : 2048;
    ok_ = true;
}

Font::~Font() = default;

float Font::Ascent(float px) const {
    // A font that failed to load still gives plausible metrics, so layout gets usable line
    // heights.
    return ok_ ? impl_->ascent * px / impl_->unitsPerEm : 0.8f * px;
}
float Font::Descent(float px) const {
    return ok_ ? impl_->descent * px / impl_->unitsPerEm : -0.2f * px;
}
float Font::LineHeight(float px) const {
    // descent is negative, so subtracting it adds its depth: 1900, -500 and gap 0 make 2400 units.
    return ok_ ? (impl_->ascent - impl_->descent + impl_->lineGap) * px / impl_->unitsPerEm : 1.2f * px;
}

float Font::Kern(char32_t a, char32_t b, float px) const {
    if (!ok_) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b)) * px / impl_->unitsPerEm;
}

float Font::Advance(char32_t cp, float px) const {
    if (!ok_) return 0.0f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    return adv * px / impl_->unitsPerEm;
}

// The reference points into the cache and dies when the cache is cleared, which a later call may
// do. Copy the glyph to keep it, and compare atlasGeneration before reusing its coordinates.
const Font::Glyph& Font::GlyphAt(char32_t cp, int pixelSize) {
    static const Glyph kNone;
    if (!ok_) return kNone;
    Atlas& atlas = SharedAtlas();
    // The atlas was emptied since this face last looked, possibly by the other face, so the cached
    // coordinates are stale.
    if (impl_->generation != atlas.generation) {
        impl_->glyphs.clear();
        impl_->generation = atlas.generation;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size 32 and 'A' (65) give 32 << 32 | 65, so sizes never share an entry.
    const uint64_t key = (uint64_t(pixelSize) << 32) | uint64_t(cp);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    Glyph g;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(pixelSize));
    g.advance = Advance(cp, float(pixelSize));
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    // A space has an empty box: it takes no atlas room but is still cached with its advance.
    if (w > 0 && h > 0) {
        int ox = 0, oy = 0;
        if (!atlas.Place(w, h, ox, oy)) {
            // Full: start over; glyphs of this generation are made again as they are drawn.
            atlas.Reset();
            impl_->glyphs.clear();
            impl_->generation = atlas.generation;
            if (!atlas.Place(w, h, ox, oy)) return kNone;
        }
        std::vector<uint8_t> bitmap(size_t(w) * h);
        stbtt_MakeCodepointBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, int(cp));
        // stb writes rows top-down; the atlas keeps them bottom-up (v grows upwards).
        std::vector<uint8_t> flipped(bitmap.size());
        for (int row = 0; row < h; ++row)
            std::copy_n(&bitmap[size_t(h - 1 - row) * w], w, &flipped[size_t(row) * w]);
        atlas.texture->SetRegion(ox, oy, w, h, flipped.data());
        g.x0 = float(ix0);
        g.x1 = float(ix1);
        // stb's y grows downwards, so the box is negated and its ends swapped: iy0 = -10, iy1 = 2
        // become y0 = -2, y1 = 10.
        g.y0 = float(-iy1);
        g.y1 = float(-iy0);
        g.uv0 = {float(ox) / kAtlasSize, float(oy) / kAtlasSize};
        g.uv1 = {float(ox + w) / kAtlasSize, float(oy + h) / kAtlasSize};
        g.empty = false;
    }
    return impl_->glyphs.emplace(key, g).first->second;
}

Texture* Font::atlas() {
    return SharedAtlas().texture.get();
}
uint64_t Font::atlasGeneration() {
    return SharedAtlas().generation;
}

}  // namespace eng
