// Finds one of the shop's sounds in a WAV rendered from a play of the shop. The control WAV is the same
// seeded play with that one clip swapped for silence, so the play minus the control is what the sound
// put into the mix. Found: that difference is audible and is the clip, by matched filtering (the best
// normalised cross-correlation of a stretch of the clip with it, at every pitch the sound may take, is
// at least 0.8). Also counts the play's samples at full scale, for the record: the output limiter holds
// the mix at full scale at most, so those are its ceiling, not clips (the game itself reports samples
// that went past full scale, which the calling scripts check).
//   find_shop_sounds SOUND PLAY.wav CONTROL.wav MEDIA_DIR [--above DB]
//     (SOUND: hum, squish, deformation, music, coin, purchase, grumble, knock, cut, notyet; --above: while it is
//     heard, the sound's RMS is at least DB dBFS)
//   find_shop_sounds --loudness PLAY.wav MIN_DB MAX_DB       (the whole play's RMS within the bounds)
//   find_shop_sounds --silence OUT.wav                        (writes the silent stand-in clip)
//   find_shop_sounds --match SOUND PLAY.wav MEDIA_DIR         (matches the clip against the play itself)
// Exit 0 when the sound is found (and loud enough).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

constexpr int kDecimate = 8;  // 48 kHz -> 6 kHz: enough for the hum, squelches and music
constexpr double kTemplateSeconds = 0.12;

std::vector<double> Mono(const eng::AudioClip& c) {
    std::vector<double> m(static_cast<size_t>(c.frames()));
    for (size_t f = 0; f < m.size(); ++f) {
        double s = 0;
        for (int ch = 0; ch < c.channels(); ++ch) s += c.samples()[f * c.channels() + ch];
        m[f] = s / (32767.0 * c.channels());
    }
    return m;
}

// Resampled to `rate` as if played at `pitch`, then averaged down by kDecimate.
std::vector<double> Resample(const std::vector<double>& x, int fromRate, int rate, double pitch) {
    const double step = pitch * fromRate / rate;
    std::vector<double> hi;
    for (double pos = 0; pos + 1 < static_cast<double>(x.size()); pos += step) {
        const size_t i = static_cast<size_t>(pos);
        const double f = pos - i;
        hi.push_back(x[i] * (1 - f) + x[i + 1] * f);
    }
    std::vector<double> out(hi.size() / kDecimate);
    for (size_t i = 0; i < out.size(); ++i) {
        double s = 0;
        for (int k = 0; k < kDecimate; ++k) s += hi[i * kDecimate + k];
        out[i] = s / kDecimate;
    }
    return out;
}

// Best normalised correlation of t anywhere in w, and where (in seconds of w).
std::pair<double, double> BestMatch(const std::vector<double>& w, const std::vector<double>& t, int rate) {
    const size_t n = t.size();
    if (w.size() < n) return {0, 0};
    double tt = 0, tmean = 0;
    for (double v : t) tmean += v;
    tmean /= n;
    std::vector<double> tc(n);
    for (size_t i = 0; i < n; ++i) tt += (tc[i] = t[i] - tmean) * tc[i];
    // Running sums of the window for its energy about its mean.
    double s = 0, ss = 0;
    for (size_t i = 0; i < n; ++i) s += w[i], ss += w[i] * w[i];
    double best = 0, at = 0;
    for (size_t lag = 0;; ++lag) {
        double dot = 0;
        for (size_t i = 0; i < n; ++i) dot += w[lag + i] * tc[i];
        const double var = ss - s * s / n;
        if (var > 1e-12) {
            const double c = dot / std::sqrt(var * tt);
            if (c > best) best = c, at = static_cast<double>(lag) / rate;
        }
        if (lag + n >= w.size()) break;
        s += w[lag + n] - w[lag];
        ss += w[lag + n] * w[lag + n] - w[lag] * w[lag];
    }
    return {best, at};
}

struct Sound {
    const char* key;
    const char* file;
    double minPitch, maxPitch;  // the pitches it may play at
    double pitchStep;
    double stretchSeconds;  // length of the stretch searched for
    double searchSeconds;   // where in the clip the stretch is taken from
};

