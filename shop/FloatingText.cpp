/*
 * Places a number on the screen above a world point and sets up its whole life in one call. Begin
 * turns the point into screen pixels, limits the start height, then queues growth, travel and
 * shrinking on the same transform.
 */
#include "shop/FloatingText.h"

#include <algorithm>
#include <string>

#include "platform/codecs.h"
#include "platform/render/Camera.h"
#include "platform/tween.h"
#include "platform/ui/Canvas.h"

namespace silicone {

ENG_REGISTER(FloatingText)

void FloatingText::Begin(int32_t value, const eng::Vector3& worldPosition) {
    if (eng::Text* label = valueText.get()) label->SetText(std::to_string(value));
    eng::Camera* cam = eng::Camera::main();
    const eng::Vector3 screen = cam ? cam->WorldToScreenPoint(worldPosition) : eng::Vector3(0.0f);
    screenMiddleCord = cam ? static_cast<float>(cam->pixelWidth() / 2) : 0.0f;
    // Zero counts as a loss: it turns red and falls.
    const bool positive = value > 0;
    movePosY = positive ? 200.0f : -400.0f;
    // The offset is in canvas units; the start is kept low enough that the whole travel stays on screen.
    eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float top =
        cam ? cam->pixelRect().y + static_cast<float>(cam->pixelHeight()) - 60.0f * scale : screen.y;
    float y = screen.y + kSpawnAbove * scale;
    // With scale 1 and a view 1920 pixels high from y 0, top is 1860; a gain rises 200, so its
    // start is capped at 1660. A loss only falls, so max gives 0 and the cap is top itself.
    y = std::min(y, top - std::max(movePosY, 0.0f) * scale);
    spawnPos = eng::Vector3(screen.x, y, 0.0f);
    eng::Transform& tr = transform();
    tr.SetPosition(spawnPos);
    if (eng::Text* label = valueText.get())
        label->color = positive ? eng::Color(0, 1, 0, 1) : eng::Color(1, 0, 0, 1);

    tr.SetLocalScale(eng::Vector3(0.0f));
    eng::Tweens::By(*this).Scale(tr, 1.0f, 0.2f);
    eng::Tweens::By(*this).MoveY(tr, spawnPos.y + movePosY * scale, 1.2f).SetDelay(0.2f);
    eng::Tweens::By(*this).Rotate(tr, eng::Vector3(0.0f), 1.2f).SetDelay(0.2f);
    eng::Tweens::By(*this).Scale(tr, 0.0f, 0.4f).SetDelay(1.0f);
    // Travel ends at 0.2 + 1.2 = 1.4 s and the shrink at 1.0 + 0.4 = 1.4 s, so the lifetime
    // outlasts both.
    eng::Destroy(&gameObject(), kLifeTime);
}

void FloatingText::OnDestroy() {
    eng::Tweens::KillTarget(transform());
}

}  // namespace silicone
