// Screen panels that world-space labels keep clear of. The money panel carries a HudKeepOut; a
// customer's bubble carries a StayClearOfHud, which lowers the bubble in screen space, every frame,
// just far enough that no keep-out panel hides any of it (walking in under the panel, it slides along
// the panel's lower edge instead). The lowering fades out over a quarter of the bubble's width beside
// a panel, so a bubble never jumps.
#pragma once

#include "platform/math.h"
#include "platform/render/Bounds.h"
#include "platform/render/ComponentList.h"
#include "platform/scene.h"

namespace eng {
class Camera;
}

namespace silicone {

class HudKeepOut final : public eng::Component {
    ENG_COMPONENT(HudKeepOut, eng::Component)
public:
    template <class B>
    static void Reflect(B&) {}

    // The panel's screen rectangle in pixels (origin bottom-left); false without a RectTransform.
    bool ScreenRect(eng::Rect& out) const;
    // Calls f on each shown keep-out of an engine (no allocation: bubbles ask every frame).
    template <class F>
    static void ForEachActive(const eng::Engine& engine, F&& f) {
        eng::ComponentList<HudKeepOut>::Get().ForEach(&engine, [&](HudKeepOut* k) { f(*k); });
    }

    void OnEnable() override;
    void OnDisable() override;
};

// The screen rectangle (pixels, origin bottom-left) around world points as cam sees them; false when
// one of them is behind the camera.
bool ScreenBounds(const eng::Camera& cam, const eng::Vector3* points, int count, eng::Rect& out);

class StayClearOfHud final : public eng::Component {
    ENG_COMPONENT(StayClearOfHud, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("margin", &StayClearOfHud::margin);
        t.Field("growth", &StayClearOfHud::growth);
    }

    float margin = 4.0f;  // screen pixels kept free between a panel and the label
    float growth = 0.0f;  // canvas units the label's content may reach past its rectangle (a pulse)

    // How far (screen pixels) the label at its resting place must come down to clear the panels.
    float Lowering() const;

    // Raises or lowers the label's resting place to the local height y.
    void SetRestHeight(float y);
    float RestHeight() const { return restLocal_.y; }

    void Awake() override;
    void LateUpdate() override;

private:
    eng::Vector3 restLocal_{0.0f};
    bool lowered_ = false;  // moved off its resting place in the last frame
};

}  // namespace silicone
