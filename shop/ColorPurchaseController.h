// Turns the colours' bought state into scenery: restores bought colours half a second after its
// first frame, shows a colour's stand when it is bought, offers the next colour, raises the second
// shop stage at the fourth colour and lays the stands out in two rows there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class BuyControl;
class CustomerGenerator;

class ColorPurchaseController final : public eng::Component {
    ENG_COMPONENT(ColorPurchaseController, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        using C = ColorPurchaseController;
        t.Field("customerGenerator", &C::customerGenerator);
        t.Field("buyControlList", &C::buyControlList);
        t.Field("IsThisActive", &C::IsThisActive);
        t.Field("isCameraMove", &C::isCameraMove);
        t.Field("cameraMove", &C::cameraMove);
        t.Method("UpdateList", &C::UpdateList);
        t.Method("ColorActiveOnList", &C::ColorActiveOnList);
        t.Method("UpdateColorPosition", &C::UpdateColorPosition);
    }

    static constexpr float kRestoreDelay = 0.5f;
    static constexpr int32_t kStage2Color = 3;

    eng::Ref<CustomerGenerator> customerGenerator;
    std::vector<eng::Ref<BuyControl>> buyControlList;
    bool IsThisActive = false;
    bool isCameraMove = false;
    eng::Ref<eng::Component> cameraMove;

    static ColorPurchaseController* Instance() { return instance_.get(); }

    void UpdateList();
    // Completion events of the colours' price tags.
    void ColorActiveOnList(int32_t i);
    // The two rows of stands of the second stage.
    void UpdateColorPosition();
    // Called when the shop tutorial finishes: offers colour 2 if the tutorial held it back.
    void OfferHeldBack();
    // Where stand k stands at the second stage (x and z; y stays the stand's height).
    static eng::Vector3 Stage2Position(size_t k, float height);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Child i of the buy control's object: 0 the stand, 1 the price tag, 2 the confetti.
    eng::GameObject* Part(size_t i, int child) const;
    void ShowTag(size_t i, bool on);
    bool Bought(size_t i) const;
    void RaiseElementCount();

    bool stage2Subscribed_ = false;
    static inline eng::Ref<ColorPurchaseController> instance_;
};

}  // namespace silicone
