// Writes the game's sounds: effects as 16-bit mono WAV at 44.1 kHz, music as stereo Ogg Vorbis.
//   MachineHum.wav       2 s loop: a motor hum at 55 Hz, mostly in its harmonics above 200 Hz (a
//                        phone's small speaker plays little below), pulsing with the rollers
//   SiliconeSquish.wav   1.5 s loop: wet squelches of kneaded silicone
//   ButtonClick.wav      a short soft tock
//   Deformation.wav      a squashy squelch with a low bloop
//   VictoryJingle.wav    a rising major arpeggio onto a ringing chord
//   FailJingle.wav       a falling, drooping four-note figure
//   AccuracyJingle.wav   a quick sparkling run upward
//   SliceSound.wav       0.6 s loop: a blade scraping through putty (the knife while it moves)
//   CoinJingle.wav       coins on the counter: a customer pays
//   Purchase.wav         a thump and a rising chime: something bought
//   CustomerGrumble.wav  a low, falling "hmph": a customer leaves angry
//   CustomerKnock.wav    two soft wooden knocks: a customer arrives at the counter
//   SiliconeCut.wav      a blade through putty, a wet parting and a small thud: a lump cut
//   NotYet.wav           a soft, low "uh-uh": a machine tapped before it is ready
//   FillSquish.wav       one short, wet squish: silicone pressed into a toy's dent by a rubbing finger
//   PlaceFilled.wav      a round "plop" and a bright two-note chime: a toy's dent filled to the brim
//   GameBG.ogg           80 s loop: a light, easy groove in C major, with a contrasting middle part
//   MainMenuBG.ogg       about 46 s loop: a slower, dreamier tune in F major
//   make_sounds OUTDIR
// Loops complete whole cycles or wrap their tails round their end, so they loop without a click;
// one-shots start and end at silence. Every level is set here so that the sounds sit together.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "OggEncoder.h"
#include "platform/audio.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;

std::vector<int16_t> ToPcm(const std::vector<double>& x, double peak) {
    double m = 0;
    for (double v : x) m = std::max(m, std::fabs(v));
    std::vector<int16_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(m > 0 ? x[i] / m * peak * 32767.0 : 0.0));
    return out;
}

// Evens out a one-shot's level: a peak limiter (instant attack through a short look-ahead, a smooth
// release) that holds the envelope to `ratio` of the clip's peak, so that once normalised the sound is
// louder without its peaks clipping. For one-shots only: a loop's limiter state would not meet itself.
std::vector<double> Limit(const std::vector<double>& x, double ratio, double releaseSeconds = 0.06) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return x;
    const double threshold = ratio * peak;
    const size_t ahead = static_cast<size_t>(0.002 * kRate);
    const double release = std::exp(-1.0 / (releaseSeconds * kRate));
    // The gain each sample needs, then its running minimum over the look-ahead, then smoothed.
    std::vector<double> need(x.size());
    for (size_t i = 0; i < x.size(); ++i) need[i] = std::min(1.0, threshold / std::max(1e-12, std::fabs(x[i])));
    std::vector<double> out(x.size());
    double g = 1.0;
    for (size_t i = 0; i < x.size(); ++i) {
        double target = 1.0;
        for (size_t k = i; k < std::min(x.size(), i + ahead); ++k) target = std::min(target, need[k]);
        // Falls fast enough to reach the target within the look-ahead, rises slowly.
        g = target < g ? g + (target - g) * 0.5 : target + (g - target) * release;
        g = std::min(g, need[i]);
        out[i] = x[i] * g;
    }
    return out;
}

// Warms a one-shot up: a soft saturation (tanh, `drive` times over the clip's peak) that rounds its
// peaks off, so that once normalised its body is louder. Like tape driven hard: more harmonics, no
// hard edge.
std::vector<double> Saturate(const std::vector<double>& x, double drive) {
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    std::vector<double> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = peak > 0 ? std::tanh(drive * x[i] / peak) : 0.0;
    return out;
}

// A gentle one-pole low-pass at `hz`: takes the fizz off what saturation adds up high.
std::vector<double> Mellow(std::vector<double> x, double hz) {
    const double a = 1.0 - std::exp(-2 * kPi * hz / kRate);
    double y = 0;
    for (double& v : x) v = y += a * (v - y);
    return x;
}

struct Noise {
    uint32_t seed;
    double operator()() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    }
};

