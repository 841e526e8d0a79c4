// Tweens of material, sprite and camera properties. Header-only: include it where the render kind
// is linked. Material tweens are bound to the material, the others to their component.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween.h"

namespace eng {

// A colour property by name ("_MainColor", "_BlurColor"...).
inline Tween TweenColor(Material& material, std::string_view property, const Color& to, float duration) {
    Material* m = &material;
    return Tweens::To<Color>(
        m, [m, name = std::string(property)] { return m->GetColor(name); },
        [m, name = std::string(property)](const Color& c) { m->SetColor(name, c); }, to, duration);
}
// The shader's main colour.
inline Tween TweenColor(Material& material, const Color& to, float duration) {
    Material* m = &material;
    return Tweens::To<Color>(
        m, [m] { return m->color(); }, [m](const Color& c) { m->SetColor(c); }, to, duration);
}
// The alpha of a colour property; its other channels are left as they are.
inline Tween TweenFade(Material& material, std::string_view property, float alpha, float duration) {
    Material* m = &material;
    return Tweens::FadeColor(
        m, [m, name = std::string(property)] { return m->GetColor(name); },
        [m, name = std::string(property)](const Color& c) { m->SetColor(name, c); }, alpha, duration);
}
// A float property by name ("_ProgressBlur", "_Alpha"...).
inline Tween TweenFloat(Material& material, std::string_view property, float to, float duration) {
    Material* m = &material;
    return Tweens::To<float>(
        m, [m, name = std::string(property)] { return m->GetFloat(name); },
        [m, name = std::string(property)](float v) { m->SetFloat(name, v); }, to, duration);
}

inline Tween TweenColor(SpriteRenderer& sprite, const Color& to, float duration) {
    SpriteRenderer* s = &sprite;
    return Tweens::To<Color>(
        s, [s] { return s->color; }, [s](const Color& c) { s->color = c; }, to, duration);
}
inline Tween TweenFade(SpriteRenderer& sprite, float alpha, float duration) {
    SpriteRenderer* s = &sprite;
    return Tweens::FadeColor(
        s, [s] { return s->color; }, [s](const Color& c) { s->color = c; }, alpha, duration);
}

// The vertical field of view, in degrees.
inline Tween TweenFieldOfView(Camera& camera, float to, float duration) {
    Camera* c = &camera;
    return Tweens::To<float>(
        c, [c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, to, duration);
}

// The same, owned by the component that starts them (see Tweens::By).
inline Tween TweenColor(const Component& owner, Material& material, std::string_view property,
                        const Color& to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenColor(material, property, to, duration); });
}
inline Tween TweenColor(const Component& owner, Material& material, const Color& to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenColor(material, to, duration); });
}
inline Tween TweenFade(const Component& owner, Material& material, std::string_view property, float alpha,
                       float duration) {
    return Tweens::Owned(owner, [&] { return TweenFade(material, property, alpha, duration); });
}
inline Tween TweenFloat(const Component& owner, Material& material, std::string_view property, float to,
                        float duration) {
    return Tweens::Owned(owner, [&] { return TweenFloat(material, property, to, duration); });
}
inline Tween TweenColor(const Component& owner, SpriteRenderer& sprite, const Color& to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenColor(sprite, to, duration); });
}
inline Tween TweenFade(const Component& owner, SpriteRenderer& sprite, float alpha, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFade(sprite, alpha, duration); });
}
inline Tween TweenFieldOfView(const Component& owner, Camera& camera, float to, float duration) {
    return Tweens::Owned(owner, [&] { return TweenFieldOfView(camera, to, duration); });
}
}  // namespace eng
