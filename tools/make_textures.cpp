// Writes the patterns of the colour changes on the lump: the blur sweep's streaks (Blur_N.png, grey)
// and the swirl bands (Swirl_N.png, white with the band in alpha); the UI atlas pages in two
// qualities (UI_HD.png 896 x 128, UI_SD.png 448 x 64: a rounded panel, a disc, a ring, the panel's
// soft shadow, a colour drop, a padlock and the disc's soft shadow, white in alpha);
// the rollers' grooved surface (RollerGrooves.png), so that a turning roller shows that it turns;
// and the shop around the counter: the back wall with its door and shelves of finished toys
// (ShopWall.png) and the soft disc of a blob shadow (BlobShadow.png).
//   make_textures OUTDIR
// Both tile in u (round the lump).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kWidth = 256, kHeight = 128;
constexpr int kVariants = 3;

// A small deterministic value noise, periodic in x with period px.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}
float Noise(float x, float y, int px, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return Hash(((i % px) + px) % px, j, seed); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}
float Fbm(float u, float v, int baseCells, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < 4; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * Noise(u * cells, v * cells * 0.5f, cells, seed + o);
        norm += amp;
    }
    return sum / norm;
}

bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int w = kWidth,
           int h = kHeight) {
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
        std::fprintf(stderr, "make_textures: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// Streaks drawn along the sweep: stretched noise with a few brighter threads.
std::vector<uint8_t> Blur(int variant) {
    std::vector<uint8_t> px(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float u = static_cast<float>(x) / kWidth, v = static_cast<float>(y) / kHeight;
            float n = Fbm(u, v * 6.0f, 4, 11 + variant * 7);
            const float threads = 0.5f + 0.5f * std::sin(2 * kPi * (v * (5 + variant) + 0.35f * n));
            n = std::clamp(0.6f * n + 0.4f * threads * threads, 0.0f, 1.0f);
            const uint8_t g = static_cast<uint8_t>(std::lround(n * 255));
            uint8_t* p = &px[(y * kWidth + x) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    return px;
}

// Bands that curl across the lump: alpha is the band, colour white (the shader tints it).
std::vector<uint8_t> Swirl(int variant) {
    std::vector<uint8_t> px(kWidth * kHeight * 4);
    const float bands = 2.0f + variant;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float u = static_cast<float>(x) / kWidth, v = static_cast<float>(y) / kHeight;
            const float curl =
                0.18f * std::sin(2 * kPi * (v * 1.5f + 0.2f * variant)) + 0.1f * Fbm(u, v, 4, 5 + variant);
            const float s = 0.5f + 0.5f * std::cos(2 * kPi * (bands * (u + curl) + v * 0.8f));
            const float a = std::clamp((s - 0.25f) * 2.2f, 0.0f, 1.0f);
            uint8_t* p = &px[(y * kWidth + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return px;
}

// Soft grooves along the roller's axis, a dozen round it (u), with a lighter ridge beside each.
std::vector<uint8_t> RollerGrooves() {
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth;
            const float phase = u * 12.0f - std::floor(u * 12.0f);
            const float groove = std::exp(-std::pow((phase - 0.5f) / 0.09f, 2.0f));
            const float ridge = std::exp(-std::pow((phase - 0.32f) / 0.07f, 2.0f));
            const float v = std::clamp(0.93f - 0.45f * groove + 0.07f * ridge, 0.0f, 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
            p[3] = 255;
        }
    return px;
}


struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
void Put(std::vector<uint8_t>& px, int w, int x, int y, Rgb c, float a = 1.0f) {
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
}
// Coverage of a shape from its signed distance in pixels, antialiased over one pixel.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The back wall, 14 by 4.375 shop units at 73 pixels a unit (x from -7, y from the floor up): striped
// paper over a skirting board, the door the customers come in by (its middle at x -4.2), and three
// shelves of finished toys in the shop's colours to its right.
constexpr int kWallW = 1024, kWallH = 320;
constexpr float kWallUnit = kWallW / 14.0f;
std::vector<uint8_t> ShopWall() {
    std::vector<uint8_t> px(static_cast<size_t>(kWallW) * kWallH * 4);
    const Rgb paper{0.99f, 0.90f, 0.80f}, stripe{0.96f, 0.84f, 0.74f}, skirting{0.62f, 0.42f, 0.30f};
    const Rgb wood{0.70f, 0.48f, 0.32f}, woodDark{0.52f, 0.34f, 0.22f}, glass{0.78f, 0.90f, 0.95f};
    const Rgb toys[] = {{0.0f, 0.85f, 0.95f}, {1.0f, 0.86f, 0.1f}, {0.95f, 0.2f, 0.25f}, {0.2f, 0.35f, 0.95f},
                        {0.95f, 0.3f, 0.8f},  {0.45f, 0.85f, 0.3f}, {1.0f, 0.55f, 0.15f}, {0.6f, 0.35f, 0.85f}};
    const float doorX = (-4.2f + 7.0f) * kWallUnit, doorHW = 0.75f * kWallUnit, doorH = 2.7f * kWallUnit;
    const float shelfX0 = (-2.9f + 7.0f) * kWallUnit, shelfX1 = (6.6f + 7.0f) * kWallUnit;
    const float shelves[] = {0.95f * kWallUnit, 1.85f * kWallUnit, 2.75f * kWallUnit};
    const float board = 0.09f * kWallUnit, toyStep = 0.42f * kWallUnit;
    for (int row = 0; row < kWallH; ++row)
        for (int x = 0; x < kWallW; ++x) {
            const float fx = x + 0.5f, fy = kWallH - row - 0.5f;  // fy: pixels above the floor
            const float s = 0.5f + 0.5f * std::cos(2 * kPi * fx / (0.5f * kWallUnit));
            Rgb c = Mix(paper, stripe, std::clamp((s - 0.6f) * 4.0f, 0.0f, 1.0f));
            c = Mix(c, skirting, Cover(fy - 0.16f * kWallUnit));
            // Shelves: a board with a soft shade under it, toys standing on it.
            if (fx > shelfX0 && fx < shelfX1)
                for (size_t k = 0; k < std::size(shelves); ++k) {
                    const float top = shelves[k];
                    const float under = top - board - fy;
                    if (under > 0 && under < 0.25f * kWallUnit) c = Scale(c, 1.0f - 0.18f * (1 - under / (0.25f * kWallUnit)));
                    const float slot = (fx - shelfX0) / toyStep;
                    const int n = static_cast<int>(slot);
                    const float cx = shelfX0 + (n + 0.5f) * toyStep;
                    if (cx + toyStep / 2 > shelfX1) continue;
                    const Rgb toy = toys[(n * 3 + k * 5) % std::size(toys)];
                    const int shape = (n + static_cast<int>(k)) % 3;
                    // A twisted toy: two or three stacked lobes, lit from the upper left.
                    float d = 1e9f;
                    const float r = 0.13f * kWallUnit;
                    for (int lobe = 0; lobe < 2 + (shape == 0); ++lobe) {
                        const float ly = top + r * (1.0f + 1.45f * lobe) * (shape == 2 ? 0.9f : 1.0f);
                        const float lr = r * (1.0f - 0.16f * lobe);
                        d = std::min(d, std::hypot((fx - cx) * (shape == 1 ? 0.8f : 1.0f), fy - ly) - lr);
                    }
                    const float shade = 0.8f + 0.35f * std::clamp((fy - top) / (3.5f * r) - (fx - cx) / (3 * r), -0.4f, 0.6f);
                    c = Mix(c, Scale(toy, shade), Cover(d));
                    const float b = RoundRect(fx, fy, (shelfX0 + shelfX1) / 2, top - board / 2,
                                              (shelfX1 - shelfX0) / 2, board / 2, 2.0f);
                    c = Mix(c, Mix(woodDark, wood, std::clamp((fy - (top - board)) / board, 0.0f, 1.0f)), Cover(b));
                }
            // The door: a frame, a panel with a round window and a knob.
            const float frame = RoundRect(fx, fy, doorX, doorH / 2, doorHW + 0.1f * kWallUnit, doorH / 2 + 0.1f * kWallUnit, 3.0f);
            c = Mix(c, woodDark, Cover(frame));
            const float panel = RoundRect(fx, fy, doorX, doorH / 2, doorHW, doorH / 2, 2.0f);
            const float grain = 0.94f + 0.06f * Fbm(fx / 40.0f, fy / 400.0f, 4, 9);
            c = Mix(c, Scale(wood, grain), Cover(panel));
            const float window = std::hypot(fx - doorX, fy - 0.72f * doorH) - 0.36f * kWallUnit;
            c = Mix(c, woodDark, Cover(window - 0.06f * kWallUnit));
            c = Mix(c, Mix(glass, {1, 1, 1}, std::clamp((fy - 0.72f * doorH) / (0.6f * kWallUnit) + 0.3f, 0.0f, 1.0f)),
                    Cover(window));
            const float knob = std::hypot(fx - (doorX + 0.55f * doorHW), fy - 0.45f * doorH) - 0.07f * kWallUnit;
            c = Mix(c, {0.95f, 0.78f, 0.3f}, Cover(knob));
            Put(px, kWallW, x, row, c);
        }
    return px;
}

// A soft disc, white with its coverage in alpha falling off smoothly to the rim: a blob shadow's
// texture, tinted and faded by its material.
constexpr int kBlobSize = 64;
std::vector<uint8_t> BlobShadow() {
    std::vector<uint8_t> px(static_cast<size_t>(kBlobSize) * kBlobSize * 4);
    for (int y = 0; y < kBlobSize; ++y)
        for (int x = 0; x < kBlobSize; ++x) {
            const float r = std::hypot(x + 0.5f - kBlobSize / 2.0f, y + 0.5f - kBlobSize / 2.0f) / (kBlobSize / 2.0f);
            const float t = std::clamp((1.0f - r) / 0.75f, 0.0f, 1.0f);
            Put(px, kBlobSize, x, y, {1, 1, 1}, t * t * (3 - 2 * t));
        }
    return px;
}

}  // namespace

// Square cells of side `cell`, white with coverage in alpha, each antialiased over one pixel: a panel
// with rounded corners (radius a quarter of the cell), a disc, a ring, the panel's soft shadow (the
// same shape blurred over an eighth of the cell), a colour drop, a padlock and the disc's soft shadow.
constexpr int kUiCells = 7;
std::vector<uint8_t> UiAtlas(int cell) {
    const int w = cell * kUiCells, h = cell;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    const float half = cell * 0.5f, radius = cell * 0.25f;
    auto panel = [&](float cx, float cy, float inset) {
        const float qx = std::abs(cx) - (half - radius - inset), qy = std::abs(cy) - (half - radius - inset);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
    // A shadow's edge: a smooth ramp an eighth of the cell wide over a shape's distance d.
    const float blur = cell / 8.0f;
    auto soft = [blur](float d) {
        const float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int which = x / cell;
            const float cx = (x % cell) + 0.5f - half, cy = y + 0.5f - half;  // cy grows downwards
            float a = 0.0f;
            if (which == 0) {
                a = Cover(panel(cx, cy, 0.5f));
            } else if (which == 1) {
                a = Cover(std::hypot(cx, cy) - (half - 0.5f));
            } else if (which == 2) {  // a ring a fifth of the cell wide: a gauge's track and its fill
                const float r = std::hypot(cx, cy), outer = half - 0.5f, inner = half * 0.6f;
                a = Cover(std::max(r - outer, inner - r));
            } else if (which == 3) {  // the panel's shadow
                a = soft(panel(cx, cy, blur));
            } else if (which == 4) {  // a drop: a disc in the lower part drawn up to a point at the top
                const float r = cell * 0.3f, centre = cell * 0.14f, tip = -half + 2.0f;
                const float disc = std::hypot(cx, cy - centre) - r;
                const float sine = r / (centre - tip), cosine = std::sqrt(1 - sine * sine);
                const float cone = (std::abs(cx) - (cy - tip) * sine / cosine) * cosine;
                a = Cover(cy > tip && cy < centre - r * sine ? std::min(disc, cone) : disc);
            } else if (which == 6) {  // the disc's shadow
                a = soft(std::hypot(cx, cy) - (half - blur));
            } else {  // a padlock: a body with a keyhole under a shackle
                const float body = RoundRect(cx, cy, 0, cell * 0.14f, cell * 0.32f, cell * 0.24f, cell * 0.06f);
                const float keyhole = std::hypot(cx, cy - cell * 0.12f) - cell * 0.06f;
                const float bend = cy + cell * 0.1f;  // the shackle's arc, standing on the body's top
                const float shackle = bend < 0 ? std::abs(std::hypot(cx, bend) - cell * 0.2f) - cell * 0.055f : 1e9f;
                a = Cover(std::min(std::max(body, -keyhole), shackle));
            }
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return px;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_textures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    bool ok = true;
    for (int i = 0; ok && i < kVariants; ++i)
        ok = Write(out / ("Blur_" + std::to_string(i) + ".png"), Blur(i)) &&
             Write(out / ("Swirl_" + std::to_string(i) + ".png"), Swirl(i));
    ok = ok && Write(out / "UI_HD.png", UiAtlas(128), 128 * kUiCells, 128) &&
         Write(out / "UI_SD.png", UiAtlas(64), 64 * kUiCells, 64);
    ok = ok && Write(out / "RollerGrooves.png", RollerGrooves(), kWidth, kHeight);
    ok = ok && Write(out / "ShopWall.png", ShopWall(), kWallW, kWallH) &&
         Write(out / "BlobShadow.png", BlobShadow(), kBlobSize, kBlobSize);
    return ok ? 0 : 1;
}