// A one-shot starts and ends at silence: short raised-cosine ramps at both ends.
void FadeEdges(std::vector<double>& x, double inSeconds, double outSeconds) {
    const size_t in = static_cast<size_t>(inSeconds * kRate), out = static_cast<size_t>(outSeconds * kRate);
    for (size_t i = 0; i < in && i < x.size(); ++i) x[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (size_t i = 0; i < out && i < x.size(); ++i)
        x[x.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// ---- loops of the mixing area ---------------------------------------------------------------

// The machine hum (its own function: the motor's sound is tuned here).
std::vector<double> Hum() {
    const int n = kRate * 2;
    std::vector<double> x(n);
    // The body at 55 Hz, and most of the energy in the harmonics from 220 Hz up, where a phone's
    // small speaker still plays: there the hum is heard as the motor's buzz.
    const struct {
        int k;
        double amp, phase;
    } harmonics[] = {{1, 0.55, 0.0}, {2, 0.45, 0.3}, {3, 0.3, 1.1},  {4, 0.6, 0.5},   {5, 0.5, 0.7},
                     {6, 0.42, 1.9}, {8, 0.34, 2.3}, {10, 0.2, 0.4}, {12, 0.12, 1.3}, {16, 0.06, 2.9}};
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 55.0;
        double s = 0;
        for (const auto& h : harmonics) s += h.amp * std::sin(2 * kPi * h.k * f * t + h.phase);
        // Gears: a faint whine at 440 Hz and the rollers' pulse, four times a second.
        s += 0.04 * std::sin(2 * kPi * 440.0 * t);
        s *= 0.8 + 0.2 * std::sin(2 * kPi * 4.0 * t);
        x[i] = s;
    }
    return x;
}

// One squelch: a resonance that slides down in pitch under a fast-rising, slowly falling envelope,
// excited by noise; written from start on, wrapping round the end of x.
void Squelch(std::vector<double>& x, int start, double seconds, double f0, double f1, Noise& noise) {
    const int n = static_cast<int>(seconds * kRate);
    double y1 = 0, y2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double f = f0 * std::pow(f1 / f0, t);
        const double r = 0.995;
        const double w = 2 * kPi * f / kRate;
        const double y = 2 * r * std::cos(w) * y1 - r * r * y2 + noise() * (1 - r);
        y2 = y1;
        y1 = y;
        // Rises over the first sixth, then falls to silence at the grain's end.
        const double env = std::sin(kPi * std::min(1.0, t * 6)) * std::exp(-4.0 * t) * (1.0 - t);
        x[(start + i) % x.size()] += y * env * 40.0;
    }
}

std::vector<double> Squish() {
    const int n = kRate * 3 / 2;
    std::vector<double> x(n, 0.0);
    Noise noise{12345};
    const struct {
        double at, len, f0, f1;
    } grains[] = {{0.00, 0.30, 900, 260},  {0.24, 0.22, 1300, 420}, {0.52, 0.35, 700, 200},
                  {0.83, 0.25, 1100, 330}, {1.10, 0.30, 820, 240},  {1.33, 0.28, 1250, 380}};
    for (const auto& g : grains) Squelch(x, static_cast<int>(g.at * kRate), g.len, g.f0, g.f1, noise);
    return x;
}

// The knife: noise through a band-pass round 3 kHz, scraping twice per loop. The filter runs over the
// loop twice and keeps the second pass, so its state at the end meets its start.
std::vector<double> Slice() {
    const int n = kRate * 6 / 10;
    std::vector<double> noise(n), x(n);
    Noise gen{777};
    for (double& v : noise) v = gen();
    const double f = 3000.0, q = 1.2, w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q);
    const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const double in = noise[i];
            const double y = (b0 * in + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = y;
            const double t = static_cast<double>(i) / n;
            const double stroke = std::sin(2 * kPi * t);  // two strokes per loop
            x[i] = y * (0.35 + 0.65 * stroke * stroke);
        }
    return x;
}

// ---- one-shots ------------------------------------------------------------------------------

std::vector<double> Click() {
    std::vector<double> x(static_cast<size_t>(0.07 * kRate));
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 900.0 + 700.0 * std::exp(-t / 0.01);
        phase += 2 * kPi * f / kRate;
        x[i] = (std::sin(phase) + 0.25 * std::sin(2 * phase)) * std::exp(-t / 0.014);
    }
    FadeEdges(x, 0.001, 0.01);
    return x;
}

