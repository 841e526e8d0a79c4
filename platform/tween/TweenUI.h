// Tweens of screen UI properties. Header-only: include it where the UI kind is linked. Each tween is
// bound to its component.
#pragma once

#include "platform/tween.h"
#include "platform/ui.h"

namespace eng {

inline Tween TweenFade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

// Images and text labels: the colour's alpha (other channels kept), or the whole colour.
inline Tween TweenFade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::FadeColor(
        g, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, alpha, duration);
}
inline Tween TweenColor(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<Color>(
        g, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration);
}

inline Tween TweenFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Tweens::To<float>(
        i, [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

inline Tween TweenAnchorPos(RectTransform& rect, const Vector2& to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<Vector2>(
        r, [r] { return r->anchoredPosition(); }, [r](const Vector2& v) { r->SetAnchoredPosition(v); }, to,
        duration);
}
// Arcs of jumpPower on y over a straight move of the anchored position, landing on end.
inline Tween TweenJumpAnchorPos(RectTransform& rect, const Vector2& end, float jumpPower, int numJumps,
                                float duration) {
    RectTransform* r = &rect;
    return Tweens::Jump(
        r, [r] { return Vector3(r->anchoredPosition(), 0.0f); },
        [r](const Vector3& v) { r->SetAnchoredPosition(Vector2(v.x, v.y)); }, Vector3(end, 0.0f), jumpPower,
        numJumps, duration);
}

// The same, owned by the component that starts them (see Tweens::By).
inline Tween TweenFade(const Component& owner, CanvasGroup& group, float alpha, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFade(group, alpha, duration); });
}
inline Tween TweenFade(const Component& owner, Graphic& graphic, float alpha, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFade(graphic, alpha, duration); });
}
inline Tween TweenColor(const Component& owner, Graphic& graphic, const Color& to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenColor(graphic, to, duration); });
}
inline Tween TweenFillAmount(const Component& owner, Image& image, float to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFillAmount(image, to, duration); });
}
inline Tween TweenAnchorPos(const Component& owner, RectTransform& rect, const Vector2& to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenAnchorPos(rect, to, duration); });
}
inline Tween TweenJumpAnchorPos(const Component& owner, RectTransform& rect, const Vector2& end,
                                float jumpPower, int numJumps, float duration) {
    return Tweens::Owned(owner, [&] { return TweenJumpAnchorPos(rect, end, jumpPower, numJumps, duration); });
}
}  // namespace eng
