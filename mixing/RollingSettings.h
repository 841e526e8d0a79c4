// Designer settings shared by a rolling machine and its silicone lump (an asset, "RollingSettings").
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/Assets.h"
#include "platform/tween.h"

namespace silicone {

// Holds the rotations, durations, textures and easing that a machine and its lump read through
// const getters. The fields have usable defaults, so a default-constructed object can stand in
// when no asset is assigned, and Reflect ties each field to its name. Rotations are in degrees and
// are paired with a duration, so changing one of the two alone changes the speed.
class RollingSettings {
public:
    template <class B>
    static void Reflect(B& t);

    eng::Vector3 Rotation() const { return _rotation; }
    float RotateTime() const { return _rotateTime; }
    eng::Vector3 StopRotation() const { return _stopRotation; }
    float StopRotateTime() const { return _stopRotateTime; }
    const std::vector<eng::Ref<eng::Texture>>& BlurTextures() const { return _blurTextures; }
    eng::Vector3 StopRotationSilicon() const { return _stopRotationSilicon; }
    const std::vector<eng::Ref<eng::Texture>>& InclusionTextures() const { return _inclusionTextures; }
    float TwistMoveTime() const { return _twistMoveTime; }
    eng::Ease TwistMoveEase() const { return _twistMoveEase; }
    eng::Vector3 TwistMoveRotation() const { return _twistMoveRotation; }

    eng::Vector3 _rotation{0.0f, 0.0f, -720.0f};
    // Seconds for one whole _rotation. The lump rolls in steps of half the rotation and half this
    // time, and its colour sweep also lasts half of it, 2 s by default.
    float _rotateTime = 4.0f;
    eng::Vector3 _stopRotation{0.0f, 0.0f, -180.0f};
    // Used for the rollers and the lump alike, so both come to rest together.
    float _stopRotateTime = 1.0f;
    // May be empty; the lump then keeps the blur texture its material already has.
    std::vector<eng::Ref<eng::Texture>> _blurTextures;
    eng::Vector3 _stopRotationSilicon{0.0f, 0.0f, -30.0f};
    std::vector<eng::Ref<eng::Texture>> _inclusionTextures;
    float _twistMoveTime = 2.0f;
    eng::Ease _twistMoveEase = eng::Ease::Unset;
    eng::Vector3 _twistMoveRotation{0.0f, 0.0f, 180.0f};
};

template <class B>
void RollingSettings::Reflect(B& t) {
    t.Field("_rotation", &RollingSettings::_rotation);
    t.Field("_rotateTime", &RollingSettings::_rotateTime);
    t.Field("_stopRotation", &RollingSettings::_stopRotation);
    t.Field("_stopRotateTime", &RollingSettings::_stopRotateTime);
    t.Field("_blurTextures", &RollingSettings::_blurTextures);
    t.Field("_stopRotationSilicon", &RollingSettings::_stopRotationSilicon);
    t.Field("_inclusionTextures", &RollingSettings::_inclusionTextures);
    t.Field("_twistMoveTime", &RollingSettings::_twistMoveTime);
    t.Field("_twistMoveEase", &RollingSettings::_twistMoveEase);
    t.Field("_twistMoveRotation", &RollingSettings::_twistMoveRotation);
}

}  // namespace silicone