std::vector<double> Deform() {
    std::vector<double> x(static_cast<size_t>(0.5 * kRate), 0.0);
    Noise noise{4242};
    Squelch(x, 0, 0.42, 650, 170, noise);
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (230.0 * std::exp(-t * 3.0) + 90.0) / kRate;
        const double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.09);
        x[i] += 0.6 * std::sin(phase) * env;
    }
    FadeEdges(x, 0.002, 0.03);
    return x;
}

// A struck bell-like note: a few partials decaying at their own rates.
void Bell(std::vector<double>& x, double at, double hz, double seconds, double level, double decay) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n && start + i < x.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (seconds - t) / 0.03);
        const double s = std::sin(2 * kPi * hz * t) * std::exp(-t / decay) +
                         0.35 * std::sin(2 * kPi * 2 * hz * t) * std::exp(-t / (decay * 0.5)) +
                         0.12 * std::sin(2 * kPi * 3.01 * hz * t) * std::exp(-t / (decay * 0.3));
        x[start + i] += level * attack * release * s;
    }
}

std::vector<double> Victory() {
    std::vector<double> x(static_cast<size_t>(1.7 * kRate), 0.0);
    const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k)
        Bell(x, 0.11 * k, Midi(notes[k]), k == 3 ? 1.35 : 0.5, 1.0, k == 3 ? 0.45 : 0.2);
    for (double note : {72.0, 76.0, 79.0}) Bell(x, 0.33, Midi(note), 1.37, 0.35, 0.5);
    FadeEdges(x, 0.001, 0.05);
    return x;
}

// A soft, muted tone: harmonics falling off with order, with a slow vibrato and a pitch droop.
void Muted(std::vector<double>& x, double at, double hz, double seconds, double droop, double level) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t n = static_cast<size_t>(seconds * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < x.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double bend = std::pow(2.0, -droop * (t / seconds) * (t / seconds) / 12.0);
        const double vibrato = 1.0 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
        phase += 2 * kPi * hz * bend * vibrato / kRate;
        double s = 0;
        for (int h = 1; h <= 6; ++h) s += std::sin(h * phase) / (h * h);
        const double env = std::min(1.0, t / 0.025) * std::min(1.0, (seconds - t) / 0.08);
        x[start + i] += level * env * s;
    }
}

std::vector<double> Fail() {
    std::vector<double> x(static_cast<size_t>(1.9 * kRate), 0.0);
    const double notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    for (int k = 0; k < 3; ++k) Muted(x, 0.3 * k, Midi(notes[k]), 0.3, 0.0, 1.0);
    Muted(x, 0.9, Midi(notes[3]), 0.95, 1.0, 1.0);
    FadeEdges(x, 0.001, 0.05);
    return x;
}

std::vector<double> Accuracy() {
    std::vector<double> x(static_cast<size_t>(1.1 * kRate), 0.0);
    const double notes[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
    for (int k = 0; k < 6; ++k)
        Bell(x, 0.055 * k, Midi(notes[k]), k == 5 ? 0.8 : 0.3, k == 5 ? 0.9 : 0.6, 0.15);
    FadeEdges(x, 0.001, 0.05);
    return x;
}

// A soft plop: a sine falling from f0 + f1 toward f1 (the f0 part at `fall` per second) under a short
// attack and an exponential decay, from `at` for `seconds` (to the end of x when 0), added to x.
void Plop(std::vector<double>& x, double at, double seconds, double f0, double fall, double f1, double level,
          double attack, double decay) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t end = seconds > 0 ? start + static_cast<size_t>(seconds * kRate) : x.size();
    double phase = 0;
    for (size_t i = start, k = 0; i < end && i < x.size(); ++i, ++k) {
        const double t = static_cast<double>(k) / kRate;
        phase += 2 * kPi * (f0 * std::exp(-t * fall) + f1) / kRate;
        x[i] += level * std::sin(phase) * std::min(1.0, t / attack) * std::exp(-t / decay);
    }
}

// ---- the shop's answers ---------------------------------------------------------------------