std::vector<double> LoudestStretch(const std::vector<double>& x, size_t n, size_t limit) {
    size_t at = 0;
    double loudest = -1;
    for (size_t a = 0; a + n <= std::min(limit, x.size()); a += n / 4) {
        double e = 0;
        for (size_t i = 0; i < n; ++i) e += x[a + i] * x[a + i];
        if (e > loudest) loudest = e, at = a;
    }
    return std::vector<double>(x.begin() + at, x.begin() + at + std::min(n, x.size()));
}

bool Load(const char* path, eng::AudioClip& clip) {
    std::string error;
    clip = std::string(path).ends_with(".ogg") ? eng::AudioClip::LoadOgg(path, error)
                                               : eng::AudioClip::LoadWav(path, error);
    if (!clip.IsValid()) std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return clip.IsValid();
}

}  // namespace

size_t FullScaleSamples(const eng::AudioClip& play) {
    size_t n = 0;
    for (int16_t v : play.samples())
        if (v >= 32767 || v <= -32767) ++n;
    return n;
}

int16_t Peak(const eng::AudioClip& play) {
    int16_t peak = 0;
    for (int16_t s : play.samples()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    return peak;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--loudness") {
        eng::AudioClip play;
        if (!Load(argv[2], play)) return 2;
        double sum = 0;
        for (int16_t v : play.samples()) sum += (v / 32767.0) * (v / 32767.0);
        const double db = 10 * std::log10(std::max(1e-12, sum / std::max<size_t>(1, play.samples().size())));
        const bool ok = db >= std::atof(argv[3]) && db <= std::atof(argv[4]);
        std::printf("the mix: %.1f dBFS RMS over %.1f s (bounds %s to %s), peak %.3f, %zu samples at full scale: %s\n",
                    db, play.length(), argv[3], argv[4], Peak(play) / 32767.0, FullScaleSamples(play),
                    ok ? "within" : "OUTSIDE");
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--silence")
        return eng::AudioClip("Silence", 44100, 1, std::vector<int16_t>(4410, 0)).SaveWav(argv[2]) ? 0 : 2;
    const bool matchOnly = argc == 5 && std::string(argv[1]) == "--match";
    if (matchOnly) ++argv;
    double above = -1e9;
    if (argc == 7 && std::string(argv[5]) == "--above") {
        above = std::atof(argv[6]);
        argc = 5;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: find_shop_sounds SOUND PLAY.wav CONTROL.wav MEDIA_DIR [--above DB]\n");
        return 2;
    }
    const Sound sounds[] = {{"hum", "MachineHum.wav", 1.0, 1.0, 1.0, 0.5, 2.0},
                            {"squish", "SiliconeSquish.wav", 0.9, 1.0, 0.002, 0.1, 1.5},
                            {"deformation", "Deformation.wav", 0.9, 1.0, 0.002, 0.1, 0.5},
                            {"music", "GameBG.ogg", 1.0, 1.0, 1.0, 1.0, 12.0},
                            {"coin", "CoinJingle.wav", 0.9, 1.0, 0.002, 0.1, 0.4},
                            {"purchase", "Purchase.wav", 0.9, 1.0, 0.002, 0.1, 0.5},
                            {"grumble", "CustomerGrumble.wav", 0.9, 1.0, 0.002, 0.1, 0.7},
                            {"knock", "CustomerKnock.wav", 0.9, 1.0, 0.002, 0.1, 0.3},
                            {"cut", "SiliconeCut.wav", 0.9, 1.0, 0.002, 0.1, 0.5},
                            {"notyet", "NotYet.wav", 0.9, 1.0, 0.002, 0.1, 0.4},
                            {"fillsquish", "FillSquish.wav", 0.9, 1.0, 0.002, 0.08, 0.2},
                            {"placefilled", "PlaceFilled.wav", 0.9, 1.0, 0.002, 0.1, 0.5}};
    const Sound* sound = nullptr;
    for (const Sound& s : sounds)
        if (std::string(argv[1]) == s.key) sound = &s;
    eng::AudioClip play, control, clip;
    if (!sound || !Load(argv[2], play) || (!matchOnly && !Load(argv[3], control)) ||
        !Load((std::string(argv[matchOnly ? 3 : 4]) + "/" + sound->file).c_str(), clip))
        return 2;
    if (matchOnly)
        control = eng::AudioClip("none", play.sampleRate(), play.channels(),
                                 std::vector<int16_t>(play.samples().size()));
    const size_t fullScale = FullScaleSamples(play);
    const int16_t peak = Peak(play);
    if (control.frames() != play.frames()) {
        std::fprintf(stderr, "the control is %.2f s long, the play %.2f s\n", control.length(),
                     play.length());
        return 2;
    }
    // What the sound put into the mix, and when it was heard (its 10 ms envelope above -60 dB).
    eng::AudioClip diff;
    {
        std::vector<int16_t> d(play.samples().size());
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = static_cast<int16_t>(std::clamp(play.samples()[i] - control.samples()[i], -32767, 32767));
        diff = eng::AudioClip("diff", play.sampleRate(), play.channels(), std::move(d));
    }
    const std::vector<double> dm = Mono(diff);
    double first = -1, last = -1, energy = 0, heardEnergy = 0;
    size_t heardSamples = 0;
    const size_t win = static_cast<size_t>(play.sampleRate() / 100);
    for (size_t a = 0; a + win <= dm.size(); a += win) {
        double e = 0;
        for (size_t i = 0; i < win; ++i) e += dm[a + i] * dm[a + i];
        energy += e;
        if (std::sqrt(e / win) > 1e-3) {
            if (first < 0) first = static_cast<double>(a) / play.sampleRate();
            last = static_cast<double>(a + win) / play.sampleRate();
        }
        // Its level while it is heard: the 10 ms windows above -40 dBFS.
        if (std::sqrt(e / win) > 1e-2) heardEnergy += e, heardSamples += win;
    }
    const double heardDb = 10 * std::log10(std::max(1e-12, heardEnergy / std::max<size_t>(1, heardSamples)));
    const int rate = play.sampleRate() / kDecimate;
    const std::vector<double> w = Resample(dm, play.sampleRate(), play.sampleRate(), 1.0);
    const std::vector<double> mono = Mono(clip);
    double best = 0, at = 0, pitch = 1;
    for (double p = sound->minPitch; p <= sound->maxPitch + 1e-9; p += sound->pitchStep) {
        const std::vector<double> full = Resample(mono, clip.sampleRate(), play.sampleRate(), p);
        const std::vector<double> t = LoudestStretch(full, static_cast<size_t>(sound->stretchSeconds * rate),
                                                     static_cast<size_t>(sound->searchSeconds / p * rate));
        const auto [c, when] = BestMatch(w, t, rate);
        if (c > best) best = c, at = when, pitch = p;
    }
    if (matchOnly) {
        std::printf(
            "%-12s its clip matches the play %.3f at %.2f s (pitch %.3f); play peak %.3f, %zu samples at full "
            "scale\n",
            sound->key, best, at, pitch, peak / 32767.0, fullScale);
        return 0;
    }
    const bool found = first >= 0 && best >= 0.8;
    const bool loudEnough = heardDb >= above;
    std::printf(
        "%-12s %s: heard from %.2f s to %.2f s at %.1f dBFS RMS over the play, %.1f dBFS while heard%s; its "
        "clip matches it %.3f at %.2f s (pitch %.3f); play peak %.3f, %zu samples at full scale\n",
        sound->key, found ? "found" : "NOT FOUND", first, last,
        10 * std::log10(std::max(1e-12, energy / std::max<size_t>(1, dm.size()))), heardDb,
        above > -1e8 ? (loudEnough ? " (loud enough)" : " (TOO QUIET)") : "", best, at, pitch, peak / 32767.0,
        fullScale);
    return found && loudEnough ? 0 : 1;
}
