// Writes the two loops of the mixing area as 16-bit mono WAV at 44.1 kHz:
//   MachineHum.wav     2 s: a motor hum at 55 Hz with its harmonics, pulsing with the rollers
//   SiliconeSquish.wav 1.5 s: wet squelches of kneaded silicone
//   make_sounds OUTDIR
// Every periodic part completes whole cycles in the loop, and grains wrap round its end, so both loop
// without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/audio.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;

std::vector<int16_t> ToPcm(const std::vector<double>& x, double peak) {
    double m = 0;
    for (double v : x) m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(x[i] / m * peak * 32767.0));
    return out;
}

std::vector<double> Hum() {
    const int n = kRate * 2;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 55.0;
        double s = std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * 2 * f * t + 0.3) +
                   0.3 * std::sin(2 * kPi * 3 * f * t + 1.1) + 0.12 * std::sin(2 * kPi * 5 * f * t + 0.7) +
                   0.05 * std::sin(2 * kPi * 11 * f * t);
        // Gears: a faint whine at 440 Hz and the rollers' pulse, four times a second.
        s += 0.04 * std::sin(2 * kPi * 440.0 * t);
        s *= 0.8 + 0.2 * std::sin(2 * kPi * 4.0 * t);
        x[i] = s;
    }
    return x;
}

// One squelch: a resonance that slides down in pitch under a fast-rising, slowly falling envelope,
// excited by noise.
void Squelch(std::vector<double>& x, int start, double seconds, double f0, double f1, uint32_t& seed) {
    const int n = static_cast<int>(seconds * kRate);
    double y1 = 0, y2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double f = f0 * std::pow(f1 / f0, t);
        const double r = 0.995;
        const double w = 2 * kPi * f / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        const double y = 2 * r * std::cos(w) * y1 - r * r * y2 + noise * (1 - r);
        y2 = y1;
        y1 = y;
        const double env =
            std::sin(kPi * std::min(1.0, t * 6)) * std::exp(-4.0 * t) * (t < 1.0 / 6 ? 1.0 : 1.0);
        x[(start + i) % x.size()] += y * env * 40.0;
    }
}

std::vector<double> Squish() {
    const int n = kRate * 3 / 2;
    std::vector<double> x(n, 0.0);
    uint32_t seed = 12345;
    const struct {
        double at, len, f0, f1;
    } grains[] = {{0.00, 0.30, 900, 260},  {0.24, 0.22, 1300, 420}, {0.52, 0.35, 700, 200},
                  {0.83, 0.25, 1100, 330}, {1.10, 0.30, 820, 240},  {1.33, 0.28, 1250, 380}};
    for (const auto& g : grains) Squelch(x, static_cast<int>(g.at * kRate), g.len, g.f0, g.f1, seed);
    return x;
}

bool Write(const std::filesystem::path& file, const char* name, std::vector<int16_t> pcm) {
    const eng::AudioClip clip(name, kRate, 1, std::move(pcm));
    if (!clip.SaveWav(file.string())) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const bool ok = Write(out / "MachineHum.wav", "MachineHum", ToPcm(Hum(), 0.6)) &&
                    Write(out / "SiliconeSquish.wav", "SiliconeSquish", ToPcm(Squish(), 0.7));
    return ok ? 0 : 1;
}