// Coins dropped on a counter: two bright metallic clinks, then a short shimmer.
std::vector<double> Coins() {
    std::vector<double> x(static_cast<size_t>(0.7 * kRate), 0.0);
    Noise noise{31337};
    // A coin's partials are inharmonic; each clink rings briefly.
    auto clink = [&](double at, double hz, double level) {
        const size_t start = static_cast<size_t>(at * kRate);
        const double ratios[] = {1.0, 2.32, 3.87, 5.41};
        for (size_t i = 0; start + i < x.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            if (t > 0.45) break;
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += std::sin(2 * kPi * hz * ratios[k] * t + k) * std::exp(-t / (0.12 / (1 + k))) / (1 + k);
            s += 0.3 * noise() * std::exp(-t / 0.003);  // the strike
            x[start + i] += level * std::min(1.0, t / 0.0008) * std::min(1.0, (0.45 - t) / 0.08) * s;
        }
    };
    clink(0.00, 2093.0, 1.0);   // C7
    clink(0.085, 2637.0, 0.9);  // E7
    clink(0.16, 3136.0, 0.6);   // G7
    FadeEdges(x, 0.001, 0.08);
    return x;
}

// A purchase: a low soft thump and a bright rising two-note chime over it.
std::vector<double> Purchase() {
    std::vector<double> x(static_cast<size_t>(0.9 * kRate), 0.0);
    Plop(x, 0.0, 0.18, 120.0, 12.0, 70.0, 0.7, 0.003, 0.05);
    Bell(x, 0.02, Midi(79), 0.5, 0.7, 0.18);  // G5
    Bell(x, 0.14, Midi(84), 0.74, 0.8, 0.3);  // C6
    Bell(x, 0.14, Midi(88), 0.74, 0.3, 0.3);  // E6 above it
    FadeEdges(x, 0.001, 0.06);
    return x;
}

// A grumble: a low voiced "hmph" (a buzz through two vowel resonances) that falls and closes.
std::vector<double> Grumble() {
    const size_t n = static_cast<size_t>(0.75 * kRate);
    std::vector<double> x(n, 0.0);
    // Two resonators (formants of a closed "uh"-like vowel) fed by a glottal-like pulse train.
    struct Reso {
        double y1 = 0, y2 = 0;
        double Step(double in, double hz, double bw) {
            const double r = std::exp(-kPi * bw / kRate), w = 2 * kPi * hz / kRate;
            const double y = in * (1 - r) + 2 * r * std::cos(w) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    } f1, f2;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two syllables: "hm-" then a longer, lower "-ph" that droops.
        const double pitch = t < 0.28 ? 150.0 - 20.0 * t : 135.0 * std::pow(0.6, (t - 0.28) / 0.47);
        phase += pitch / kRate;
        const double pulse = phase - std::floor(phase) < 0.08 ? 1.0 : 0.0;
        const double src = pulse - 0.08;
        const double open = t < 0.28 ? 1.0 : 1.0 - 0.5 * (t - 0.28) / 0.47;  // the mouth closes
        const double s = f1.Step(src, 450.0 * open + 250.0, 90.0) + 0.6 * f2.Step(src, 1100.0 * open + 300.0, 140.0);
        // "hm-": up and down to silence; "-ph": in at once, then closing to silence at the end.
        const double env = t < 0.28 ? std::pow(std::sin(kPi * t / 0.28), 0.7)
                                    : std::min(1.0, (t - 0.28) / 0.03) * std::pow(1.0 - (t - 0.28) / 0.47, 1.5);
        x[i] = s * env;
    }
    FadeEdges(x, 0.01, 0.06);
    return x;
}

