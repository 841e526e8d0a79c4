// The overlay drawn along the knife's line: it shows the furthest progress the knife has reached through
// the "_Progress" parameter of its own material, and never shrinks back while it follows the knife.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene.h"

namespace silicone {

class Knife;

class KnifeCutLine final : public eng::Component {
    ENG_COMPONENT(KnifeCutLine, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr const char* PROGRESS = "_Progress";

    // Binds the knife and takes the renderer's own material; the overlay starts hidden.
    void Setup(Knife* knife);
    void Show();
    // Full line, then hidden at once or after _hideDelay seconds.
    void Hide(bool delayed);
    void DelayedHide();

    float LastProgress() const { return _lastProgress; }
    bool CanCheckProgress() const { return _canCheckProgress; }
    // What the material shows (0 before Setup).
    float ShownProgress() const;
    eng::Renderer* OverlayRenderer() const { return _renderer.get(); }

    void LateUpdate() override;

private:
    void SetProgress(float value);

    eng::Ref<eng::Renderer> _renderer;
    float _hideDelay = 0.1f;
    eng::Ref<eng::Material> _material;
    eng::Ref<Knife> _knife;
    float _lastProgress = 0.0f;
    bool _canCheckProgress = false;
};

template <class B>
void KnifeCutLine::Reflect(B& t) {
    t.Field("_renderer", &KnifeCutLine::_renderer);
    t.Field("_hideDelay", &KnifeCutLine::_hideDelay);
    t.Field("_knife", &KnifeCutLine::_knife);
    t.Field("_lastProgress", &KnifeCutLine::_lastProgress);
    t.Field("_canCheckProgress", &KnifeCutLine::_canCheckProgress);
    t.Property(
        "_Progress", [](const KnifeCutLine& c) { return c.ShownProgress(); }, [](KnifeCutLine&, float) {});
    t.Method("DelayedHide", &KnifeCutLine::DelayedHide);
}

}  // namespace silicone
