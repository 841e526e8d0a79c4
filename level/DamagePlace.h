// One damaged place of a toy: a dent in the toy's mesh around this object's position (a child of the
// toy), filled with silicone by rubbing. The stage's damage settings give how fast a rub fills it
// (SiliconeForce) and how wide the dent and the rubbed area are (SiliconeRadius).
#pragma once

#include "data/DamageID.h"
#include "data/DamageSettings.h"
#include "data/StageID.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

class DamagePlace final : public eng::Component {
    ENG_COMPONENT(DamagePlace, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_stageID", &DamagePlace::_stageID);
        t.Field("_damageID", &DamagePlace::_damageID);
        t.Field("_depth", &DamagePlace::_depth).Range(0.0, 0.5);
        t.Field("_toyRotation", &DamagePlace::_toyRotation);
        t.Field("_fill", &DamagePlace::_fill);
        t.Field("_radius", &DamagePlace::_radius);
        t.Field("_rate", &DamagePlace::_rate);
        t.Field("_color", &DamagePlace::_color);
        t.Field("_isUsed", &DamagePlace::_isUsed);
    }

    // Fill gained per second of rubbing: never 0, so a place with force 0 can still be finished.
    static float FillRate(float siliconeForce);
    // Radius of the dent and of the area a rub counts in, in the toy's units.
    static float AreaRadius(float siliconeRadius);

    silicone::StageID StageID() const { return _stageID; }
    silicone::DamageID DamageID() const { return _damageID; }
    float Fill() const { return _fill; }
    float Radius() const { return _radius; }
    float Rate() const { return _rate; }
    float Depth() const { return _depth; }
    bool IsDone() const { return _fill >= 1.0f; }
    // The toy's local rotation (Euler degrees) that turns this place toward the restoring camera.
    eng::Vector3 ToyRotation() const { return _toyRotation; }

    void Setup(const DamageSettings& settings);
    // Clamped to 0..1.
    void SetFill(float fill);
    // The silicone's colour in this place.
    eng::Color Color() const { return _color; }
    void SetColor(eng::Color color) { _color = color; }
    // A place the level has no damage for is not dented.
    bool IsUsed() const { return _isUsed; }
    void SetUsed(bool used) { _isUsed = used; }
    // Fill added by rubbing for dt seconds; returns the fill gained.
    float Rub(float dt);

private:
    silicone::StageID _stageID = silicone::StageID::Stage_1;
    silicone::DamageID _damageID = silicone::DamageID::Damage_1;
    float _depth = 0.06f;
    eng::Vector3 _toyRotation{0.0f};
    float _fill = 0.0f;
    float _radius = AreaRadius(2.0f);
    float _rate = FillRate(2.0f);
    eng::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _isUsed = true;
};

}  // namespace silicone
