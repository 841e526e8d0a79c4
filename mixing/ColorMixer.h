// Mixes cube colours into a silicone colour, scores the mix against a target and rates two colours by hue.
#pragma once

#include <vector>

#include "app/SharedManager.h"
#include "mixing/ColorAndChance.h"
#include "mixing/MixType.h"
#include "platform/math.h"

namespace silicone {

class ColorMixer final : public SharedManager<ColorMixer> {
    ENG_COMPONENT(ColorMixer, SharedManager<ColorMixer>)
public:
    template <class B>
    static void Reflect(B& t);

    eng::Color CurrentColor() const { return _currentColor; }
    eng::Color TargetColor() const { return _targetColor; }
    float ResultPercent() const { return _resultPercent; }
    bool IsCorrectColor() const { return _isCorrectColor; }

    // Registers the mixer if none is, sets the target and the tolerance, and starts from white.
    void Setup(eng::Color targetColor);
    void SetErrorPercent(float value);
    void ResetCurrentColor();
    // Mixes the cube colour into the silicone colour, scores the result, returns the new silicone colour.
    eng::Color AddColor(eng::Color siliconeCurrentColor, eng::Color color);
    // The same, mixing with the history of one lump of silicone (white first, then its cubes), which
    // the call extends; the mixer's own history becomes a copy of it.
    eng::Color AddColor(eng::Color siliconeCurrentColor, eng::Color color, std::vector<eng::Color>& history);

    eng::Color MixColors1(eng::Color currentColor, eng::Color addColor) const;
    eng::Color MixColors2(eng::Color currentColor, eng::Color addColor) const;
    eng::Color MixColors3(eng::Color currentColor, eng::Color addColor) const;
    // Reads the history, not its arguments.
    eng::Color MixColors4(eng::Color currentColor, eng::Color addColor) const;
    static eng::Color MixColors5(eng::Color currentColor, eng::Color addColor);
    static eng::Color MixColors6(eng::Color currentColor, eng::Color addColor);

    // Score of the current colour against the target: 1 means identical.
    float CheckColor() const;
    // The same score with request in the place of the current colour and owned as the target.
    static float CheckColor(eng::Color request, eng::Color owned);
    // Hue match rate from 50 to 100; isNew does not change it.
    static float CheckColor(eng::Color request, eng::Color color, bool isNew);
    static float CalculateError(float current, float target);
    // Hexcone HSV, each from 0 to 1; alpha is ignored.
    static void RGBToHSV(eng::Color color, float& H, float& S, float& V);

    static void DebugResult(float accuracyValue);

    // Weighted pick from colorAndChances with the engine's generator; white for an empty or zero table.
    eng::Color GetRandomColor() const;
    // The pick for a drawn r in 0 .. total - 1.
    static eng::Color PickByChance(const std::vector<ColorAndChance>& table, int r);

    std::vector<ColorAndChance> colorAndChances;

private:
    float _colorBlend = 1.0f;
    MixType _mixType = MixType::ByColor;
    bool _debugLogging = false;
    bool _isTest = false;
    float _whitePower = 0.33f;
    eng::Color _targetColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color _currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _resultPercent = 0.0f;
    float _errorPercent = 0.15f;
    bool _isCorrectColor = false;
    std::vector<eng::Color> _colors;
};

template <class B>
void ColorMixer::Reflect(B& t) {
    t.Field("_colorBlend", &ColorMixer::_colorBlend);
    t.Field("_mixType", &ColorMixer::_mixType);
    t.Field("_debugLogging", &ColorMixer::_debugLogging);
    t.Field("_isTest", &ColorMixer::_isTest);
    t.Field("_whitePower", &ColorMixer::_whitePower);
    t.Field("colorAndChances", &ColorMixer::colorAndChances);
    t.Field("_targetColor", &ColorMixer::_targetColor);
    t.Field("_currentColor", &ColorMixer::_currentColor);
    t.Field("_resultPercent", &ColorMixer::_resultPercent);
    t.Field("_errorPercent", &ColorMixer::_errorPercent);
    t.Field("_isCorrectColor", &ColorMixer::_isCorrectColor);
    t.Field("_colors", &ColorMixer::_colors);
}

}  // namespace silicone
