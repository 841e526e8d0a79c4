/*
 * Plays one swirl and then removes it. Show prepares the main and wall materials and starts four
 * tweens on them; when the main colour tween completes, the end event runs and the object destroys
 * itself. Hide and DestroySelf end the swirl without calling that event.
 */
#include "mixing/SiliconeInclusion.h"

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/AssetCodecs.h"
#include "platform/tween/TweenRender.h"

namespace silicone {

ENG_REGISTER(SiliconeInclusion)

void SiliconeInclusion::Show(eng::Color color, eng::Color preMixedColor, float time, float newAngle,
                             EndEvent endEvent, int order) {
    _mixedColor = color;
    endEvent_ = std::move(endEvent);
    eng::Material* main = _renderer ? _renderer->material() : nullptr;
    eng::Material* wall = _wallRenderer ? _wallRenderer->material() : nullptr;
    if (!main || !wall) return;

    main->SetColor("_Color", preMixedColor);
    wall->SetColor("_Color", preMixedColor);
    main->SetFloat("_Alpha", 1.0f);
    wall->SetFloat("_Alpha", 0.0f);
    if (_settings && !_settings->InclusionTextures().empty()) {
        const auto& textures = _settings->InclusionTextures();
        const int pick = eng::Engine::Current().random.Range(0, static_cast<int>(textures.size()));
        main->SetTexture("_Texture", textures[pick].get());
    }
    main->SetRenderQueue(order);
    wall->SetRenderQueue(order);
    main->SetFloat("_Angle", newAngle);

    // Must come before the handles are overwritten, or tweens of an earlier Show would go on
    // writing to the same materials.
    KillTweens();
    // The wall starts a quarter of the way in and ends together with the main part: for time 2 it
    // waits 0.5 and runs 1.5.
    wallColorTW_ = eng::TweenColor(*this, *wall, "_Color", color, 0.75f * time)
                       .SetDelay(0.25f * time)
                       .SetEase(eng::Ease::Linear);
    _fadeTW = eng::TweenFloat(*this, *wall, "_Alpha", 1.0f, 0.75f * time)
                  .SetDelay(0.25f * time)
                  .SetEase(eng::Ease::Linear);
    progressTW_ = eng::TweenFloat(*this, *main, "_Progress", 1.0f, time).SetEase(eng::Ease::Linear);
    _colorTW =
        eng::TweenColor(*this, *main, "_Color", color, time).SetEase(eng::Ease::Linear).OnComplete([this] {
            if (endEvent_) {
                // Called from a local, so the function stays alive even if the callback sets
                // endEvent_ anew. DestroySelf comes after it, so the pointer passed is still
                // valid.
                EndEvent end = std::move(endEvent_);
                end(this);
            }
            DestroySelf();
        });
}

void SiliconeInclusion::Hide() {
    KillTweens();
    eng::Destroy(&gameObject(), 0.01f);
}

void SiliconeInclusion::DestroySelf() {
    KillTweens();
    eng::Destroy(&gameObject());
}

void SiliconeInclusion::KillTweens() {
    _colorTW.Kill();
    _fadeTW.Kill();
    progressTW_.Kill();
    wallColorTW_.Kill();
}

void SiliconeInclusion::OnDestroy() {
    // Covers removal from outside, where neither Hide nor DestroySelf has stopped the tweens.
    KillTweens();
}

}  // namespace silicone
