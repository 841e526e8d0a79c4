// Developer scene: a colour-mixer bench. Colour buttons (AddColor with the colour's index) mix into
// a swatch through the real colour mixer; each mix logs and shows whether the swatch is close
// enough to the target; ResetColor starts again from white.
#pragma once

#include <vector>

#include "mixing/ColorMixer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace silicone {

class ColorMixerTester final : public eng::Component {
    ENG_COMPONENT(ColorMixerTester, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_mixer", &ColorMixerTester::_mixer);
        t.Field("_swatch", &ColorMixerTester::_swatch);
        t.Field("_targetSwatch", &ColorMixerTester::_targetSwatch);
        t.Field("_resultText", &ColorMixerTester::_resultText);
        t.Field("_targetColor", &ColorMixerTester::_targetColor);
        t.Field("_colors", &ColorMixerTester::_colors);
        t.Field("_errorPercent", &ColorMixerTester::_errorPercent).Range(0.0, 1.0);
        t.Field("currentColor", &ColorMixerTester::currentColor_);
        t.Field("mixes", &ColorMixerTester::mixes_);
        t.Method("AddColor", &ColorMixerTester::AddColor);
        t.Method("ResetColor", &ColorMixerTester::ResetColor);
    }

    eng::Ref<ColorMixer> _mixer;
    eng::Ref<eng::Image> _swatch;
    eng::Ref<eng::Image> _targetSwatch;
    eng::Ref<eng::Text> _resultText;
    eng::Color _targetColor = eng::Color::white();
    std::vector<eng::Color> _colors;
    float _errorPercent = 0.15f;

    void Start() override;
    void AddColor(int32_t index);
    void ResetColor();

private:
    eng::Color currentColor_ = eng::Color::white();
    int32_t mixes_ = 0;
};

}  // namespace silicone
