/*
 * Turns an image's settings into coloured, textured geometry in the local space of its rectangle.
 * Populate sets the texture, adjusts the rectangle for the sprite's aspect and hands over to
 * Simple, Sliced or Filled. Straight fills reuse the simple quad with a cut-down rectangle, while
 * radial fills build a fan of triangles whose outer points come from Exit. Texture coordinates in
 * fills are computed from the uncut rectangle, so a changing fill reveals the picture without
 * squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"

namespace eng {

ENG_REGISTER(Image)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

UiVertex V(const Vector2& p, const Vector2& uv, const Color& c) {
    return {{p.x, p.y, 0.0f}, uv, c};
}

// Texture coordinate of a point of the rectangle.
Vector2 UvAt(const Rect& r, Vector2 uv0, Vector2 uv1, const Vector2& p) {
    // A side of zero length maps to the start of the texture range instead of dividing by zero.
    const Vector2 t{r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f,
                    r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f};
    return uv0 + (uv1 - uv0) * t;
}

// Where the ray from c at angle a leaves the rectangle.
Vector2 Exit(const Rect& r, const Vector2& c, float a) {
    const Vector2 d{std::cos(a), std::sin(a)};
    // Holds the shortest distance to an edge the ray is heading for; the nearest one is where it
    // leaves.
    float t = std::numeric_limits<float>::max();
    // Near-zero components are skipped to avoid huge or wrongly signed quotients: the cosine of pi
    // / 2 in float is about -4e-8, not 0.
    if (d.x > 1e-7f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-7f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, (r.y - c.y) / d.y);
    if (t == std::numeric_limits<float>::max()) t = 0.0f;
    return c + d * std::max(0.0f, t);
}

}  // namespace

void Image::Populate(UiGeometry& g, const UiBuildContext&) {
    const Rect full = rect();
    if (full.width <= 0.0f || full.height <= 0.0f) return;
    const Sprite* s = sprite.get();
    // Without a sprite the texture is null and the quad shows the plain colour.
    g.SetTexture(s ? s->texture() : nullptr);
    const Color c = drawColor();
    Vector2 uv0 = s ? s->uvMin() : Vector2(0.0f), uv1 = s ? s->uvMax() : Vector2(1.0f);
    Rect r = full;
    // Sliced and tiled images skip this and keep the whole rectangle.
    if (preserveAspect && s && s->rect().height > 0.0f && (type == Type::Simple || type == Type::Filled)) {
        const float spriteAspect = s->rect().width / s->rect().height;
        // The rectangle is wider than the sprite, so it is narrowed and centred: 200 x 100 with a
        // square sprite becomes 100 x 100, moved right by 50. The other branch does the same with
        // the height.
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    switch (type) {
        case Type::Sliced:
            // Without a sprite or a border there is nothing to slice, and the image is drawn as a
            // simple quad.
            if (s && s->border() != Vector4(0.0f)) {
                Sliced(g, r, c);
                return;
            }
            break;
        case Type::Filled:
            Filled(g, r, uv0, uv1, c);
            return;
        case Type::Simple:
        case Type::Tiled:
            break;  // tiled sprites are stretched
    }
    Simple(g, r, uv0, uv1, c);
}

void Image::Simple(UiGeometry& g, const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) const {
    // Corners go bottom-left, bottom-right, top-left, top-right: row by row, not around the
    // outline.
    g.AddQuad(V(r.min(), uv0, c), V({r.x + r.width, r.y}, {uv1.x, uv0.y}, c),
              V({r.x, r.y + r.height}, {uv0.x, uv1.y}, c), V(r.max(), uv1, c));
}

// Nine patches: the border keeps its size (border pixels are canvas units at 100 pixels per unit).
void Image::Sliced(UiGeometry& g, const Rect& r, const Color& c) const {
    const Sprite* s = sprite.get();
    // The border is x left, y bottom, z right, w top. A 10 pixel border at 200 pixels per unit
    // becomes 5 canvas units.
    const Vector4 b = s->border() * (100.0f / s->pixelsPerUnit());
    const Rect sr = s->rect();
    const float tw = float(s->texture() ? s->texture()->width() : 1),
                th = float(s->texture() ? s->texture()->height() : 1);
    // Shrink the border when the rectangle is smaller than both borders together.
    const float sx = std::min(1.0f, r.width / std::max(1e-6f, b.x + b.z)),
                sy = std::min(1.0f, r.height / std::max(1e-6f, b.y + b.w));
    // Cut lines from left to right. With borders of 20 + 20 in a width of 30, the scale is 0.75,
    // so each side takes 15 and the middle closes up.
    const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    const Vector4 bp = s->border();
    // The texture cuts use the unscaled border in pixels, so a shrunken border still shows its
    // whole strip of the sprite.
    const float us[4] = {sr.x / tw, (sr.x + bp.x) / tw, (sr.x + sr.width - bp.z) / tw,
                         (sr.x + sr.width) / tw};
    const float vs[4] = {sr.y / th, (sr.y + bp.y) / th, (sr.y + sr.height - bp.w) / th,
                         (sr.y + sr.height) / th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops patches with no area, such as the middle when the borders meet or a side
            // without a border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            g.AddQuad(V({xs[i], ys[j]}, {us[i], vs[j]}, c), V({xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, c),
                      V({xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, c),
                      V({xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, c));
        }
}

void Image::Filled(UiGeometry& g, const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) const {
    const float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        if (horizontal) {
            // A fill of 0.25 on a width of 200 draws 50 units, starting at the left, or 150 units
            // in when fillOrigin is 1.
            part.width = r.width * f;
            if (fillOrigin == 1) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * f;
            if (fillOrigin == 1) part.y = r.y + r.height - part.height;
        }
        Simple(g, part, UvAt(r, uv0, uv1, part.min()), UvAt(r, uv0, uv1, part.max()), c);
        return;
    }
    // Radial: a fan from the centre (a corner, an edge's middle or the middle) over the filled part of the
    // range [lo, lo + range]; counter-clockwise fills start at lo, clockwise ones at the other end.
    Vector2 centre;
    float lo = 0.0f, range = 0.0f;
    // The origin indexes the four-entry tables below, so values out of range are brought to the
    // nearest entry.
    const int o = std::clamp(fillOrigin, 0, 3);
    // Shared by the quarter and half fans: from each origin, turning counter-clockwise by the
    // range sweeps the inside of the rectangle. Bottom-left covers 0 to pi / 2, and the bottom
    // middle covers 0 to pi.
    const float starts[4] = {0.0f, -0.5f * kPi, kPi, 0.5f * kPi};
    if (fillMethod == FillMethod::Radial90) {
        const Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        centre = corners[o];
        lo = starts[o];
        range = 0.5f * kPi;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vector2 mids[4] = {{r.x + r.width * 0.5f, r.y},
                                 {r.x, r.y + r.height * 0.5f},
                                 {r.x + r.width * 0.5f, r.y + r.height},
                                 {r.x + r.width, r.y + r.height * 0.5f}};
        centre = mids[o];
        lo = starts[o];
        range = kPi;
    } else {
        const float origins[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
        centre = r.center();
        // Going back a full turn makes the range end at the origin's angle, so a clockwise fill
        // begins there as well.
        lo = origins[o] - 2.0f * kPi;
        range = 2.0f * kPi;
    }
    // Clockwise fills keep the end of the range fixed and move its start. From the top at 0.25, lo
    // goes from -1.5 pi to 0 and the fan covers 0 to pi / 2, the upper right quarter.
    if (fillClockwise) lo += range * (1.0f - f);
    const float span = range * f;
    {
        // The start, up to four corners and the end: a fixed array (no allocation per frame).
        float angles[6] = {lo};
        size_t count = 1;
        // Corners of the rectangle inside the swept range keep the fan's edge on the rectangle.
        const Vector2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
        for (const Vector2& k : corners) {
            const Vector2 d = k - centre;
            // A quarter fan is centred on a corner, which has no direction from itself.
            if (glm::dot(d, d) < 1e-10f) continue;
            // atan2 gives angles from -pi to pi, so whole turns are added or removed until the
            // corner lies within one turn from lo and can be compared with the sweep.
            float a = std::atan2(d.y, d.x);
            while (a < lo) a += 2.0f * kPi;
            while (a >= lo + 2.0f * kPi) a -= 2.0f * kPi;
            // Strict comparisons leave out corners at the ends of the sweep, which are already in
            // the list.
            if (a > lo && a < lo + span) angles[count++] = a;
        }
        angles[count++] = lo + span;
        // Corners were found in rectangle order, but the fan needs rising angles; an insertion
        // sort is enough for at most six entries.
        for (size_t i = 1; i < count; ++i)
            for (size_t j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
        const UiVertex cv = V(centre, UvAt(r, uv0, uv1, centre), c);
        // One triangle per pair of neighbouring angles: a full turn from the top has its start,
        // four corners and its end, so five triangles.
        for (size_t i = 0; i + 1 < count; ++i) {
            const Vector2 p = Exit(r, centre, angles[i]), q = Exit(r, centre, angles[i + 1]);
            g.AddTriangle(cv, V(p, UvAt(r, uv0, uv1, p), c), V(q, UvAt(r, uv0, uv1, q), c));
        }
    }
}

}  // namespace eng
