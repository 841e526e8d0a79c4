/*
 * Finds free screen space for a number, then animates it there until its object is destroyed.
 * Begin sets the text and direction and tries at once; while there is no room, Update tries again
 * each frame until the wait runs out. A successful try records the box that Reserved reports.
 */
#include "shop/FloatingText.h"

#include <algorithm>
#include <string>

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"
#include "platform/tween.h"
#include "platform/ui/Canvas.h"
#include "shop/LabelSpace.h"

namespace silicone {

ENG_REGISTER(FloatingText)

void FloatingText::OnEnable() {
    eng::ComponentList<FloatingText>::Get().Add(this);
}

void FloatingText::OnDisable() {
    eng::ComponentList<FloatingText>::Get().Remove(this);
}

void FloatingText::Begin(int32_t value, const eng::Vector3& worldPosition) {
    if (eng::Text* label = valueText.get()) {
        label->SetText(std::to_string(value));
        label->color = value > 0 ? eng::Color(0, 1, 0, 1) : eng::Color(1, 0, 0, 1);
    }
    // Canvas units, scaled to pixels in TryShow; zero falls in red like a loss.
    movePosY = value > 0 ? 200.0f : -400.0f;
    customerAt_ = worldPosition;
    // Zero scale keeps the number unseen while it waits for room.
    transform().SetLocalScale(eng::Vector3(0.0f));
    waiting_ = true;
    waited_ = 0.0f;
    if (!TryShow()) return;
}

bool FloatingText::TryShow() {
    eng::Camera* cam = eng::Camera::main();
    const eng::Scene* scene = gameObject().scene();
    eng::Text* label = valueText.get();
    if (!cam || !scene || !label) {
        waiting_ = false;
        eng::Destroy(&gameObject());
        return false;
    }
    const eng::Vector3 screen = cam->WorldToScreenPoint(customerAt_);
    screenMiddleCord = static_cast<float>(cam->pixelWidth() / 2);
    const eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    const eng::Vector2 half = label->preferredSize() * (scale * 0.5f);
    const LabelSpace space(engine(), *scene, *cam, &gameObject());
    // Just below the customers, under this customer; the travel as far as the room goes.
    const eng::Vector2 preferred(screen.x, space.LaneFloor() - kClearance * scale - half.y);
    eng::Vector2 at;
    float travel = 0.0f;
    bool found = false;
    // Tries the longest travel first: at scale 1 a gain tries 200, 120, 70, then 30 pixels. The
    // start shifts back by the travel, so each attempt aims to end at the same preferred spot.
    for (float part : {1.0f, 0.6f, 0.35f, 0.15f}) {
        travel = movePosY * scale * part;
        const eng::Vector2 from = preferred - eng::Vector2(0.0f, travel);  // ends near the customers
        if ((found = space.Find(from, half, eng::Vector2(0.0f, travel), kClearance * scale, at))) break;
    }
    if (!found) return false;

    waiting_ = false;
    shown_ = true;
    spawnPos = eng::Vector3(at.x, at.y, 0.0f);
    reserved_ = LabelSpace::Swept(at, half, eng::Vector2(0.0f, travel));
    eng::Transform& tr = transform();
    tr.SetPosition(spawnPos);
    tr.SetLocalScale(eng::Vector3(0.0f));
    // The number grows until 0.2 s, travels until 1.4 s and shrinks away from 1.0 s to 1.4 s, well
    // before its object goes at kLifeTime.
    eng::Tweens::By(*this).Scale(tr, 1.0f, 0.2f);
    eng::Tweens::By(*this).MoveY(tr, spawnPos.y + travel, 1.2f).SetDelay(0.2f);
    eng::Tweens::By(*this).Rotate(tr, eng::Vector3(0.0f), 1.2f).SetDelay(0.2f);
    eng::Tweens::By(*this).Scale(tr, 0.0f, 0.4f).SetDelay(1.0f);
    eng::Destroy(&gameObject(), kLifeTime);
    return true;
}

void FloatingText::Update() {
    if (!waiting_) return;
    waited_ += engine().time.deltaTime;
    // Trying before checking the limit gives the number one last chance on the frame its wait
    // ends.
    if (TryShow()) return;
    if (waited_ >= kMaxWait) {
        waiting_ = false;
        eng::Destroy(&gameObject());
    }
}

bool FloatingText::Reserved(eng::Rect& out) const {
    if (!shown_) return false;
    out = reserved_;
    return true;
}

void FloatingText::OnDestroy() {
    // Tweens may still be running on this transform if the object goes early, so they are ended
    // with it.
    eng::Tweens::KillTarget(transform());
}

}  // namespace silicone
