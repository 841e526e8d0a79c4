// Marks a panel (a tutorial hint, a screen button) that the shop's effect labels never cover. The box is
// the object's rectangle as the main camera sees it, grown by a margin (a hint's bounce).
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/ComponentList.h"
#include "platform/scene.h"

namespace silicone {

class LabelKeepOut final : public eng::Component {
    ENG_COMPONENT(LabelKeepOut, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("margin", &LabelKeepOut::margin);
    }

    float margin = 0.0f;  // canvas units added on every side

    // The screen rectangle (pixels, origin bottom-left); false without a RectTransform or a camera.
    bool ScreenRect(eng::Rect& out) const;
    template <class F>
    static void ForEachActive(const eng::Engine& engine, F&& f) {
        eng::ComponentList<LabelKeepOut>::Get().ForEach(&engine, [&](LabelKeepOut* k) { f(*k); });
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace silicone
