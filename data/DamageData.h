// Saved fill of one damage of a stage.
#pragma once

#include <cstdint>

#include "data/DamageID.h"

namespace silicone {

// An entry made from an id starts with fill 0. The id has no setter, so it is given at
// construction or through Reflect.
class DamageData {
public:
    template <class B>
    static void Reflect(B& t);

    DamageData() = default;
    explicit DamageData(DamageID damageID) : _damageID(damageID) {}

    DamageID GetDamageID() const { return _damageID; }
    float Fill() const { return _fill; }
    // Stores the value as given, with no clamping.
    void SetFill(float fill) { _fill = fill; }

private:
    DamageID _damageID = DamageID::None;
    float _fill = 0.0f;
};

template <class B>
void DamageData::Reflect(B& t) {
    // An integer, as in LevelData: an identifier of a later version is kept.
    t.Property(
        "_damageID", [](const DamageData& d) { return static_cast<int32_t>(d._damageID); },
        [](DamageData& d, int32_t v) { d._damageID = static_cast<DamageID>(v); });
    t.Field("_fill", &DamageData::_fill);
}

}  // namespace silicone
