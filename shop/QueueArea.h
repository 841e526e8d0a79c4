// One queue place of the shop: while free and active it calls the next customer, at most once per
// delayTime (counted from call to call, on the fixed step).
#pragma once

#include "platform/scene.h"
#include "platform/ui/Image.h"

namespace silicone {

class QueueArea final : public eng::Component {
    ENG_COMPONENT(QueueArea, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("queue_free", &QueueArea::queue_free);
        t.Field("delayTime", &QueueArea::delayTime);
        t.Field("dynamicDelay", &QueueArea::dynamicDelay);
        t.Field("fill_image", &QueueArea::fill_image);
    }

    bool queue_free = true;
    float delayTime = 1.0f;
    float dynamicDelay = 0.0f;
    eng::Ref<eng::Image> fill_image;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace silicone
