/*
 * Shows the match label for a served customer and spawns the floating numbers. MatchRateShow sets
 * the text, measures it, asks a fresh LabelSpace for a free path and runs the pop and drift
 * tweens; the end of the drift hides the label. Meanwhile reserved_ and shown_ hold its path,
 * which Reserved reports to other labels looking for room.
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
#include "shop/LabelSpace.h"

namespace silicone {

ENG_REGISTER(MatchRateEffect)

void MatchRateEffect::Start() {
    instance_ = this;
}

void MatchRateEffect::OnDestroy() {
    // Another component may have registered itself since, and its entry must survive.
    if (instance_ == this) instance_.reset();
    if (eng::Text* label = MatchText.get()) eng::Tweens::KillTarget(label->transform());
}

std::string MatchRateEffect::MatchLabel(float rate) {
    // The cast drops the fraction: a rate of 87.9 ends in %87.
    return "<size=40><#E5E2E2>Match</color></size> %" + std::to_string(static_cast<int32_t>(rate));
}

void MatchRateEffect::MatchRateShow(float rate, eng::GameObject* customer, bool positive) {
    eng::Text* label = MatchText.get();
    if (!label) return;
    label->SetColorGradientPreset(positive ? greenType : redType);
    label->gameObject().SetActive(true);
    label->SetText(MatchLabel(rate));
    eng::Transform& tr = label->transform();
    // Tweens of an earlier show must go first, or the old drift would end in the middle of this
    // one and hide the label.
    eng::Tweens::KillTarget(tr);
    tr.SetLocalScale(eng::Vector3(0.0f));
    eng::Tweens::By(*this).Scale(tr, eng::Vector3(kShownScale), kPopTime).SetEase(eng::Ease::OutBounce);

    // It pops up at the free place nearest the middle of the picture, just below the customers where
    // there is room, on the served customer's side, and drifts to the middle; the whole drift stays
    // clear of the customers, tags, hints, panels, machines and the other labels (see LabelSpace).
    eng::Camera* cam = MyCamera ? MyCamera.get() : eng::Camera::main();
    const eng::Camera* main = eng::Camera::main();
    const eng::Scene* scene = gameObject().scene();
    const eng::Canvas* canvas = label->gameObject().GetComponentInParent<eng::Canvas>();
    const float pixels = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    // A holder between the canvas and the label may scale it further.
    float holder = 1.0f;
    if (canvas && tr.parent()) holder = tr.parent()->lossyScale().x / canvas->rootCanvas()->transform().lossyScale().x;
    // Measured after SetText, and from the final scale because the label's scale is zero at this
    // moment. A text of 200 by 60 with pixels 1.5 and holder 1 gives a factor of 1.5, so half is
    // 300 by 90.
    const eng::Vector2 half = label->preferredSize() * (kShownScale * pixels * holder * 0.5f);
    // Drops the previous hold; without a camera or scene the label shows where it is and holds no
    // space.
    shown_ = false;
    eng::Vector2 start(tr.position().x, tr.position().y), end = start;
    if (cam && main && scene) {
        eng::Vector3 over = customer ? customer->transform().position() : eng::Vector3(0.0f);
        if (auto* c = customer ? customer->GetComponent<CharacterControllerGame>() : nullptr)
            if (eng::GameObject* bubble = c->TargetColorCanvas.get()) over = bubble->transform().position();
        const float customerX = cam->WorldToScreenPoint(over).x;
        const eng::Rect pic = main->pixelRect();
        const float middleX = pic.x + static_cast<float>(main->pixelWidth() / 2);
        const LabelSpace space(engine(), *scene, *main, &label->gameObject());
        const float clearance = kClearance * pixels;
        // Puts the label's top edge one clearance below the customers' band: a floor of 1200,
        // clearance 12 and half height 90 give a centre at y = 1098.
        const eng::Vector2 preferred(middleX, space.LaneFloor() - clearance - half.y);
        bool found = false;
        // Tries the full drift, then half, then none. With the customer at x = 800 and the middle
        // at 540 the sweeps are 260, 130 and 0.
        for (float part : {1.0f, 0.5f, 0.0f}) {
            const eng::Vector2 sweep((customerX - middleX) * part, 0.0f);
            eng::Vector2 at;
            if (space.Find(preferred, half, sweep, clearance, at)) {
                end = at;
                // The search runs backwards: at is where the drift ends, and adding the sweep
                // gives the start on the customer's side.
                start = at + sweep;
                found = true;
                break;
            }
        }
        // When not even a still label fits, it stands in the middle of the picture and does not
        // drift.
        if (!found) end = start = eng::Vector2(middleX, pic.y + pic.height * 0.5f);
        reserved_ = LabelSpace::Swept(start, half, end - start);
        shown_ = true;
    }
    tr.SetPosition(eng::Vector3(start.x, start.y, tr.position().z));
    eng::Tweens::By(*this).MoveX(tr, end.x, kDriftTime);
    eng::Ref<MatchRateEffect> self(this);
    eng::Ref<eng::Text> labelRef(label);
    // Both axis tweens last kDriftTime, so this one alone carries the completion. The references
    // are tested there because either object may be gone by then.
    eng::Tweens::By(*this).MoveY(tr, end.y, kDriftTime).OnComplete([self, labelRef] {
        if (MatchRateEffect* e = self.get()) e->shown_ = false;
        eng::Text* l = labelRef.get();
        if (!l) return;
        if (auto* r = l->gameObject().GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition(eng::Vector2(0.0f));
        l->gameObject().SetActive(false);
    });
}

bool MatchRateEffect::Reserved(eng::Rect& out) const {
    const eng::Text* label = MatchText.get();
    // The active check frees the space as soon as something else hides the label, even before the
    // drift ends.
    if (!shown_ || !label || !label->gameObject().activeInHierarchy()) return false;
    out = reserved_;
    return true;
}

void MatchRateEffect::FloatingTextCaller(int32_t value, eng::GameObject* customer) {
    if (!FloatingTextPrefab || !customer) return;
    eng::Transform* parent = CanvasRect1 ? &CanvasRect1->transform() : nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(FloatingTextPrefab, parent);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) {
        // A prefab without a FloatingText has nothing to drive it, so the new object is removed
        // again.
        if (go) eng::Destroy(go);
        return;
    }
    text->Begin(value, customer->transform().position());
}

}  // namespace silicone
