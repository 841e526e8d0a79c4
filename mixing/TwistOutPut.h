// The product outlet of a machine: the twisted toy waiting to be served or thrown away.
#pragma once

#include <cstdint>

#include "platform/highlight.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class ProductCustomer;
class TrashController;

class TwistOutPut final : public eng::Component {
    ENG_COMPONENT(TwistOutPut, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("outPutMeshRenderer", &TwistOutPut::outPutMeshRenderer);
        t.Field("machineID", &TwistOutPut::machineID);
        t.Field("canClick", &TwistOutPut::canClick);
        t.Field("highlightEffect", &TwistOutPut::highlightEffect);
    }

    eng::Ref<eng::Renderer> outPutMeshRenderer;
    int32_t machineID = 0;
    bool canClick = false;
    eng::Ref<eng::HighlightEffect> highlightEffect;

    // The product colour ("_MainColor" of its material).
    eng::Color ProductColor() const;
    // White, grey or black: no hue to rate against a request.
    static bool HasNoSaturation(eng::Color color);

    void ServeProductWithTimeCaller(ProductCustomer* customer);
    eng::Routine ServeProductWithTime(ProductCustomer* customer);
    void ServeProduct(ProductCustomer* customer);
    void TrashProduct(TrashController* trash);

    void OnMouseDown() override;
};

}  // namespace silicone
