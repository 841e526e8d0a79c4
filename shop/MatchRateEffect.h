// The big "Match %" label over a served customer, and the floating plus and minus numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets.h"
#include "platform/prefab.h"
#include "platform/render/Camera.h"
#include "platform/scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace silicone {

class MatchRateEffect final : public eng::Component {
    ENG_COMPONENT(MatchRateEffect, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("MatchText", &MatchRateEffect::MatchText);
        t.Field("MyCamera", &MatchRateEffect::MyCamera);
        t.Field("CanvasRect1", &MatchRateEffect::CanvasRect1);
        t.Field("greenType", &MatchRateEffect::greenType);
        t.Field("redType", &MatchRateEffect::redType);
        t.Field("FloatingTextPrefab", &MatchRateEffect::FloatingTextPrefab);
        t.Field("asdas", &MatchRateEffect::asdas);
        t.Field("Canvas", &MatchRateEffect::Canvas);
    }

    static constexpr float kPopTime = 1.0f;
    static constexpr float kDriftTime = 1.8f;
    static constexpr float kShownScale = 2.0f;
    static constexpr float kClearance = 8.0f;  // canvas units kept free around the label

    eng::Ref<eng::Text> MatchText;
    eng::Ref<eng::Camera> MyCamera;
    eng::Ref<eng::RectTransform> CanvasRect1;
    eng::ColorGradient greenType;
    eng::ColorGradient redType;
    eng::Asset<eng::Prefab> FloatingTextPrefab;
    eng::Ref<eng::GameObject> asdas;
    eng::Ref<eng::GameObject> Canvas;

    static MatchRateEffect* Instance() { return instance_.get(); }

    // "<size=40><#E5E2E2>Match</color></size> %" and the rate truncated.
    static std::string MatchLabel(float rate);

    void MatchRateShow(float rate, eng::GameObject* customer, bool positive);
    void FloatingTextCaller(int32_t value, eng::GameObject* customer);

    // The screen box (pixels) the shown label holds over its whole drift; false while it is hidden.
    bool Reserved(eng::Rect& out) const;

    void Start() override;
    void OnDestroy() override;

private:
    eng::Rect reserved_;
    bool shown_ = false;

    static inline eng::Ref<MatchRateEffect> instance_;
};

}  // namespace silicone
