// A fill bar with a percentage label (the current place's fill while restoring), shown from the start
// only with the app's debug switch on.
#pragma once

#include "app/UIElement.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class FilledStatusUIE final : public UIElement {
    ENG_COMPONENT(FilledStatusUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_fillTime", &FilledStatusUIE::_fillTime);
        t.Field("_fillTMP", &FilledStatusUIE::_fillTMP);
        t.Field("_fillImg", &FilledStatusUIE::_fillImg);
        t.Field("_menuCG", &FilledStatusUIE::_menuCG);
    }

    void UpdateFill(float value);

    void Start() override;
    void OnDestroy() override;

private:
    float _fillTime = 0.1f;
    eng::Ref<eng::Text> _fillTMP;
    eng::Ref<eng::Image> _fillImg;
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Tween fillTween_;
};

}  // namespace silicone
