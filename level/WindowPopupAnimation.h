// The pop-in of a window: at once to a fraction of its size, then back to full size with an ease
// (out-back overshoots a little before it settles).
#pragma once

#include "app/UIElement.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class WindowPopupAnimation final : public UIElement {
    ENG_COMPONENT(WindowPopupAnimation, UIElement)
public:
    template <class B>
    static void Reflect(B& t);

    void PlayAnimation();

    float MenuStartScale() const { return _menuStartScale; }
    bool IsPlaying() const { return _scaleTW.IsActive(); }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Transform* Window();

    float _scalePercent = 0.4f;  // 0 to 1
    float _scaleTime = 0.45f;
    eng::Ease _scaleEase = eng::Ease::OutBack;
    eng::Ref<eng::RectTransform> _menuRT;
    float _menuStartScale = 1.0f;
    eng::Tween _scaleTW;
};

template <class B>
void WindowPopupAnimation::Reflect(B& t) {
    t.Field("_scalePercent", &WindowPopupAnimation::_scalePercent);
    t.Field("_scaleTime", &WindowPopupAnimation::_scaleTime);
    t.Field("_scaleEase", &WindowPopupAnimation::_scaleEase);
    t.Field("_menuRT", &WindowPopupAnimation::_menuRT);
    t.Method("PlayAnimation", &WindowPopupAnimation::PlayAnimation);
}

}  // namespace silicone
