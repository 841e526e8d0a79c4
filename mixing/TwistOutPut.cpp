/*
 * Rates a finished product and hands it over, or throws it away and passes its colour to the bin's
 * effect. The colour is read from the mesh material each time and compared with the customer's
 * request. A click only raises GameManager's product event and serves nothing itself.
 * ServeProductWithTimeCaller starts a short coroutine that ends in ServeProduct; both ServeProduct
 * and TrashProduct report the outlet to GameManager by machineID.
 */
#include "mixing/TwistOutPut.h"

#include <string>

#include "app/LogText.h"
#include "mixing/ColorMixer.h"
#include "mixing/GameManager.h"
#include "mixing/ProductCustomer.h"
#include "mixing/RollingMachine.h"
#include "mixing/TrashController.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/tween.h"

namespace silicone {

ENG_REGISTER(TwistOutPut)

eng::Color TwistOutPut::ProductColor() const {
    // Falls back to white without a renderer or material, so such a product gets the no-hue rating
    // in ServeProduct.
    eng::Renderer* r = outPutMeshRenderer.get();
    eng::Material* m = r ? r->sharedMaterial() : nullptr;
    return m ? m->GetColor("_MainColor") : eng::Color::white();
}

void TwistOutPut::OnMouseDown() {
    eng::Transform& tr = transform();
    // Clicks are ignored while this object or its first child is still being tweened.
    if (eng::Tweens::IsTweening(tr)) return;
    if (tr.childCount() > 0 && eng::Tweens::IsTweening(*tr.GetChild(0))) return;
    GameManager* gm = GameManager::Instance();
    RollingMachine* machine = gm ? gm->Machine(machineID) : nullptr;
    if (machine && !machine->HasWhiteSilicone() && canClick) GameManager::OnMouseDownProduct.Invoke(this);
}

void TwistOutPut::ServeProductWithTimeCaller(ProductCustomer* customer) {
    StartCoroutine(ServeProductWithTime(customer));
}

eng::Routine TwistOutPut::ServeProductWithTime(ProductCustomer* customer) {
    // The customer may leave during the wait.
    eng::Ref<eng::Component> who(customer ? &customer->CustomerComponent() : nullptr);
    co_await eng::WaitForSeconds{0.2f};
    // The reference is tested again after the wait; without a customer the outlet is still
    // reported as served.
    ServeProduct(who ? ProductCustomer::Of(who.get()) : nullptr);
}

bool TwistOutPut::HasNoSaturation(eng::Color color) {
    // A grey's hue reads as red's; greys and black are rated as white is. The margin absorbs the
    // rounding of the mixing rules.
    float h = 0.0f, s = 0.0f, v = 0.0f;
    ColorMixer::RGBToHSV(color, h, s, v);
    return s < 1e-4f;
}

void TwistOutPut::ServeProduct(ProductCustomer* customer) {
    const eng::Color color = ProductColor();
    const eng::Color request = customer ? customer->RequestColor() : eng::Color::white();
    float rate = ColorMixer::CheckColor(color, request, false);
    // Without a hue the computed match is replaced by a random rating between 30 and 60, whatever
    // the request was.
    if (HasNoSaturation(color)) rate = static_cast<float>(engine().random.Range(30, 60));
    eng::Log::Info("Percent" + LogText::Of(rate));
    if (customer) customer->GiveColor(rate);
    if (GameManager* gm = GameManager::Instance()) gm->OnOutPutServed(machineID);
    eng::Haptics::Pulse(eng::HapticType::MediumImpact);
}

void TwistOutPut::TrashProduct(TrashController* trash) {
    // The bin's burst takes the thrown toy's colour, a lighter tint beside it.
    if (eng::ParticleSystem* fx = trash ? trash->trashEffect.get() : nullptr) {
        const eng::Color c = ProductColor();
        fx->startColor = c;
        // Each channel goes halfway to white: 0.2 becomes 0.6, and 1 stays 1.
        fx->startColor2 = eng::Color(0.5f + 0.5f * c.r, 0.5f + 0.5f * c.g, 0.5f + 0.5f * c.b, 1.0f);
    }
    if (GameManager* gm = GameManager::Instance()) gm->OnOutPutServed(machineID);
    if (trash) trash->OnTrashPlay();
}

}  // namespace silicone
