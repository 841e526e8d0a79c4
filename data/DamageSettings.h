// A damage of a stage, as the designer sets it.
#pragma once

#include "data/DamageID.h"

namespace silicone {

// Radius and force have no setters: both stay at 2 unless they are written through Reflect, and
// the id constructor leaves them at that default.
class DamageSettings {
public:
    template <class B>
    static void Reflect(B& t);

    DamageSettings() = default;
    explicit DamageSettings(DamageID damageID) : _damageID(damageID) {}

    DamageID GetDamageID() const { return _damageID; }
    float SiliconeRadius() const { return _siliconeRadius; }
    float SiliconeForce() const { return _siliconeForce; }

private:
    DamageID _damageID = DamageID::None;
    float _siliconeRadius = 2.0f;
    float _siliconeForce = 2.0f;
};

// Both ranges run from 0 to 4, which puts the default of 2 in the middle.
template <class B>
void DamageSettings::Reflect(B& t) {
    t.Field("_damageID", &DamageSettings::_damageID);
    t.Field("_siliconeRadius", &DamageSettings::_siliconeRadius).Range(0, 4);
    t.Field("_siliconeForce", &DamageSettings::_siliconeForce).Range(0, 4);
}

}  // namespace silicone
