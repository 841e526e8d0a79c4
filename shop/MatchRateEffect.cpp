#include "shop/MatchRateEffect.h"

#include <string>

#include "platform/codecs.h"
#include "platform/tween.h"
#include "platform/tween/TweenUI.h"
#include "shop/FloatingText.h"

namespace silicone {

ENG_REGISTER(MatchRateEffect)

void MatchRateEffect::Start() {
    instance_ = this;
}

void MatchRateEffect::OnDestroy() {
    if (instance_ == this) instance_.reset();
    if (eng::Text* label = MatchText.get()) eng::Tweens::KillTarget(label->transform());
}

std::string MatchRateEffect::MatchLabel(float rate) {
    return "<size=40><#E5E2E2>Match</color></size> %" + std::to_string(static_cast<int32_t>(rate));
}

void MatchRateEffect::MatchRateShow(float rate, eng::GameObject* customer, bool positive) {
    eng::Text* label = MatchText.get();
    if (!label) return;
    label->SetColorGradientPreset(positive ? greenType : redType);
    label->gameObject().SetActive(true);
    label->SetText(MatchLabel(rate));
    eng::Transform& tr = label->transform();
    eng::Tweens::KillTarget(tr);
    tr.SetLocalScale(eng::Vector3(0.0f));
    eng::Tweens::By(*this).Scale(tr, eng::Vector3(2.0f), kPopTime).SetEase(eng::Ease::OutBounce);

    eng::RectTransform* rect = label->gameObject().GetComponent<eng::RectTransform>();
    eng::Camera* cam = MyCamera.get();
    if (rect && cam && customer && CanvasRect1) {
        const eng::Vector3 v = cam->WorldToViewportPoint(customer->transform().position());
        const eng::Vector2 size = CanvasRect1->size();
        rect->SetAnchoredPosition(eng::Vector2(v.x * size.x - 0.7f * size.x, v.y * size.y - 0.7f * size.y));
    }
    // The middle of the camera's picture (which a letterbox may shift from the screen's left edge).
    if (eng::Camera* main = eng::Camera::main())
        eng::Tweens::By(*this).MoveX(tr, main->pixelRect().x + static_cast<float>(main->pixelWidth() / 2),
                                     kDriftTime);
    eng::Ref<eng::Text> labelRef(label);
    eng::Tweens::By(*this).MoveLocalY(tr, 100.0f, kDriftTime).OnComplete([labelRef] {
        eng::Text* l = labelRef.get();
        if (!l) return;
        if (auto* r = l->gameObject().GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition(eng::Vector2(0.0f));
        l->gameObject().SetActive(false);
    });
}

void MatchRateEffect::FloatingTextCaller(int32_t value, eng::GameObject* customer) {
    if (!FloatingTextPrefab || !customer) return;
    eng::Transform* parent = CanvasRect1 ? &CanvasRect1->transform() : nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(FloatingTextPrefab, parent);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) {
        if (go) eng::Destroy(go);
        return;
    }
    text->Begin(value, customer->transform().position());
}

}  // namespace silicone
