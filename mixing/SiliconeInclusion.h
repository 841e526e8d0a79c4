// One swirl of a new colour drawn over the silicone lump while an earlier colour change still runs.
#pragma once

#include <functional>

#include "mixing/RollingSettings.h"
#include "platform/assets.h"
#include "platform/render/Renderer.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class SiliconeInclusion final : public eng::Component {
    ENG_COMPONENT(SiliconeInclusion, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    using EndEvent = std::function<void(SiliconeInclusion*)>;

    eng::Color MixedColor() const { return _mixedColor; }

    // color: the new mixed colour; preMixedColor: the cube colour; time: length of the swirl.
    void Show(eng::Color color, eng::Color preMixedColor, float time, float newAngle, EndEvent endEvent,
              int order);
    void Hide();
    void DestroySelf();

    void OnDestroy() override;

private:
    void KillTweens();

    eng::Asset<RollingSettings> _settings;
    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Renderer> _wallRenderer;
    eng::Tween _colorTW;
    eng::Tween _fadeTW;
    eng::Color _mixedColor;

    eng::Tween progressTW_, wallColorTW_;
    EndEvent endEvent_;
};

template <class B>
void SiliconeInclusion::Reflect(B& t) {
    t.Field("_settings", &SiliconeInclusion::_settings);
    t.Field("_renderer", &SiliconeInclusion::_renderer);
    t.Field("_wallRenderer", &SiliconeInclusion::_wallRenderer);
    t.Property(
        "_colorTW", [](const SiliconeInclusion& s) { return s._colorTW.IsActive(); },
        [](SiliconeInclusion&, bool) {});
    t.Property(
        "_fadeTW", [](const SiliconeInclusion& s) { return s._fadeTW.IsActive(); },
        [](SiliconeInclusion&, bool) {});
    t.Field("_mixedColor", &SiliconeInclusion::_mixedColor);
}

}  // namespace silicone
