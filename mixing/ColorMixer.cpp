/*
 * Blends cube colours into a silicone colour by the rule in _mixType, scores the blend against a
 * target and decides whether it is close enough. Setup comes first, since it sets the target and
 * tolerance that AddColor judges by. The FullAvg rule works from the list _colors, whose entry 0
 * must be the white base, while the other rules use the two colours passed in. Hue rating and the
 * weighted draw stand apart and leave the mix untouched.
 */
#include "mixing/ColorMixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/SiliconeDirector.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(ColorMixer)

namespace {

const eng::Color kWhite = eng::Color::white();
const eng::Color kBlack = eng::Color::black();

// Linear step from x to a: s = 0 keeps x and s = 1 gives a, so with the default _colorBlend of 1
// the ByColor rule returns the cube's colour.
float Blend(float x, float a, float s) {
    return x + (a - x) * s;
}

float RootMeanFrom255(float x, float a) {
    const float dx = 255.0f - x;
    const float da = 255.0f - a;
    return 255.0f - std::sqrt((dx * dx + da * da) * 0.5f);
}

}  // namespace

void ColorMixer::Setup(eng::Color targetColor) {
    InitManager();
    _targetColor = targetColor;
    _isCorrectColor = false;
    _currentColor = kWhite;
    _colors.clear();
    _colors.push_back(kWhite);
    // Read afresh here, so a value from SetErrorPercent lasts only until the next Setup.
    _errorPercent = SiliconeDirector::ColorErrorRate();
}

void ColorMixer::SetErrorPercent(float value) {
    _errorPercent = value;
}

void ColorMixer::ResetCurrentColor() {
    _currentColor = kWhite;
    _isCorrectColor = false;
    _colors.clear();
    _colors.push_back(kWhite);
}

eng::Color ColorMixer::AddColor(eng::Color siliconeCurrentColor, eng::Color color) {
    switch (_mixType) {
        case MixType::ByColor:
            _currentColor = MixColors1(siliconeCurrentColor, color);
            break;
        case MixType::ByChanel:
            _currentColor = MixColors2(siliconeCurrentColor, color);
            break;
        case MixType::ByColorAndMainChanel:
            _currentColor = MixColors3(siliconeCurrentColor, color);
            break;
        case MixType::FullAvg:
            // Pushed before mixing because MixColors4 reads only the list and would miss this
            // cube. Besides this rule, only ByFerrenAlgorithm lengthens the list.
            _colors.push_back(color);
            _currentColor = MixColors4(siliconeCurrentColor, color);
            break;
        case MixType::ByFerrenAlgorithm:
            _colors.push_back(color);
            _currentColor = MixColors5(siliconeCurrentColor, color);
            break;
    }
    _resultPercent = CheckColor();
    _isCorrectColor = _resultPercent >= 1.0f - _errorPercent && _resultPercent <= 1.0f + _errorPercent;
    if (_debugLogging && !_isTest) DebugResult(_resultPercent);
    // Fresh white silicone takes the cube's own colour; the score above stays the rule's.
    if (siliconeCurrentColor == kWhite) {
        // Set after scoring, so CheckColor() called later may differ from _resultPercent. With
        // FullAvg and _whitePower 0.33, a red cube on white is scored as (1, 0.25, 0.25) but
        // becomes (1, 0, 0).
        _currentColor = color;
        return color;
    }
    return _currentColor;
}

eng::Color ColorMixer::AddColor(eng::Color siliconeCurrentColor, eng::Color color,
                                std::vector<eng::Color>& history) {
    if (history.empty()) history.push_back(kWhite);
    // Lends the lump's list to the overload above; the mixer's former list sits in history until
    // the copy below overwrites it.
    _colors.swap(history);
    const eng::Color result = AddColor(siliconeCurrentColor, color);
    history = _colors;
    return result;
}

eng::Color ColorMixer::MixColors1(eng::Color x, eng::Color a) const {
    const float s = _colorBlend;
    return {Blend(x.r, a.r, s), Blend(x.g, a.g, s), Blend(x.b, a.b, s), 1.0f};
}

eng::Color ColorMixer::MixColors2(eng::Color x, eng::Color a) const {
    const float s = _colorBlend;
    if (a == kBlack || a == kWhite) return {Blend(x.r, a.r, s), Blend(x.g, a.g, s), Blend(x.b, a.b, s), x.a};
    eng::Color out = x;
    // Only channels at exactly 1 in the cube move: with s = 0.5, red turns (0.4, 0.4, 0.4) into
    // (0.7, 0.4, 0.4).
    if (a.r == 1.0f) out.r = Blend(x.r, 1.0f, s);
    if (a.g == 1.0f) out.g = Blend(x.g, 1.0f, s);
    if (a.b == 1.0f) out.b = Blend(x.b, 1.0f, s);
    return out;
}