// A soft knock: two short, damped wooden taps.
std::vector<double> Knock() {
    std::vector<double> x(static_cast<size_t>(0.32 * kRate), 0.0);
    Noise noise{2024};
    for (double at : {0.0, 0.13}) {
        const size_t start = static_cast<size_t>(at * kRate);
        double y1 = 0, y2 = 0;
        for (size_t i = 0; start + i < x.size() && i < static_cast<size_t>(0.12 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A wooden body: a resonance round 420 Hz struck by a click of noise, and a low thud.
            const double r = 0.9985, w = 2 * kPi * 420.0 / kRate;
            const double strike = noise() * std::exp(-t / 0.0015);
            const double y = 2 * r * std::cos(w) * y1 - r * r * y2 + strike * 0.08;
            y2 = y1;
            y1 = y;
            const double thud = 0.5 * std::sin(2 * kPi * 160.0 * t) * std::exp(-t / 0.02);
            x[start + i] += (y * std::exp(-t / 0.03) + thud) * (at == 0.0 ? 1.0 : 0.8);
        }
    }
    FadeEdges(x, 0.0005, 0.03);
    return x;
}

// The cut: a blade drawn through putty. A soft, low-passed slide whose band falls as the blade goes
// deeper, a wet squelch as the lump parts, and a small thud when the blade meets the table.
std::vector<double> Cut() {
    const size_t n = static_cast<size_t>(0.55 * kRate);
    std::vector<double> x(n, 0.0);
    Noise noise{9090};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (t > 0.34) break;
        const double f = 1800.0 * std::pow(0.3, t / 0.34);  // 1.8 kHz down to about 550 Hz
        const double q = 2.0, w = 2 * kPi * f / kRate, alpha = std::sin(w) / (2 * q);
        const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
        const double in = noise();
        const double y = (b0 * in + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = in, y2 = y1, y1 = y;
        lp += 0.25 * (y - lp);  // takes the edge off what is left above the band
        const double env = std::sin(kPi * std::min(1.0, t / 0.34)) * (0.6 + 0.4 * std::sin(2 * kPi * 9.0 * t));
        x[i] += 30.0 * lp * env;
    }
    Squelch(x, static_cast<int>(0.2 * kRate), 0.3, 700, 190, noise);
    Plop(x, 0.3, 0.0, 110.0, 20.0, 60.0, 0.35, 0.002, 0.04);
    FadeEdges(x, 0.004, 0.05);
    return x;
}

// A machine tapped too early: two soft, low, muted notes, the second lower ("uh-uh").
std::vector<double> NotYet() {
    std::vector<double> x(static_cast<size_t>(0.42 * kRate), 0.0);
    Muted(x, 0.0, Midi(64), 0.14, 0.0, 1.0);   // E4
    Muted(x, 0.17, Midi(60), 0.22, 0.5, 1.0);  // C4, drooping
    FadeEdges(x, 0.002, 0.04);
    return x;
}

// One short squelch of silicone pushed into a dent, quick enough to repeat under a rubbing finger.
std::vector<double> FillSquish() {
    std::vector<double> x(static_cast<size_t>(0.2 * kRate), 0.0);
    Noise noise{4242};
    Squelch(x, 0, 0.17, 1150, 380, noise);
    FadeEdges(x, 0.002, 0.03);
    return x;
}

// A dent filled: a soft, round plop (a falling sine) under two bright bell notes a fifth apart.
std::vector<double> PlaceFilled() {
    std::vector<double> x(static_cast<size_t>(0.75 * kRate), 0.0);
    Plop(x, 0.0, 0.12, 320.0, 18.0, 140.0, 0.6, 0.002, 0.035);
    Bell(x, 0.06, Midi(76), 0.5, 0.45, 0.18);  // E5
    Bell(x, 0.15, Midi(83), 0.55, 0.4, 0.22);  // B5
    FadeEdges(x, 0.001, 0.08);
    return x;
}

// ---- music ----------------------------------------------------------------------------------

// A stereo track whose every note wraps round the loop's end, so the loop has no seam.
struct Track {
    std::vector<double> l, r;
    explicit Track(double seconds) : l(static_cast<size_t>(seconds * kRate)), r(l.size()) {}
    size_t size() const { return l.size(); }
    void Add(size_t i, double v, double pan) {  // pan -1 left .. 1 right, equal power
        const double a = (pan + 1) * kPi / 4;
        l[i % size()] += v * std::cos(a);
        r[i % size()] += v * std::sin(a);
    }
};

enum class Voice { Pad, Bass, Pluck, Lead, Kick, Shaker };

void Note(Track& tr, Voice voice, double at, double midi, double seconds, double level, double pan,
          Noise& noise) {
    const double hz = Midi(midi);
    const size_t start = static_cast<size_t>(at * kRate);
    double release = 0.05, tail = 0.0;
    switch (voice) {
        case Voice::Pad:
            release = 0.6, tail = 0.6;
            break;
        case Voice::Bass:
            release = 0.08, tail = 0.08;
            break;
        case Voice::Pluck:
            release = 0.3, tail = 0.3;
            break;
        case Voice::Lead:
            release = 0.25, tail = 0.25;
            break;
        default:
            break;
    }
    const size_t n = static_cast<size_t>((seconds + tail) * kRate);
    double hp = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double off = std::clamp(1.0 - (t - seconds) / release, 0.0, 1.0);
        double s = 0;
        switch (voice) {
            case Voice::Pad: {
                const double env = std::min(1.0, t / 0.35) * off;
                s = env * (std::sin(2 * kPi * hz * 0.998 * t) + std::sin(2 * kPi * hz * 1.002 * t + 1.0) +
                           0.25 * std::sin(2 * kPi * 2 * hz * t));
                break;
            }
            case Voice::Bass: {
                const double env = std::min(1.0, t / 0.01) * (0.6 + 0.4 * std::exp(-t / 0.2)) * off;
                s = env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 2 * hz * t));
                break;
            }
            case Voice::Pluck: {
                const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.18) * off;
                s = env *
                    (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(2 * kPi * 4 * hz * t) * std::exp(-t / 0.03));
                break;
            }
            case Voice::Lead: {
                const double vib = 0.004 * std::sin(2 * kPi * 5.0 * t) * std::min(1.0, t / 0.25);
                const double env = std::min(1.0, t / 0.015) * (0.7 + 0.3 * std::exp(-t / 0.15)) * off;
                const double ph = 2 * kPi * hz * t * (1 + vib);
                s = env * (std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph));
                break;
            }
            case Voice::Kick: {
                if (t > 0.2) continue;
                const double f = 50.0 + 70.0 * std::exp(-t / 0.03);
                const double env =
                    std::min(1.0, t / 0.002) * std::exp(-t / 0.07) * std::min(1.0, (0.2 - t) / 0.02);
                s = env * std::sin(2 * kPi * f * t);
                break;
            }
            case Voice::Shaker: {
                if (t > 0.08) continue;
                const double w = noise();
                hp = 0.6 * (hp + w - lp);  // crude high-pass of white noise
                lp = w;
                const double env =
                    std::min(1.0, t / 0.005) * std::exp(-t / 0.02) * std::min(1.0, (0.08 - t) / 0.01);
                s = env * hp;
                break;
            }
        }
        tr.Add(start + i, level * s, pan);
    }
}

