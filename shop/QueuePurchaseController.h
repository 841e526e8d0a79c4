// One queue place's reveal when it is bought: its floor marking grows in, its price tag goes, the
// place itself (and the area beside it, if any) appears.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace silicone {

class QueuePurchaseController final : public eng::Component {
    ENG_COMPONENT(QueuePurchaseController, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        using Q = QueuePurchaseController;
        t.Field("QueueMesh", &Q::QueueMesh);
        t.Field("BuyCanvas", &Q::BuyCanvas);
        t.Field("QueueTarget", &Q::QueueTarget);
        t.Field("NextArea", &Q::NextArea);
        t.Method("QueueActive", &Q::QueueActive);
    }

    static constexpr float kGrowTime = 0.5f;

    eng::Ref<eng::Renderer> QueueMesh;
    eng::Ref<eng::GameObject> BuyCanvas;
    eng::Ref<eng::GameObject> QueueTarget;
    eng::Ref<eng::GameObject> NextArea;

    void QueueActive();

    void Awake() override;
    void OnDestroy() override { growTween_.Kill(); }

private:
    eng::Tween growTween_;
    eng::Vector3 meshScale_{1.0f};
};

}  // namespace silicone
