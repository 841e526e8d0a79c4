/*
 * Runs a mixing bench around one referenced mixer. Start paints the target swatch and resets; each
 * AddColor call then hands the bench's current colour back to the mixer, keeps the returned colour
 * for the next mix and reports the score.
 */
#include "mixing/ColorMixerTester.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(ColorMixerTester)

void ColorMixerTester::Start() {
    if (_targetSwatch) _targetSwatch->color = _targetColor;
    ResetColor();
}

void ColorMixerTester::ResetColor() {
    currentColor_ = eng::Color::white();
    mixes_ = 0;
    // Setup sets the mixer's tolerance as well as its target, so the bench's own tolerance has to
    // be written after it or it would be lost.
    if (ColorMixer* m = _mixer.get()) {
        m->Setup(_targetColor);
        m->SetErrorPercent(_errorPercent);
    }
    if (_swatch) _swatch->color = currentColor_;
    if (_resultText) _resultText->SetText("Tap colours to mix");
}

void ColorMixerTester::AddColor(int32_t index) {
    ColorMixer* m = _mixer.get();
    if (!m) {
        eng::Log::Warning("ColorMixerTester: no colour mixer");
        return;
    }
    if (index < 0 || index >= int32_t(_colors.size())) {
        eng::Log::Warning(fmt::format("ColorMixerTester: no colour {0} (the bench has {1})", index, _colors.size()));
        return;
    }
    currentColor_ = m->AddColor(currentColor_, _colors[size_t(index)]);
    ++mixes_;
    if (_swatch) _swatch->color = currentColor_;
    // A result of 1 means identical colours, so a result of 0.9 is reported as an error of about
    // 0.1.
    const float error = std::fabs(1.0f - m->ResultPercent());
    const std::string line = m->IsCorrectColor() ? fmt::format("Result: good color, error: {0}", error)
                                                 : fmt::format("Result: bad color, error: {0}", error);
    eng::Log::Info(line);
    if (_resultText) _resultText->SetText(line);
}

}  // namespace silicone