struct Song {
    double bpm;
    std::vector<std::vector<int>> chords;     // one chord per bar, MIDI notes, root first
    std::vector<std::vector<double>> melody;  // per bar: pairs of (beat, MIDI note), note 0 = rest
    bool drums;
    std::vector<size_t> restBars;  // bars in which the drums rest
};

std::vector<float> Render(const Song& song, uint32_t seed) {
    const double beat = 60.0 / song.bpm;
    const size_t bars = song.chords.size();
    Track tr(bars * 4 * beat);
    Noise noise{seed};
    for (size_t b = 0; b < bars; ++b) {
        const double t0 = b * 4 * beat;
        const auto& chord = song.chords[b];
        // Pad: the chord held over the bar, a touch wide.
        for (size_t k = 0; k < chord.size(); ++k)
            Note(tr, Voice::Pad, t0, chord[k], 4 * beat, 0.05, k % 2 ? 0.35 : -0.35, noise);
        // Bass: the root on beats 1 and 3, with a fifth as pickup in every second bar.
        Note(tr, Voice::Bass, t0, chord[0] - 24, 1.8 * beat, 0.22, 0.0, noise);
        Note(tr, Voice::Bass, t0 + 2 * beat, chord[0] - 24, 1.3 * beat, 0.18, 0.0, noise);
        if (b % 2) Note(tr, Voice::Bass, t0 + 3.5 * beat, chord[0] - 17, 0.4 * beat, 0.14, 0.0, noise);
        // Pluck: eighth-note arpeggio from the fifth bar on; up in even bars, up and down in odd ones.
        if (b >= 4) {
            static const int up[] = {0, 1, 2, 3, 0, 1, 2, 3}, updown[] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int e = 0; e < 8; ++e) {
                const int idx = (b % 2 ? updown : up)[e];
                const int note = idx < static_cast<int>(chord.size()) ? chord[idx] + 12 : chord[0] + 24;
                Note(tr, Voice::Pluck, t0 + e * 0.5 * beat, note, 0.4 * beat, 0.07, e % 2 ? 0.45 : -0.2,
                     noise);
            }
        }
        // Lead: the melody of the bar.
        if (b < song.melody.size()) {
            const auto& m = song.melody[b];
            for (size_t k = 0; k + 1 < m.size(); k += 2) {
                if (m[k + 1] <= 0) continue;
                const double next = k + 2 < m.size() ? m[k + 2] : 4.0;
                Note(tr, Voice::Lead, t0 + m[k] * beat, m[k + 1], (next - m[k]) * beat * 0.9, 0.09, 0.1,
                     noise);
            }
        }
        const bool rest = std::find(song.restBars.begin(), song.restBars.end(), b) != song.restBars.end();
        if (song.drums && b >= 2 && !rest) {
            for (int q = 0; q < 4; q += 2) Note(tr, Voice::Kick, t0 + q * beat, 0, 0.2, 0.3, 0.0, noise);
            for (int e = 0; e < 8; ++e)
                Note(tr, Voice::Shaker, t0 + e * 0.5 * beat, 0, 0.08, e % 2 ? 0.05 : 0.03, 0.3, noise);
        }
    }
    // Levelled like the one-shots, but round the loop: the limiter runs over it twice and keeps the
    // second pass, so its gain at the end meets its start.
    double m = 0;
    for (size_t i = 0; i < tr.size(); ++i) m = std::max({m, std::fabs(tr.l[i]), std::fabs(tr.r[i])});
    {
        const double threshold = 0.6 * m, release = std::exp(-1.0 / (0.08 * kRate));
        const size_t n = tr.size(), ahead = static_cast<size_t>(0.002 * kRate);
        auto need = [&](size_t i) {
            const double v = std::max(std::fabs(tr.l[i % n]), std::fabs(tr.r[i % n]));
            return std::min(1.0, threshold / std::max(1e-12, v));
        };
        std::vector<double> gains(n);
        double g = 1.0;
        for (size_t pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                double target = 1.0;
                for (size_t k = i; k < i + ahead; ++k) target = std::min(target, need(k));
                g = target < g ? g + (target - g) * 0.5 : target + (g - target) * release;
                g = std::min(g, need(i));
                gains[i] = g;
            }
        m = 0;
        for (size_t i = 0; i < n; ++i) {
            tr.l[i] *= gains[i], tr.r[i] *= gains[i];
            m = std::max({m, std::fabs(tr.l[i]), std::fabs(tr.r[i])});
        }
    }
    const double gain = m > 0 ? 0.4 / m : 0.0;
    std::vector<float> out(tr.size() * 2);
    for (size_t i = 0; i < tr.size(); ++i) {
        out[2 * i] = static_cast<float>(tr.l[i] * gain);
        out[2 * i + 1] = static_cast<float>(tr.r[i] * gain);
    }
    return out;
}

