// The product outlet of a machine: the twisted toy waiting to be served or thrown away.
#pragma once

#include <cstdint>

#include "platform/highlight.h"
#include "platform/render/Renderer.h"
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
        t.Field("_isSent", &TwistOutPut::_isSent);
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

    // On its way to the bin or a customer: it can no longer be selected. A new product (the twist
    // object shown again) clears it.
    void MarkSent() { _isSent = true; }
    bool IsSent() const { return _isSent; }

    void OnEnable() override { _isSent = false; }
    void OnMouseDown() override;

private:
    bool _isSent = false;
};

}  // namespace silicone
