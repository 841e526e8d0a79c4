// What a customer of one body style may wear (designer data: heads by hair style, with and without
// glasses; sleeves; legs; palettes of skin, hair and clothes colours) and what it wears: the meshes of
// its joints and one palette material of its own that every joint draws with.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "shop/CustomerOutfit.h"

namespace silicone {

class CustomerLook final : public eng::Component {
    ENG_COMPONENT(CustomerLook, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("heads", &CustomerLook::heads);
        t.Field("headsWithGlasses", &CustomerLook::headsWithGlasses);
        t.Field("arms", &CustomerLook::arms);
        t.Field("legs", &CustomerLook::legs);
        t.Field("skinTones", &CustomerLook::skinTones);
        t.Field("hairColors", &CustomerLook::hairColors);
        t.Field("topColors", &CustomerLook::topColors);
        t.Field("bottomColors", &CustomerLook::bottomColors);
        t.Field("shoeColors", &CustomerLook::shoeColors);
        t.Field("accentColors", &CustomerLook::accentColors);
        t.Field("glassesChance", &CustomerLook::glassesChance);
        t.Field("head", &CustomerLook::head);
        t.Field("armFilters", &CustomerLook::armFilters);
        t.Field("legFilters", &CustomerLook::legFilters);
        t.Field("renderers", &CustomerLook::renderers);
        t.Field("carryPoint", &CustomerLook::carryPoint);
        t.Field("outfit", &CustomerLook::outfit_);
        t.Field("dressed", &CustomerLook::dressed_);
    }

    // Heads by hair style: headsWithGlasses[i] is heads[i] with glasses on.
    std::vector<eng::Ref<eng::Mesh>> heads, headsWithGlasses;
    std::vector<eng::Ref<eng::Mesh>> arms;  // both arms wear the same
    std::vector<eng::Ref<eng::Mesh>> legs;  // both legs wear the same
    std::vector<eng::Color> skinTones, hairColors, topColors, bottomColors, shoeColors, accentColors;
    float glassesChance = 0.25f;
    eng::Ref<eng::MeshFilter> head;
    std::vector<eng::Ref<eng::MeshFilter>> armFilters, legFilters;
    std::vector<eng::Ref<eng::Renderer>> renderers;  // every joint's, drawn with the customer's material
    eng::Ref<eng::GameObject> carryPoint;            // in the hand: where a carried toy sits

    // An outfit unlike the others' as far as the palettes allow: a top colour, and a hair style in a
    // colour, that none of `beside` wears (the customers next to this one) and, after that, as few of
    // `others` as can be. Everything else is drawn freely.
    CustomerOutfit Choose(eng::Random& random, std::span<const CustomerLook* const> beside,
                          std::span<const CustomerLook* const> others) const;
    // Puts the outfit on (indices out of range wear the first entry).
    void Wear(const CustomerOutfit& outfit);

    bool dressed() const { return dressed_; }
    const CustomerOutfit& outfit() const { return outfit_; }
    // What is worn, as others see it (white when the palette is empty).
    eng::Color TopColor() const;
    eng::Color HairColor() const;
    // The head of the hair style worn, without glasses (null when there are no heads): the same mesh
    // on two customers is the same hair style.
    const eng::Mesh* HairStyle() const;
    // Two customers look alike when they wear the same top colour, or the same hair style in the same
    // colour.
    static bool Alike(const CustomerLook& a, const CustomerLook& b);

private:
    static eng::Color At(const std::vector<eng::Color>& palette, int index);

    std::unique_ptr<eng::Material> material_;
    CustomerOutfit outfit_;
    bool dressed_ = false;
};

}  // namespace silicone