Song GameSong() {
    // A: C - Am - F - G four times, the melody entering in the ninth bar and answered in the 13th.
    // B: F - G - Em - Am - Dm - G - C - C with a melody of its own, then A once more with the drums
    // resting for two bars: 32 bars, 80 s before it repeats.
    const std::vector<int> C{60, 64, 67, 72}, Am{57, 60, 64, 69}, F{53, 57, 60, 65}, G{55, 59, 62, 67},
        Em{52, 55, 59, 64}, Dm{50, 53, 57, 62};
    Song s{96, {}, {}, true, {}};
    for (int r = 0; r < 4; ++r) s.chords.insert(s.chords.end(), {C, Am, F, G});
    s.chords.insert(s.chords.end(), {F, G, Em, Am, Dm, G, C, C});
    for (int r = 0; r < 2; ++r) s.chords.insert(s.chords.end(), {C, Am, F, G});
    s.melody.resize(32);
    s.melody[8] = {0, 76, 1, 79, 2, 81, 3, 79};
    s.melody[9] = {0, 76, 1.5, 72, 2, 74, 3, 0};
    s.melody[10] = {0, 72, 1, 74, 2, 77, 3, 76};
    s.melody[11] = {0, 74, 2, 71, 3, 0};
    s.melody[12] = {0, 79, 1, 76, 2, 79, 3, 84};
    s.melody[13] = {0, 81, 1.5, 76, 2, 72, 3, 0};
    s.melody[14] = {0, 77, 1, 76, 2, 74, 3, 72};
    s.melody[15] = {0, 74, 1, 71, 2, 67, 3, 0};
    s.melody[16] = {0, 72, 2, 77, 3, 76};
    s.melody[17] = {0, 74, 2, 71, 3, 0};
    s.melody[18] = {0, 71, 1, 72, 2, 74, 3, 76};
    s.melody[19] = {0, 72, 3, 0};
    s.melody[20] = {0, 74, 1, 77, 2, 81, 3, 79};
    s.melody[21] = {0, 77, 1, 74, 2, 71, 3, 74};
    s.melody[22] = {0, 72, 2, 76, 3, 79};
    s.melody[23] = {0, 84, 3, 0};
    s.melody[28] = {0, 79, 1, 76, 2, 79, 3, 84};
    s.melody[29] = {0, 81, 1.5, 76, 2, 72, 3, 0};
    s.melody[30] = {0, 77, 1, 76, 2, 74, 3, 72};
    s.melody[31] = {0, 74, 1, 71, 2, 67, 3, 0};
    s.restBars = {24, 25};
    return s;
}

