// Writes the patterns of the colour changes on the lump: the blur sweep's streaks (Blur_N.png, grey)
// and the swirl bands (Swirl_N.png, white with the band in alpha); the UI atlas pages in two
// qualities (UI_HD.png 384 x 128, UI_SD.png 192 x 64: a rounded panel, a disc and a ring, white in
// alpha);
// and the rollers' grooved surface (RollerGrooves.png), so that a turning roller shows that it turns.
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

}  // namespace

// Two square cells of side `cell`: a panel with rounded corners (radius a quarter of the cell) and a
// disc, each antialiased over one pixel, white with coverage in alpha.
std::vector<uint8_t> UiAtlas(int cell) {
    const int w = cell * 3, h = cell;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    const float half = cell * 0.5f, radius = cell * 0.25f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cx = (x % cell) + 0.5f - half, cy = y + 0.5f - half;
            float d = 0.0f;  // signed distance to the shape's edge, in pixels (negative inside)
            if (x < cell) {
                const float qx = std::abs(cx) - (half - radius - 0.5f),
                            qy = std::abs(cy) - (half - radius - 0.5f);
                d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                    radius;
            } else if (x < 2 * cell) {
                d = std::hypot(cx, cy) - (half - 0.5f);
            } else {  // a ring a fifth of the cell wide: a gauge's track and its fill
                const float r = std::hypot(cx, cy), outer = half - 0.5f, inner = half * 0.6f;
                d = std::max(r - outer, inner - r);
            }
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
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
    ok = ok && Write(out / "UI_HD.png", UiAtlas(128), 384, 128) &&
         Write(out / "UI_SD.png", UiAtlas(64), 192, 64);
    ok = ok && Write(out / "RollerGrooves.png", RollerGrooves(), kWidth, kHeight);
    return ok ? 0 : 1;
}
