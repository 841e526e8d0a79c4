// A short shake of the camera it sits on (purchases).
#pragma once

#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

// Holds the latest shake tween and reports through a property whether it is running; Instance() is
// null until Start has run.
class MainCameraShake final : public eng::Component {
    ENG_COMPONENT(MainCameraShake, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        // The setter ignores its value, so writing the property neither starts nor stops a shake.
        t.Property(
            "shaking", [](const MainCameraShake& c) { return c.shake_.IsActive(); },
            [](MainCameraShake&, bool) {});
    }

    static MainCameraShake* Instance() { return instance_.get(); }

    void CameraShakePosition();

    void Start() override;
    void OnDestroy() override;

private:
    eng::Tween shake_;

    static inline eng::Ref<MainCameraShake> instance_;
};

}  // namespace silicone
