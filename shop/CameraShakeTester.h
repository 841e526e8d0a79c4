// Developer scene: a key (Space by default) shakes the camera through the shop's camera shake.
#pragma once

#include <string>

#include "shop/MainCameraShake.h"

namespace silicone {

class CameraShakeTester final : public eng::Component {
    ENG_COMPONENT(CameraShakeTester, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_shake", &CameraShakeTester::_shake);
        t.Field("_key", &CameraShakeTester::_key);
        t.Field("shakes", &CameraShakeTester::shakes_);
        t.Field("displacement", &CameraShakeTester::displacement_);
    }

    eng::Ref<MainCameraShake> _shake;  // the scene's MainCameraShake when not set
    std::string _key = "Space";

    void Update() override;
    void LateUpdate() override;

private:
    int32_t shakes_ = 0;
    float displacement_ = 0.0f;  // the camera's distance from where it stood at the last press
    eng::Vector3 rest_{0.0f};
    eng::Ref<MainCameraShake> shaking_;
};

}  // namespace silicone
