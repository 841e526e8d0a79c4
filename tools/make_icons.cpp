// Draws the game's desktop icon, a striped silicone toy on a rounded tile, at every size the
// desktop's icon theme asks for: OUTDIR/hicolor/NxN/apps/silicone-shop.png.
//   make_icons OUTDIR
// Each size is drawn from the shape itself (4 x 4 samples a pixel), not scaled from a larger one.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::array kSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSamples = 4;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

Rgba Over(Rgba top, Rgba under) {
    const float k = 1.0f - top.a;
    return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Rgba Solid(float r, float g, float b, float a) {
    return {r * a, g * a, b * a, a};
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Signed distance to a rounded square centred in the unit tile.
float RoundedSquare(float x, float y, float half, float radius) {
    const float qx = std::fabs(x - 0.5f) - (half - radius), qy = std::fabs(y - 0.5f) - (half - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Signed distance to the toy: a capsule lying across the tile.
float Capsule(float x, float y, float dy) {
    const float ax = 0.30f, bx = 0.70f, cy = 0.50f + dy, radius = 0.19f;
    const float px = std::clamp(x, ax, bx);
    return std::hypot(x - px, y - cy) - radius;
}

// Colour of the tile at one sample point (y grows downward).
Rgba Sample(float x, float y) {
    Rgba out;
    // The tile: teal at the top to blue at the bottom.
    if (RoundedSquare(x, y, 0.46f, 0.2f) < 0.0f)
        out = Solid(Mix(0.29f, 0.16f, y), Mix(0.76f, 0.45f, y), Mix(0.78f, 0.74f, y), 1.0f);
    // A soft shadow under the toy.
    const float shadow = Capsule(x, y, 0.05f);
    if (out.a > 0.0f && shadow < 0.05f) {
        const float s = 0.28f * std::clamp(1.0f - (shadow + 0.01f) / 0.06f, 0.0f, 1.0f);
        out = Over(Solid(0.02f, 0.08f, 0.16f, s), out);
    }
    // The toy: twisted bands of pink, yellow and white, shaded round its length, with a highlight.
    if (Capsule(x, y, 0.0f) < 0.0f) {
        static constexpr float kBands[3][3] = {{1.0f, 0.37f, 0.64f}, {1.0f, 0.83f, 0.25f}, {0.98f, 0.97f, 0.95f}};
        const int band = static_cast<int>(std::floor((x + (y - 0.5f) * 0.9f) * 9.0f)) % 3;
        const float* c = kBands[(band + 3) % 3];
        const float round = std::clamp((y - 0.31f) / 0.38f, 0.0f, 1.0f);  // 0 on top of the toy, 1 underneath
        const float light = 1.05f - 0.35f * round * round;
        Rgba toy = Solid(std::min(1.0f, c[0] * light), std::min(1.0f, c[1] * light), std::min(1.0f, c[2] * light), 1.0f);
        const float hx = (x - 0.44f) / 0.16f, hy = (y - 0.40f) / 0.045f;
        if (hx * hx + hy * hy < 1.0f) toy = Over(Solid(1.0f, 1.0f, 1.0f, 0.55f), toy);
        out = Over(toy, out);
    }
    return out;
}

bool WriteIcon(const std::filesystem::path& file, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba s = Sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
                }
            }
            const float n = kSamples * kSamples, a = sum.a / n;
            auto channel = [&](float premultiplied) {
                const float straight = a > 0.0f ? premultiplied / n / a : 0.0f;
                return static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            uint8_t* p = &rgba[(static_cast<size_t>(py) * size + px) * 4];
            p[0] = channel(sum.r), p[1] = channel(sum.g), p[2] = channel(sum.b);
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTDIR\n");
        return 2;
    }
    for (const int size : kSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !WriteIcon(dir / "silicone-shop.png", size)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "silicone-shop.png").string().c_str());
            return 1;
        }
    }
    return 0;
}
