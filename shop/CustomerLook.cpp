/*
 * Scores the options for a customer's top and hair against what other dressed customers wear, then
 * puts the result on as meshes and material colours. Choose reads the lists and returns indices
 * without changing this customer. Wear stores those indices and marks the customer dressed, and
 * from then on its colours and hair style count in other customers' choices. Indices are resolved
 * against the customer's own lists, with the first entry standing in for one out of range.
 */
#include "shop/CustomerLook.h"

#include <array>
#include <climits>

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"

namespace silicone {

ENG_REGISTER(CustomerLook)

namespace {

// How much wearing what another customer wears counts against an option.
constexpr int kBesideCost = 1000;   // a customer next to this one
constexpr int kBesideSimilar = 30;  // the same hair style, or hair colour, as a customer next to it
// The weights rank the goals: a neighbour with the same hair style and colour costs 1030, one
// sharing only the style costs 30, and a full match elsewhere costs 1.
constexpr int kOtherCost = 1;       // anyone else in the shop

// Picks uniformly among the options of least cost; cost(i) for i in 0..count-1.
template <class Cost>
int Cheapest(eng::Random& random, int count, Cost cost) {
    // Options from index 256 on are never considered: 20 hair styles in 13 colours make 260 pairs,
    // so the last four are left out.
    constexpr int kMax = 256;
    std::array<int, kMax> best{};
    int n = 0, least = INT_MAX;
    for (int i = 0; i < count && i < kMax; ++i) {
        const int c = cost(i);
        // A cheaper option restarts the list of ties: costs 5, 3, 3 leave indices 1 and 2 to draw
        // from.
        if (c < least) least = c, n = 0;
        if (c == least) best[n++] = i;
    }
    return n > 0 ? best[random.Range(0, n)] : 0;
}

int Draw(eng::Random& random, size_t count) {
    return random.Range(0, static_cast<int>(count));
}

}  // namespace

eng::Color CustomerLook::At(const std::vector<eng::Color>& palette, int index) {
    if (palette.empty()) return eng::Color::white();
    return palette[index >= 0 && static_cast<size_t>(index) < palette.size() ? static_cast<size_t>(index) : 0];
}

eng::Color CustomerLook::TopColor() const {
    return At(topColors, outfit_.top);
}

eng::Color CustomerLook::HairColor() const {
    return At(hairColors, outfit_.hairColor);
}

const eng::Mesh* CustomerLook::HairStyle() const {
    if (heads.empty()) return nullptr;
    // A negative index becomes a huge size_t, so the one comparison below catches both ends.
    const size_t i = static_cast<size_t>(outfit_.hairStyle);
    return heads[i < heads.size() ? i : 0].get();
}

bool CustomerLook::Alike(const CustomerLook& a, const CustomerLook& b) {
    return a.TopColor() == b.TopColor() || (a.HairStyle() == b.HairStyle() && a.HairColor() == b.HairColor());
}

CustomerOutfit CustomerLook::Choose(eng::Random& random, std::span<const CustomerLook* const> beside,
                                    std::span<const CustomerLook* const> others) const {
    CustomerOutfit o;
    // Undressed customers are skipped because their outfit still holds the default indices, which
    // nobody is wearing yet.
    auto against = [&](auto wears) {
        int cost = 0;
        for (const CustomerLook* b : beside)
            if (b && b->dressed() && wears(*b)) cost += kBesideCost;
        for (const CustomerLook* b : others)
            if (b && b->dressed() && wears(*b)) cost += kOtherCost;
        return cost;
    };
    o.top = Cheapest(random, static_cast<int>(topColors.size()), [&](int i) {
        // Compares colours, not indices, since each customer's indices refer to its own palette.
        return against([&](const CustomerLook& b) { return b.TopColor() == topColors[i]; });
    });
    const int styles = static_cast<int>(heads.size()), colours = static_cast<int>(hairColors.size());
    // One number stands for a style and colour pair: with 4 colours, 9 is style 2 in colour 1.
    // Counting an empty list as one entry keeps the division valid and still lets the other list
    // vary.
    const int hair = Cheapest(random, std::max(1, styles) * std::max(1, colours), [&](int i) {
        const int colour = i % std::max(1, colours);
        const eng::Mesh* style = heads.empty() ? nullptr : heads[static_cast<size_t>(i / std::max(1, colours))].get();
        const eng::Color c = At(hairColors, colour);
        int cost = against([&](const CustomerLook& b) { return b.HairStyle() == style && b.HairColor() == c; });
        for (const CustomerLook* b : beside)
            if (b && b->dressed() && (b->HairStyle() == style || b->HairColor() == c)) cost += kBesideSimilar;
        return cost;
    });
    o.hairStyle = hair / std::max(1, colours);
    o.hairColor = hair % std::max(1, colours);
    o.glasses = !headsWithGlasses.empty() && random.value() < glassesChance;
    o.arms = Draw(random, arms.size());
    o.legs = Draw(random, legs.size());
    o.skin = Draw(random, skinTones.size());
    o.bottom = Draw(random, bottomColors.size());
    o.shoes = Draw(random, shoeColors.size());
    o.accent = Draw(random, accentColors.size());
    return o;
}

void CustomerLook::Wear(const CustomerOutfit& outfit) {
    outfit_ = outfit;
    dressed_ = true;
    // An empty list gives null, and the joint then keeps the mesh it has.
    auto pick = [](const std::vector<eng::Ref<eng::Mesh>>& list, int i) -> eng::Mesh* {
        if (list.empty()) return nullptr;
        return list[i >= 0 && static_cast<size_t>(i) < list.size() ? static_cast<size_t>(i) : 0].get();
    };
    if (eng::MeshFilter* h = head.get())
        if (eng::Mesh* m = pick(outfit.glasses && !headsWithGlasses.empty() ? headsWithGlasses : heads,
                                outfit.hairStyle))
            h->SetSharedMesh(m);
    for (const auto& f : armFilters)
        if (eng::Mesh* m = pick(arms, outfit.arms); f && m) f->SetSharedMesh(m);
    for (const auto& f : legFilters)
        if (eng::Mesh* m = pick(legs, outfit.legs); f && m) f->SetSharedMesh(m);

    // The first outfit clones a material and hands that one copy to the renderers, so setting a
    // colour once reaches every joint and leaves the shared original unchanged. Later outfits
    // reuse the clone. When no renderer has a material yet, the colours are skipped and the next
    // Wear tries again.
    if (!material_) {
        const eng::Renderer* first = nullptr;
        for (const auto& r : renderers)
            if (r && r->sharedMaterial()) first = first ? first : r.get();
        if (!first) return;
        material_ = first->sharedMaterial()->Clone();
        for (const auto& r : renderers)
            if (r) r->SetSharedMaterial(material_.get());
    }
    material_->SetColor("_Skin", At(skinTones, outfit.skin));
    material_->SetColor("_Hair", HairColor());
    material_->SetColor("_Top", TopColor());
    material_->SetColor("_Bottom", At(bottomColors, outfit.bottom));
    material_->SetColor("_Shoes", At(shoeColors, outfit.shoes));
    material_->SetColor("_Accent", At(accentColors, outfit.accent));
}

}  // namespace silicone
