// The trash bin: takes taps and plays its reaction when a product lands in it.
#pragma once

#include "platform/render/ParticleSystem.h"
#include "platform/scene.h"

namespace silicone {

class TrashController final : public eng::Component {
    ENG_COMPONENT(TrashController, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("trashEffect", &TrashController::trashEffect);
    }

    eng::Ref<eng::ParticleSystem> trashEffect;

    void OnTrashPlay();
    void OnMouseDown() override;
};

}  // namespace silicone
