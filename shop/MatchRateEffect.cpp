/*
 * Shows a served customer's match percentage on one reused label and spawns floating numbers from
 * a prefab. MatchRateShow restarts the label's tweens, places it from the customer's viewport
 * position, then works in screen pixels to fix a start height and an end height before it drifts
 * and hides. PriceTagsOnScreen supplies the rectangles that limit how far it sinks.
 * FloatingTextCaller is independent of the label: it creates an object per call and leaves the
 * rest to FloatingText::Begin.
 */
#include "shop/MatchRateEffect.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/tween.h"
#include "platform/tween/TweenUI.h"
#include "platform/ui/Canvas.h"
#include "shop/BuyControl.h"
#include "shop/CharacterControllerGame.h"
#include "shop/FloatingText.h"
#include "shop/HudKeepOut.h"

namespace silicone {

ENG_REGISTER(MatchRateEffect)

void MatchRateEffect::Start() {
    // The latest component to start takes over the instance, hence the comparison in OnDestroy: an
    // older one going away must not clear a newer one.
    instance_ = this;
}

void MatchRateEffect::OnDestroy() {
    if (instance_ == this) instance_.reset();
    if (eng::Text* label = MatchText.get()) eng::Tweens::KillTarget(label->transform());
}

// The cast drops the fraction instead of rounding, so 87.9 shows as %87.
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
    // A new show can interrupt an earlier one. Without this the old drift would go on pulling the
    // label, and its completion would hide it in the middle of the new show.
    eng::Tweens::KillTarget(tr);
    tr.SetLocalScale(eng::Vector3(0.0f));
    eng::Tweens::By(*this).Scale(tr, eng::Vector3(kShownScale), kPopTime).SetEase(eng::Ease::OutBounce);

    // It shows where the customer's request was (its bubble, over its head), then sinks toward the middle
    // of the picture, never as far as a price tag below it nor as high as under the money panel.
    eng::RectTransform* rect = label->gameObject().GetComponent<eng::RectTransform>();
    eng::Camera* cam = MyCamera.get();
    if (rect && cam && customer && CanvasRect1) {
        eng::Vector3 at = customer->transform().position();
        if (auto* c = customer->GetComponent<CharacterControllerGame>())
            if (eng::GameObject* bubble = c->TargetColorCanvas.get()) at = bubble->transform().position();
        const eng::Vector3 v = cam->WorldToViewportPoint(at);
        const eng::Vector2 size = CanvasRect1->size();
        // Zero lies at 0.7 of the canvas size, not at its middle: on a canvas 1000 wide a viewport
        // x of 0.5 gives 500 - 700 = -200.
        rect->SetAnchoredPosition(eng::Vector2(v.x * size.x - 0.7f * size.x, v.y * size.y - 0.7f * size.y));
    }
    // A screen canvas lays its children out in screen pixels (y up).
    const eng::Canvas* canvas = label->gameObject().GetComponentInParent<eng::Canvas>();
    const float pixels = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    // Uses the final scale because the label's own scale was just set to zero. A preferred width
    // of 200 at 1.5 pixels per unit gives 200 x (2 x 1.5 x 0.5) = 300 pixels to each side.
    const eng::Vector2 shown = label->preferredSize() * (kShownScale * pixels * 0.5f);  // half extents
    const eng::Camera* main = eng::Camera::main();
    const float endX =
        main ? main->pixelRect().x + static_cast<float>(main->pixelWidth() / 2) : tr.position().x;
    // Highest y allowed for the label's centre. A panel whose lower edge is at 1800, with 1.5
    // pixels per unit and a half height of 60, gives 1800 - 12 - 60 = 1728. With no panel the
    // limit has no effect.
    float ceiling = std::numeric_limits<float>::max();
    HudKeepOut::ForEachActive(engine(), [&](const HudKeepOut& panel) {
        eng::Rect r;
        if (panel.ScreenRect(r)) ceiling = std::min(ceiling, r.y - kClearance * pixels - shown.y);
    });
    const float startY = std::min(tr.position().y, ceiling);
    tr.SetPosition(eng::Vector3(tr.position().x, startY, tr.position().z));
    float floor = -std::numeric_limits<float>::max();
    // The span covers the whole sideways drift, so a tag lying anywhere along the way counts, not
    // just one under the start.
    const float x0 = std::min(tr.position().x, endX) - shown.x,
                x1 = std::max(tr.position().x, endX) + shown.x;
    if (main)
        for (const eng::Rect& tag : PriceTagsOnScreen(*main))
            if (tag.x < x1 && tag.x + tag.width > x0 && tag.y + tag.height < startY - shown.y)
                floor = std::max(floor, tag.y + tag.height + kClearance * pixels + shown.y);
    const float toY =
        canvas ? canvas->transform().TransformPoint(eng::Vector3(0.0f, kSinkTo, 0.0f)).y : startY;
    // The inner max stops above the highest tag and the outer min keeps the label from rising.
    // From 900 toward 700 with a floor of 760 it ends at 760; from 650 it stays at 650.
    const float endY = std::min(startY, std::max(toY, floor));
    if (main) eng::Tweens::By(*this).MoveX(tr, endX, kDriftTime);
    eng::Ref<eng::Text> labelRef(label);
    eng::Tweens::By(*this).MoveY(tr, endY, kDriftTime).OnComplete([labelRef] {
        eng::Text* l = labelRef.get();
        if (!l) return;
        if (auto* r = l->gameObject().GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition(eng::Vector2(0.0f));
        l->gameObject().SetActive(false);
    });
}

std::vector<eng::Rect> MatchRateEffect::PriceTagsOnScreen(const eng::Camera& cam) const {
    std::vector<eng::Rect> tags;
    const eng::Scene* scene = gameObject().scene();
    if (!scene) return tags;
    for (const auto& root : scene->roots())
        for (BuyControl* control : root->GetComponentsInChildren<BuyControl>(false)) {
            const eng::Transform* tag = control->buyTransform.get();
            const auto* r = tag ? tag->gameObject().GetComponent<eng::RectTransform>() : nullptr;
            // A hidden tag takes no room on screen, so it must not hold the label up.
            if (!r || !tag->gameObject().activeInHierarchy()) continue;
            eng::Vector3 c[4];
            r->GetWorldCorners(c);
            if (eng::Rect b; ScreenBounds(cam, c, 4, b)) tags.push_back(b);
        }
    return tags;
}

void MatchRateEffect::FloatingTextCaller(int32_t value, eng::GameObject* customer) {
    if (!FloatingTextPrefab || !customer) return;
    eng::Transform* parent = CanvasRect1 ? &CanvasRect1->transform() : nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(FloatingTextPrefab, parent);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) {
        // A prefab without a FloatingText would have nothing to run it, so the new object is
        // removed again.
        if (go) eng::Destroy(go);
        return;
    }
    text->Begin(value, customer->transform().position());
}

}  // namespace silicone
