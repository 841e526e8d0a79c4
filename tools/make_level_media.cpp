// Writes the level mode's interface icons: one atlas page (LevelUI.png, 896 x 128, seven cells of 128)
// with a tick, a cross, a house (the home button), a ring (the swatch frame), a five-pointed star (the
// game-over stars and the level grid's), light rays (soft wedges fading out from the middle) and a gear
// (the menu's settings button), white with coverage in alpha so that images tint them; and the table's wood grain (TableWood.png, 256 x 256, greys).
//   make_level_media OUTDIR
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kCell = 128;
constexpr int kCells = 7;

struct P {
    float x, y;
};

// Distance from p to the segment ab.
float Segment(P p, P a, P b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// Signed distance (pixels, negative inside) of each icon, in a cell's own coordinates (y down).
float Tick(P p) {
    const float w = 11.0f;
    return std::min(Segment(p, {26, 66}, {52, 94}), Segment(p, {52, 94}, {102, 34})) - w;
}
float Cross(P p) {
    const float w = 11.0f;
    return std::min(Segment(p, {32, 32}, {96, 96}), Segment(p, {96, 32}, {32, 96})) - w;
}
float House(P p) {
    // A roof triangle over a body with a door cut out.
    auto box = [](P q, float x0, float y0, float x1, float y1) {
        const float dx = std::max(x0 - q.x, q.x - x1), dy = std::max(y0 - q.y, q.y - y1);
        return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
    };
    const float roof = std::min(Segment(p, {16, 62}, {64, 18}), Segment(p, {64, 18}, {112, 62})) - 9.0f;
    const float body = box(p, 32, 58, 96, 110);
    const float door = box(p, 54, 80, 74, 112);
    return std::min(roof, std::max(body, -door));
}
float Ring(P p) {
    return std::abs(std::hypot(p.x - 64.0f, p.y - 64.0f) - 56.0f) - 6.0f;
}

// A five-pointed star with rounded tips: distance to the ten-sided outline, negative inside.
float Star(P p) {
    constexpr float kPi = 3.14159265f;
    const float cx = 64.0f, cy = 67.0f, outer = 58.0f, inner = 25.0f, round = 5.0f;
    P v[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.0f + float(i) * kPi / 5.0f;
        const float r = (i % 2 ? inner : outer) - round;
        v[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, Segment(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -d : d) - round;
}
// Twelve soft wedges around the middle, fading towards the cell's edge (an alpha, not a distance).
float RaysCoverage(P p) {
    const float dx = p.x - 64.0f, dy = p.y - 64.0f;
    const float r = std::hypot(dx, dy) / 64.0f;
    const float a = std::atan2(dy, dx);
    const float wedge = 0.5f + 0.5f * std::cos(a * 12.0f);
    const float edge = std::clamp((wedge - 0.35f) / 0.3f, 0.0f, 1.0f);
    const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
    return edge * fade * fade * (r < 0.08f ? r / 0.08f : 1.0f);
}

// A gear: a toothed disc with a hole.
float Gear(P p) {
    const float x = p.x - 64.0f, y = p.y - 64.0f;
    const float r = std::hypot(x, y);
    const float teeth = std::cos(std::atan2(y, x) * 8.0f) > 0.2f ? 56.0f : 44.0f;
    return std::max(r - teeth, 18.0f - r);
}

bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int w, int h) {
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
        std::fprintf(stderr, "make_level_media: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> Icons() {
    float (*shapes[])(P) = {Tick, Cross, House, Ring, Star, nullptr, Gear};
    const int w = kCell * kCells, h = kCell;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The page is written top row first, as the atlas rectangles count from the top.
            const P p{float(x % kCell) + 0.5f, float(y) + 0.5f};
            const int cell = x / kCell;
            const float coverage = cell == 5 ? RaysCoverage(p) : std::clamp(0.5f - shapes[cell](p), 0.0f, 1.0f);
            uint8_t* o = &px[(size_t(y) * w + x) * 4];
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    return px;
}

float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

// Soft stripes along x with a little noise: planks of a workbench.
std::vector<uint8_t> Wood() {
    const int n = 256;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float plank = float(y % 64) / 64.0f;
            const float seam = plank < 0.03f ? 0.72f : 1.0f;
            const float grain = 0.92f + 0.05f * std::sin(float(x) * 0.11f + float(y) * 0.9f +
                                                         3.0f * std::sin(float(y) * 0.21f)) +
                                0.03f * Hash(x / 4, y);
            const auto v = static_cast<uint8_t>(std::lround(std::clamp(grain * seam, 0.0f, 1.0f) * 255));
            uint8_t* o = &px[(size_t(y) * n + x) * 4];
            o[0] = o[1] = o[2] = v;
            o[3] = 255;
        }
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_level_media OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const bool ok = Write(out / "LevelUI.png", Icons(), kCell * kCells, kCell) && Write(out / "TableWood.png", Wood(), 256, 256);
    return ok ? 0 : 1;
}
