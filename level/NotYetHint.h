// The answer to Next pressed before the place is full: a bubble that pops in above the button, stays a
// moment and fades away; another refusal while it shows pops it again and keeps it longer.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class NotYetHint final : public eng::Component {
    ENG_COMPONENT(NotYetHint, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_menuCG", &NotYetHint::_menuCG);
        t.Field("_bubbleRT", &NotYetHint::_bubbleRT);
        t.Field("_showTime", &NotYetHint::_showTime).Range(0.1, 10.0);
        t.Field("_fadeTime", &NotYetHint::_fadeTime).Range(0.0, 2.0);
        t.Field("_punch", &NotYetHint::_punch);
        t.Field("_shownCount", &NotYetHint::_shownCount);
        t.Method("Show", &NotYetHint::Show);
        t.Method("Hide", &NotYetHint::Hide);
    }

    void Show();
    // At once (the place moved on, the phase ended).
    void Hide();
    bool IsShown() const;
    int ShownCount() const { return _shownCount; }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::CanvasGroup> _menuCG;
    eng::Ref<eng::RectTransform> _bubbleRT;
    float _showTime = 1.6f;
    float _fadeTime = 0.25f;
    eng::Vector3 _punch{0.18f, 0.18f, 0.18f};
    int _shownCount = 0;

    eng::Tween fadeTween_, punchTween_;
    eng::Vector3 restScale_{1.0f};
};

}  // namespace silicone
