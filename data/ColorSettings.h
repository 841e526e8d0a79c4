// A cube colour on offer in a stage, how many cubes of it, and whether it belongs to the mix.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace silicone {

class ColorSettings {
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr int32_t kMinAmount = 0;
    static constexpr int32_t kMaxAmount = 9;

    ColorSettings() = default;
    ColorSettings(eng::Color color, int32_t amount, bool isGoodColor)
        : _color(color), _amount(amount), _isGoodColor(isGoodColor) {}

    eng::Color Color() const { return _color; }
    int32_t Amount() const { return _amount; }
    bool IsGoodColor() const { return _isGoodColor; }

private:
    eng::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t _amount = 0;
    bool _isGoodColor = false;
};

template <class B>
void ColorSettings::Reflect(B& t) {
    t.Field("_color", &ColorSettings::_color);
    t.Field("_amount", &ColorSettings::_amount).Range(0, 9);
    t.Field("_isGoodColor", &ColorSettings::_isGoodColor);
}

}  // namespace silicone