eng::Color ColorMixer::MixColors3(eng::Color x, eng::Color a) const {
    const float s = _colorBlend;
    if (a == kBlack || a == kWhite) return {Blend(x.r, a.r, s), Blend(x.g, a.g, s), Blend(x.b, a.b, s), x.a};
    float* channels[3] = {&x.r, &x.g, &x.b};
    const float added[3] = {a.r, a.g, a.b};
    int main = -1;
    for (int i = 0; i < 3 && main < 0; ++i)
        if (added[i] == 1.0f) main = i;
    if (main < 0) return x;
    for (int i = 0; i < 3; ++i) {
        float& c = *channels[i];
        // The first full channel moves by s, the others by half of it: with s = 0.5, red turns
        // (0.4, 0.4, 0.4) into (0.7, 0.3, 0.3).
        c = i == main ? c + (1.0f - c) * s : c + (added[i] - c) * s * 0.5f;
    }
    return x;
}

eng::Color ColorMixer::MixColors4(eng::Color, eng::Color) const {
    const float w = _whitePower;
    // Entry 0 is the white base; it counts with weight w.
    const size_t added = _colors.empty() ? 0 : _colors.size() - 1;
    float sr = 0.0f, sg = 0.0f, sb = 0.0f;
    for (size_t i = 1; i < _colors.size(); ++i) {
        sr += _colors[i].r;
        sg += _colors[i].g;
        sb += _colors[i].b;
    }
    // One red and one blue cube with w = 0.33 give a weight of 2.33: red and blue become 1.33 /
    // 2.33 = 0.57, green 0.33 / 2.33 = 0.14.
    const float weight = w + static_cast<float>(added);
    return {(w + sr) / weight, (w + sg) / weight, (w + sb) / weight, 1.0f};
}

eng::Color ColorMixer::MixColors5(eng::Color x, eng::Color a) {
    return {RootMeanFrom255(x.r, a.r), RootMeanFrom255(x.g, a.g), RootMeanFrom255(x.b, a.b), 1.0f};
}

eng::Color ColorMixer::MixColors6(eng::Color x, eng::Color a) {
    return {RootMeanFrom255(x.r, a.r), RootMeanFrom255(x.g, a.g), RootMeanFrom255(x.b, a.b), 1.0f};
}

float ColorMixer::CheckColor() const {
    return CheckColor(_currentColor, _targetColor);
}

float ColorMixer::CheckColor(eng::Color request, eng::Color owned) {
    const float er = CalculateError(request.r, owned.r);
    const float eg = CalculateError(request.g, owned.g);
    const float eb = CalculateError(request.b, owned.b);
    return 1.0f - (er + eg + eb) / 3.0f;
}

float ColorMixer::CheckColor(eng::Color request, eng::Color color, bool /*isNew*/) {
    float h1, s1, v1, h2, s2, v2;
    RGBToHSV(request, h1, s1, v1);
    RGBToHSV(color, h2, s2, v2);
    float d = std::fabs(h1 - h2) * 360.0f;
    // Hue is a circle: 0.95 and 0.05 are 324 degrees apart one way but 36 the other, which rates
    // 90.
    d = std::min(d, 360.0f - d);
    const float rate = 100.0f - d * 100.0f / 360.0f;
    if (rate < 90.0f) return rate;
    return rate - std::sqrt(std::fabs(v1 - v2) * std::fabs(s1 - s2));
}

float ColorMixer::CalculateError(float current, float target) {
    if (current < target) return (target - current) / target;
    // Both 0: no error rather than 0 / 0.
    if (current == 0.0f && target == 0.0f) return 0.0f;
    // A positive value over a target of 0 divides to infinity, which min brings down to 1, as it
    // does an overshoot beyond twice the target.
    return std::min((current - target) / target, 1.0f);
}

void ColorMixer::RGBToHSV(eng::Color color, float& H, float& S, float& V) {
    float offset, c1, c2;
    if (color.b > color.g && color.b > color.r) {
        V = color.b, offset = 4.0f, c1 = color.r, c2 = color.g;
    } else if (color.g > color.r) {
        V = color.g, offset = 2.0f, c1 = color.b, c2 = color.r;
    } else {
        V = color.r, offset = 0.0f, c1 = color.g, c2 = color.b;
    }
    if (V == 0.0f) {
        H = 0.0f;
        S = 0.0f;
        return;
    }
    const float delta = V - std::min(c1, c2);
    if (delta != 0.0f) {
        S = delta / V;
        H = offset + (c1 - c2) / delta;
    } else {
        S = 0.0f;
        // Grey: c1 equals c2 and the red branch was taken, so H is 0.
        H = offset + (c1 - c2);
    }
    H = H / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (H < 0.0f) H += 1.0f;
}

void ColorMixer::DebugResult(float accuracyValue) {
    eng::Log::Info(fmt::format("Result: {0}", std::fabs(accuracyValue)));
}

eng::Color ColorMixer::GetRandomColor() const {
    int total = 0;
    for (const ColorAndChance& entry : colorAndChances) total += entry.chance;
    const int r = eng::Engine::Current().random.Range(0, total);
    return PickByChance(colorAndChances, r);
}

eng::Color ColorMixer::PickByChance(const std::vector<ColorAndChance>& table, int r) {
    int sum = 0;
    for (const ColorAndChance& entry : table) {
        sum += entry.chance;
        // With chances 2 and 3, an r of 0 or 1 picks the first entry and 2 to 4 the second; an
        // entry with chance 0 is passed over.
        if (sum >= r + 1) return entry.color;
    }
    return kWhite;
}

}  // namespace silicone
