// A customer: walks to its queue place, shows the colour it wants and the money it offers, waits while
// its patience runs down, and leaves happy (paying), angry, or out of patience.
#pragma once

#include <cstdint>

#include "mixing/ProductCustomer.h"
#include "platform/animation.h"
#include "platform/highlight.h"
#include "platform/navigation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace silicone {

class QueueArea;
class RandomCharacterAnimator;

class CharacterControllerGame final : public eng::Component, public ProductCustomer {
    ENG_COMPONENT(CharacterControllerGame, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr float kHappyAbove = 85.0f;
    static constexpr float kLeaveDestroyDelay = 3.0f;
    // Arrival: stopped within this distance of the place, or stopped after this many seconds.
    static constexpr float kArrivedWithin = 0.4f;
    static constexpr double kGiveUpWalkingAfter = 12.0;
    // How far behind its queue place (away from the counter) a customer walks first, and walks back to
    // before it heads for the exit.
    static constexpr float kApproachFromBehind = 1.0f;

    eng::Ref<eng::NavMeshAgent> agent;
    eng::Ref<eng::HighlightEffect> highlightEffect;
    eng::Ref<QueueArea> queue_target_script;
    bool inQueue = false;
    eng::Ref<eng::Image> fill_image;
    eng::Ref<eng::Image> TargetColorImage;
    eng::Ref<eng::Text> ChangeValueText;
    eng::Ref<eng::Text> gainValueText;
    bool timer_active = false;
    float wait_time = 5.0f;
    float timer = 0.0f;
    eng::Ref<eng::GameObject> TargetColorCanvas;
    eng::Color requestColor = eng::Color::white();
    int32_t ChangeValue = 0;
    // Served or out of patience (the field GiveColorColorBool).
    bool giveColorColorBool = false;
    eng::Ref<RandomCharacterAnimator> randomCharacterAnimator;
    eng::Ref<eng::GameObject> emptySilicone;
    eng::Ref<eng::ParticleSystem> AngryParticle;
    eng::Ref<eng::ParticleSystem> ShockParticle;
    eng::Ref<eng::Animator> targetColorAnimator;

    void MoveToTargetFunc(eng::Transform* target, bool walkingControl, QueueArea* place);
    void GiveColor(float rate) override;
    void UpdateTargetColor();
    void Leave();
    void HappyLeave();
    void CloseCanvas();
    void DestroySelf();
    void ResetCharacter();
    void RandomBoredCaller();
    void HappyAnim();
    void AngryAnim();
    void HappyLeaveAnim();
    void CarryAnim();

    // The request colour as the bubble shows it: each channel clamped and rounded to 8 bits.
    static eng::Color RoundTo8Bits(const eng::Color& c);

    // ProductCustomer
    eng::Component& CustomerComponent() override { return *this; }
    eng::Color RequestColor() const override { return requestColor; }
    bool GiveColorColorBool() const override { return giveColorColorBool; }
    void SetHighlight(bool on) override;
    float CarriedToyScale() const override;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;

private:
    eng::Routine WalkingControl();
    eng::Routine CarryRoutine();
    eng::Routine LeaveRow(eng::Vector3 exit);
    eng::Animator* Anim() const;
    void FreePlace();
    void WalkOut();
    void ShowBarFrame(bool on);
    // Puts the bubble's pointer (its pivot) just over the head of the model in use, once per model.
    void PlaceBubbleOverHead();

    static constexpr float kBubbleOverHead = 0.006f;  // picture heights between the head and the pointer
    static constexpr float kBubblePointer = 34.0f;    // canvas units the pointer (at the pulse's widest)
                                                      // reaches below the bubble

    RoutineHandle walking_;
    eng::Ref<eng::GameObject> bubbleModel_;  // the model the bubble was last placed over
    float bubbleHead_ = 0.0f;                // and where its head's top was on screen then
    bool approaching_ = false;  // on the way to the point behind the place
    eng::Vector3 approachGoal_{0.0f};
};

template <class B>
void CharacterControllerGame::Reflect(B& t) {
    using C = CharacterControllerGame;
    t.Field("agent", &C::agent);
    t.Field("highlightEffect", &C::highlightEffect);
    t.Field("queue_target_script", &C::queue_target_script);
    t.Field("inQueue", &C::inQueue);
    t.Field("fill_image", &C::fill_image);
    t.Field("TargetColorImage", &C::TargetColorImage);
    t.Field("ChangeValueText", &C::ChangeValueText);
    t.Field("gainValueText", &C::gainValueText);
    t.Field("timer_active", &C::timer_active);
    t.Field("wait_time", &C::wait_time);
    t.Field("timer", &C::timer);
    t.Field("TargetColorCanvas", &C::TargetColorCanvas);
    t.Field("requestColor", &C::requestColor);
    t.Field("ChangeValue", &C::ChangeValue);
    t.Field("GiveColorColorBool", &C::giveColorColorBool);
    t.Field("randomCharacterAnimator", &C::randomCharacterAnimator);
    t.Field("emptySilicone", &C::emptySilicone);
    t.Field("AngryParticle", &C::AngryParticle);
    t.Field("ShockParticle", &C::ShockParticle);
    t.Field("targetColorAnimator", &C::targetColorAnimator);
    t.Method("Leave", &C::Leave);
    t.Method("HappyLeave", &C::HappyLeave);
    t.Method("CloseCanvas", &C::CloseCanvas);
    t.Method("DestroySelf", &C::DestroySelf);
    // The bubble's tap area forwards presses here (taps on the character behind a machine's zone).
    t.Method("OnMouseDown", &C::OnMouseDown);
}

}  // namespace silicone
