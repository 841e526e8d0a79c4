// A price tag of the shop: an item (machine, queue place or colour) that counts as bought once its
// paid amount reaches its price. The paid amount is kept in the persistent store under the tag's key;
// a purchase also stores a mark beside it, so that the item stays bought when its price rises later.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/PersistentEvent.h"
#include "platform/ui/Text.h"

namespace silicone {

class BuyControl final : public eng::Component {
    ENG_COMPONENT(BuyControl, eng::Component)
public:
    enum class ObjectName : int { machine = 0, queue = 1, color = 2 };
    friend constexpr std::array<ObjectName, 3> EnumValues(ObjectName) {
        return {ObjectName::machine, ObjectName::queue, ObjectName::color};
    }

    template <class B>
    static void Reflect(B& t);

    static const char* NameOf(ObjectName name);

    int32_t ClickValue = 0;
    eng::Vector3 TargetScale{0.0f};
    float AmountValue = 0.0f;
    float ActiveValue = 1.0f;
    eng::Ref<eng::Transform> buyTransform;
    float Amount = 0.0f;
    eng::Ref<eng::Image> FillImage;
    eng::Ref<eng::Text> AmountText;
    eng::PersistentEvent completeEvent;
    int32_t stageNumb = 0;
    int32_t index = 0;
    int32_t ObjectNum = 0;
    ObjectName objectName = ObjectName::machine;
    bool isComplete = false;
    eng::Tween puncTween;
    eng::Vector3 buyCanvasLocalScale{1.0f};

    static constexpr float kPunchTime = 0.2f;
    static constexpr float kPunchFactor = 0.8f;

    // "Active_" + kind + "_" + ObjectNum + stageNumb ("Active_machine_10").
    std::string StorageKey() const;
    // The purchase mark beside the amount: StorageKey() + "_bought", the integer 1 once paid for.
    std::string BoughtKey() const { return StorageKey() + "_bought"; }
    // Paid for (whatever the price is now), or the amount paid covers today's price.
    bool IsBought() const { return bought_ || ActiveValue >= Amount; }
    // The stored amount paid; one that is not a float, not finite or negative reads as 0 (not bought).
    float StoredActiveValue() const;

    // The price change of the remote configuration at creation.
    static float AdjustedPrice(float designerPrice, int32_t remoteChange);

    // What a purchase charges: the price truncated to an integer, never below 0.
    static int32_t Price(float amount);

    // Wired to the price tag's pointer events.
    void pointerDown() { TryPurchaseItem(); }
    void pointerUp() { isComplete = true; }
    void TryPurchaseItem();

    void Awake() override;
    void OnDestroy() override;

private:
    void AdjustPrice();
    void RefreshDisplay();

    bool bought_ = false;
};

template <class B>
void BuyControl::Reflect(B& t) {
    using C = BuyControl;
    t.Field("ClickValue", &C::ClickValue);
    t.Field("TargetScale", &C::TargetScale);
    t.Field("AmountValue", &C::AmountValue);
    t.Field("ActiveValue", &C::ActiveValue);
    t.Field("buyTransform", &C::buyTransform);
    t.Field("Amount", &C::Amount);
    t.Field("FillImage", &C::FillImage);
    t.Field("AmountText", &C::AmountText);
    t.Field("completeEvent", &C::completeEvent);
    t.Field("stageNumb", &C::stageNumb);
    t.Field("index", &C::index);
    t.Field("ObjectNum", &C::ObjectNum);
    t.Field("objectName", &C::objectName);
    t.Field("isComplete", &C::isComplete);
    t.Property(
        "puncTween", [](const C& c) { return c.puncTween.IsActive(); }, [](C&, bool) {});
    t.Field("buyCanvasLocalScale", &C::buyCanvasLocalScale);
    t.Method("pointerDown", &C::pointerDown);
    t.Method("pointerUp", &C::pointerUp);
}

}  // namespace silicone
