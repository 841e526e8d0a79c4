// An entry of a weighted colour table.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace silicone {

struct ColorAndChance {
    ColorAndChance() = default;
    ColorAndChance(eng::Color color_, int32_t chance_) : color(color_), chance(chance_) {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &ColorAndChance::color);
        t.Field("chance", &ColorAndChance::chance);
        t.Field("gainVal", &ColorAndChance::gainVal);
    }

    eng::Color color;
    int32_t chance = 0;   // relative weight
    int32_t gainVal = 0;  // added to both ends of the earning range of a customer asking for this colour
};

}  // namespace silicone
