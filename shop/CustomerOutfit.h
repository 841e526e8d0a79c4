// What one customer wears: indices into its CustomerLook's lists (a head by hair style, with or
// without glasses; sleeves; legs; and one colour of each palette).
#pragma once

#include <cstdint>

namespace silicone {

struct CustomerOutfit {
    template <class B>
    static void Reflect(B& t) {
        t.Field("hairStyle", &CustomerOutfit::hairStyle);
        t.Field("glasses", &CustomerOutfit::glasses);
        t.Field("arms", &CustomerOutfit::arms);
        t.Field("legs", &CustomerOutfit::legs);
        t.Field("skin", &CustomerOutfit::skin);
        t.Field("hairColor", &CustomerOutfit::hairColor);
        t.Field("top", &CustomerOutfit::top);
        t.Field("bottom", &CustomerOutfit::bottom);
        t.Field("shoes", &CustomerOutfit::shoes);
        t.Field("accent", &CustomerOutfit::accent);
    }

    int32_t hairStyle = 0;
    bool glasses = false;
    int32_t arms = 0;
    int32_t legs = 0;
    int32_t skin = 0;
    int32_t hairColor = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t shoes = 0;
    int32_t accent = 0;
};

}  // namespace silicone