Song MenuSong() {
    // F - C - Dm - Bb, slower, without drums.
    const std::vector<int> F{53, 57, 60, 65}, C{52, 55, 60, 64}, Dm{50, 53, 57, 62}, Bb{58, 62, 65, 70};
    Song s{84, {}, {}, false, {}};
    for (int r = 0; r < 4; ++r) s.chords.insert(s.chords.end(), {F, C, Dm, Bb});
    s.melody.resize(16);
    s.melody[4] = {0, 72, 2, 69, 3, 0};
    s.melody[5] = {0, 67, 2, 72, 3, 0};
    s.melody[6] = {0, 69, 1, 65, 2, 62, 3, 0};
    s.melody[7] = {0, 70, 2, 74, 3, 0};
    s.melody[12] = {0, 77, 2, 76, 3, 72};
    s.melody[13] = {0, 72, 2, 67, 3, 0};
    s.melody[14] = {0, 74, 1, 72, 2, 69, 3, 0};
    s.melody[15] = {0, 70, 2, 65, 3, 0};
    return s;
}

bool Write(const std::filesystem::path& file, const char* name, std::vector<int16_t> pcm) {
    const eng::AudioClip clip(name, kRate, 1, std::move(pcm));
    if (!clip.SaveWav(file.string())) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

bool WriteMusic(const std::filesystem::path& file, const Song& song, uint32_t seed) {
    if (!tools::WriteOgg(file.string(), Render(song, seed), 2, kRate, 0.4f)) {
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
    // Levels: the effects sit well above the music (one-shots evened out by a limiter, then normalised
    // high); the loops that run together stay lower. What still adds up past full scale at a busy
    // moment is caught by the output limiter.
    const bool ok = Write(out / "MachineHum.wav", "MachineHum", ToPcm(Hum(), 0.35)) &&
                    Write(out / "SiliconeSquish.wav", "SiliconeSquish", ToPcm(Squish(), 0.7)) &&
                    Write(out / "ButtonClick.wav", "ButtonClick", ToPcm(Limit(Click(), 0.5), 0.65)) &&
                    Write(out / "Deformation.wav", "Deformation", ToPcm(Saturate(Deform(), 3), 0.75)) &&
                    Write(out / "VictoryJingle.wav", "VictoryJingle", ToPcm(Limit(Victory(), 0.6), 0.8)) &&
                    Write(out / "FailJingle.wav", "FailJingle", ToPcm(Fail(), 0.35)) &&
                    Write(out / "AccuracyJingle.wav", "AccuracyJingle", ToPcm(Limit(Accuracy(), 0.6), 0.75)) &&
                    Write(out / "SliceSound.wav", "SliceSound", ToPcm(Slice(), 0.45)) &&
                    Write(out / "CoinJingle.wav", "CoinJingle", ToPcm(Limit(Coins(), 0.15), 0.75)) &&
                    Write(out / "Purchase.wav", "Purchase", ToPcm(Saturate(Purchase(), 2), 0.65)) &&
                    Write(out / "CustomerGrumble.wav", "CustomerGrumble", ToPcm(Saturate(Grumble(), 3), 0.7)) &&
                    Write(out / "CustomerKnock.wav", "CustomerKnock", ToPcm(Saturate(Knock(), 2), 0.7)) &&
                    Write(out / "NotYet.wav", "NotYet", ToPcm(NotYet(), 0.5)) &&
                    Write(out / "FillSquish.wav", "FillSquish", ToPcm(FillSquish(), 0.6)) &&
                    Write(out / "PlaceFilled.wav", "PlaceFilled", ToPcm(Limit(PlaceFilled(), 0.6), 0.75)) &&
                    Write(out / "SiliconeCut.wav", "SiliconeCut", ToPcm(Mellow(Saturate(Limit(Cut(), 0.3), 2.5), 3500), 0.8)) &&
                    WriteMusic(out / "GameBG.ogg", GameSong(), 99) &&
                    WriteMusic(out / "MainMenuBG.ogg", MenuSong(), 98);
    return ok ? 0 : 1;
}
