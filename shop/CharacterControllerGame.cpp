/*
 * Takes one customer through a visit: walking to a queue place, waiting against a countdown, being
 * served or losing patience, and walking out to be destroyed. MoveToTargetFunc starts the
 * WalkingControl coroutine, which sets inQueue and timer_active on arrival; Update counts down
 * only while both hold. GiveColor or the expired timer ends the wait, and both set
 * giveColorColorBool so that a visit is settled once. Leave and HappyLeave share WalkOut and
 * schedule DestroySelf.
 */
#include "shop/CharacterControllerGame.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "app/LogText.h"
#include "mixing/GameManager.h"
#include "mixing/ShopTutorialLink.h"
#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "shop/CustomerGenerator.h"
#include "shop/CustomerLook.h"
#include "shop/HudKeepOut.h"
#include "shop/MatchRateEffect.h"
#include "shop/MoneyManager.h"
#include "shop/QueueArea.h"
#include "shop/RandomCharacterAnimator.h"

namespace silicone {

ENG_REGISTER(CharacterControllerGame)

namespace {
// How far (across the floor) a target may lie from the navigation mesh and still be walked to.
constexpr float kOffMeshTolerance = 0.3f;
}  // namespace

// A reference that is already set is kept. The countdown is filled again on arrival, so time spent
// walking costs no patience.
void CharacterControllerGame::Start() {
    timer = wait_time;
    if (!randomCharacterAnimator)
        randomCharacterAnimator = gameObject().GetComponent<RandomCharacterAnimator>();
}

// Looks the component up itself while the reference is unset, so animation calls also work before
// Start has run. The result can be null, which callers test.
eng::Animator* CharacterControllerGame::Anim() const {
    RandomCharacterAnimator* r = randomCharacterAnimator.get();
    if (!r) r = gameObject().GetComponent<RandomCharacterAnimator>();
    return r ? r->Anim.get() : nullptr;
}

// With walkingControl the customer also queues on arrival; without it the customer just walks and
// no countdown begins. The place is remembered so that FreePlace can hand it back later.
void CharacterControllerGame::MoveToTargetFunc(eng::Transform* target, bool walkingControl,
                                               QueueArea* place) {
    eng::NavMeshAgent* a = agent.get();
    if (target && a) {
        const eng::Vector3 goal = target->position();
        eng::Vector3 onMesh;
        // The height difference is zeroed, so only the offset across the floor counts. A goal at x
        // 2.0 with its mesh point at x 2.2 is 0.2 away and reachable; at x 2.4 it is 0.4 away and
        // is not.
        const bool reachable =
            eng::NavMesh::SamplePosition(goal, onMesh) &&
            glm::length(eng::Vector3(onMesh.x - goal.x, 0.0f, onMesh.z - goal.z)) <= kOffMeshTolerance;
        if (reachable) {
            // A queue place is approached from behind the row, clear of the customers standing in it.
            const eng::Vector3 behind = goal + eng::Vector3(0.0f, 0.0f, kApproachFromBehind);
            // Kept for WalkingControl, which sends the agent on to the place itself once it has
            // reached the point behind the row.
            approachGoal_ = goal;
            approaching_ = walkingControl && eng::NavMesh::SamplePosition(behind, onMesh) &&
                           glm::length(eng::Vector3(onMesh.x - behind.x, 0.0f, onMesh.z - behind.z)) <=
                               kOffMeshTolerance;
            a->SetDestination(approaching_ ? behind : goal);
        } else {
            eng::Log::Warning("CharacterControllerGame: no path to " + target->gameObject().path() +
                              "; the customer is placed there");
            // WalkingControl treats a disabled agent as arrived, so a customer placed this way
            // still joins the queue.
            a->SetEnabled(false);
            transform().SetPosition(goal);
        }
    }
    if (walkingControl) {
        queue_target_script = place;
        // The handle is kept so that WalkOut can stop a walk that is still running.
        walking_ = StartCoroutine(WalkingControl());
    }
}

// Runs in two legs when approaching_ is set: first to the point behind the row, then to the place.
// A missing or disabled agent ends either wait at once.
eng::Routine CharacterControllerGame::WalkingControl() {
    if (approaching_) {
        co_await eng::WaitForSeconds{0.5f};
        // A time limit for the first leg: a blocked customer turns toward its place anyway instead
        // of waiting behind the row for good.
        const double turnAt = engine().time.time + kGiveUpWalkingAfter;
        co_await eng::WaitUntil{[this, turnAt] {
            eng::NavMeshAgent* a = agent.get();
            return !a || !a->isActiveAndEnabled() || a->remainingDistance() <= kArrivedWithin ||
                   engine().time.time >= turnAt;
        }};
        approaching_ = false;
        if (eng::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled())
            a->SetDestination(approachGoal_);
    }
    co_await eng::WaitForSeconds{0.5f};
    // Slowed down by another customer in the way is not arrived: slow counts near the place only, or
    // once the walk has taken so long that the place cannot be reached.
    const double giveUpAt = engine().time.time + kGiveUpWalkingAfter;
    // Speed is tested first, so a customer still at walking pace has not arrived, even close to
    // the place or past giveUpAt. Once slow, it needs either to be near or to have run out of
    // time.
    co_await eng::WaitUntil{[this, giveUpAt] {
        eng::NavMeshAgent* a = agent.get();
        if (!a || !a->isActiveAndEnabled()) return true;
        if (glm::length(a->velocity()) >= RandomCharacterAnimator::kWalkSpeed) return false;
        return a->remainingDistance() <= kArrivedWithin || engine().time.time >= giveUpAt;
    }};
    if (giveColorColorBool) co_return;  // served while walking in: it is leaving already
    // Customers arriving together knock once.
    if (SoundManagerLink* sounds = SoundManagerLink::Current())
        sounds->PlayEffect(SoundManagerLink::kCustomerKnock, false, 1.0f);
    // From here Update runs the countdown, already during the short pause before the bar appears.
    inQueue = true;
    timer_active = true;
    timer = wait_time;
    // Stand where it stopped: the last creep toward the exact point would turn it away again.
    if (eng::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->ResetPath();
    transform().SetEulerAngles(eng::Vector3(0.0f, 180.0f, 0.0f));
    co_await eng::WaitForSeconds{0.35f};
    // Checked again because the customer may have been served during the pause; showing the bar
    // then would undo CloseCanvas.
    if (!giveColorColorBool) ShowBarFrame(true);
}

// The frame is the parent of the fill image, so switching it hides or shows the bar as a whole.
void CharacterControllerGame::ShowBarFrame(bool on) {
    if (eng::Image* fill = fill_image.get())
        if (eng::Transform* frame = fill->transform().parent()) frame->gameObject().SetActive(on);
}

// Sets the bubble's height so that its tip sits a fixed share of the view's height above the head
// of the active model. It runs every frame but stops early while the bubble is hidden or the head
// has moved less than half a pixel on screen.
void CharacterControllerGame::PlaceBubbleOverHead() {
    eng::GameObject* bubble = TargetColorCanvas.get();
    const RandomCharacterAnimator* r = randomCharacterAnimator.get();
    const auto* rect = bubble ? bubble->GetComponent<eng::RectTransform>() : nullptr;
    const eng::Camera* cam = eng::Camera::main();
    if (!rect || !r || !cam || !bubble->activeInHierarchy()) return;
    eng::GameObject* model = nullptr;
    for (const auto& c : r->Characters)
        if (c && c->activeSelf()) model = c.get();
    if (!model) return;
    // The head's top on screen: the top of the highest of the model's parts, at its middle.
    float top = -1e9f;
    eng::Vector3 crown(0.0f);
    for (const eng::MeshRenderer* m : model->GetComponentsInChildren<eng::MeshRenderer>(false)) {
        const eng::Bounds b = m->bounds();
        if (b.center.y + b.extents.y <= top) continue;
        top = b.center.y + b.extents.y;
        crown = eng::Vector3(b.center.x, top, b.center.z);
    }
    // Still at its starting value: the model has no active mesh part to measure, so the bubble
    // stays where it is.
    if (top < -1e8f) return;
    const float head = cam->WorldToScreenPoint(crown).y;
    // Placed again for another model, or when the head moved on screen (the camera, an animation).
    if (model == bubbleModel_.get() && std::abs(head - bubbleHead_) < 0.5f) return;
    bubbleModel_ = model;
    bubbleHead_ = head;
    auto* clear = bubble->GetComponent<StayClearOfHud>();
    eng::Transform& bt = bubble->transform();
    // With a StayClearOfHud component the height is read and written through its rest height,
    // otherwise directly on the transform.
    float y = clear ? clear->RestHeight() : bt.localPosition().y;
    auto rest = [&](float at) {
        if (clear) {
            clear->SetRestHeight(at);
        } else {
            eng::Vector3 local = bt.localPosition();
            local.y = at;
            bt.SetLocalPosition(local);
        }
    };
    // The pointer's tip, below the bubble's rectangle, as far above the head on screen as the gap; the
    // bubble turns to the camera, so its tip is measured where it is, and the height found by steps.
    const float gap = kBubbleOverHead * cam->pixelRect().height;
    const eng::Vector3 tipLocal(0.0f, rect->rect().y - kBubblePointer, 0.0f);
    // Each step raises the bubble by one unit to learn how many pixels that is worth, then
    // corrects by the remaining error. With the head at 600, a gap of 40, the tip at 560 and 100
    // pixels per unit, y grows by 0.8. Perspective changes the pixels per unit with height, hence
    // the repetition.
    for (int step = 0; step < 3; ++step) {
        rest(y);
        const float tip = cam->WorldToScreenPoint(bt.TransformPoint(tipLocal)).y;
        rest(y + 1.0f);
        const float perUnit = cam->WorldToScreenPoint(bt.TransformPoint(tipLocal)).y - tip;
        // Raising the bubble hardly moves it up the screen, so dividing would throw it far away.
        if (perUnit <= 1e-3f) break;
        y += (head + gap - tip) / perUnit;
    }
    // Needed after the loop because the last probe left the bubble one unit too high.
    rest(y);
}

void CharacterControllerGame::Update() {
    PlaceBubbleOverHead();
    if (!timer_active || !inQueue) return;
    timer -= engine().time.deltaTime;
    // With a wait_time of 30 and 12 seconds left the bar is 0.4 full; a wait_time of 0 gives an
    // empty bar instead of a division by zero.
    if (eng::Image* fill = fill_image.get()) fill->SetFillAmount(wait_time > 0.0f ? timer / wait_time : 0.0f);
    eng::Animator* bubble = targetColorAnimator.get();
    // The shorter limit is tested first, since a timer of 5 also satisfies the 15-second one.
    if (timer <= 6.0f) {
        RandomBoredCaller();
        if (bubble) bubble->speed = 3.0f;
    } else if (timer <= 15.0f) {
        RandomBoredCaller();
        if (bubble) bubble->speed = 1.5f;
    } else if (bubble) {
        bubble->speed = 1.0f;
    }
    if (timer <= 0.0f) {
        SoundManagerLink::PlayEffectNow(SoundManagerLink::kCustomerGrumble);
        FreePlace();
        timer_active = false;
        inQueue = false;
        // Marks the visit as settled, so GiveColor ignores a colour that arrives after time ran
        // out.
        giveColorColorBool = true;
        CloseCanvas();
        Leave();
    }
}

void CharacterControllerGame::FreePlace() {
    if (QueueArea* place = queue_target_script.get()) place->queue_free = true;
}

// Settles the visit by the match rate. The first call wins; later ones return before any money,
// sound or animation. It may come while the customer is still walking in, which WalkingControl
// checks for.
void CharacterControllerGame::GiveColor(float rate) {
    if (giveColorColorBool) return;
    giveColorColorBool = true;
    eng::Log::Info("Match Rate : " + LogText::Of(rate));
    if (ShopTutorialLink* tutorial = ShopTutorialLink::Running())
        tutorial->HideHint(ShopTutorialLink::Hint::ThrowToMan);
    MatchRateEffect* effect = MatchRateEffect::Instance();
    // The comparison is strict: a rate equal to kHappyAbove counts as angry and earns nothing
    // here.
    if (rate > kHappyAbove) {
        if (effect) effect->MatchRateShow(rate, &gameObject(), true);
        if (MoneyManager* money = MoneyManager::Instance())
            money->MoneyAdd(static_cast<float>(ChangeValue), rate);
        SoundManagerLink::PlayEffectNow(SoundManagerLink::kCoinJingle);
        if (eng::ParticleSystem* p = ShockParticle.get()) p->Play();
        HappyAnim();
        inQueue = false;
        timer_active = false;
        FreePlace();
        CloseCanvas();
        // The place is already free, but the customer stays another second for the reaction to
        // play. Invoke finds the method by name, so a rename must change this string too.
        Invoke("HappyLeave", 1.0f);
    } else {
        if (effect) effect->MatchRateShow(rate, &gameObject(), false);
        AngryAnim();
        SoundManagerLink::PlayEffectNow(SoundManagerLink::kCustomerGrumble);
        if (eng::ParticleSystem* p = AngryParticle.get()) p->Play();
        FreePlace();
        timer_active = false;
        inQueue = false;
        CloseCanvas();
        Invoke("Leave", 1.0f);
    }
}

void CharacterControllerGame::CloseCanvas() {
    if (eng::Image* fill = fill_image.get()) fill->SetFillAmount(0.0f);
    ShowBarFrame(false);
    if (eng::GameObject* bubble = TargetColorCanvas.get()) bubble->SetActive(false);
}

// Stops the walk in first; otherwise WalkingControl could still send the agent back to the queue
// place. Without an exit or a working agent the customer stays where it is until DestroySelf.
void CharacterControllerGame::WalkOut() {
    StopCoroutine(walking_);
    CustomerGenerator* generator = CustomerGenerator::Instance();
    eng::Transform* exit = generator ? generator->leave_target.get() : nullptr;
    eng::NavMeshAgent* a = agent.get();
    if (!exit || !a || !a->isActiveAndEnabled()) return;
    // Back out of the row first, so that the way to the exit passes behind the customers still in it.
    const eng::Vector3 behind = transform().position() + eng::Vector3(0.0f, 0.0f, kApproachFromBehind);
    eng::Vector3 onMesh;
    if (eng::NavMesh::SamplePosition(behind, onMesh) &&
        glm::length(eng::Vector3(onMesh.x - behind.x, 0.0f, onMesh.z - behind.z)) <= kOffMeshTolerance) {
        a->SetDestination(behind);
        // Takes over the handle of the stopped walk, as the exit is only set once the customer has
        // backed out.
        walking_ = StartCoroutine(LeaveRow(exit->position()));
    } else {
        a->SetDestination(exit->position());
    }
}

eng::Routine CharacterControllerGame::LeaveRow(eng::Vector3 exit) {
    co_await eng::WaitForSeconds{0.2f};
    const double turnAt = engine().time.time + 1.5;
    co_await eng::WaitUntil{[this, turnAt] {
        eng::NavMeshAgent* a = agent.get();
        return !a || !a->isActiveAndEnabled() || a->remainingDistance() <= kArrivedWithin ||
               engine().time.time >= turnAt;
    }};
    if (eng::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(exit);
}

// The unhappy way out, called directly when time runs out and through Invoke after a poor match.
// The floating text gets the value as a negative amount.
void CharacterControllerGame::Leave() {
    WalkOut();
    if (eng::GameObject* bubble = TargetColorCanvas.get()) bubble->SetActive(false);
    if (eng::Image* fill = fill_image.get()) fill->SetFillAmount(0.0f);
    ShowBarFrame(false);
    if (MatchRateEffect* effect = MatchRateEffect::Instance())
        effect->FloatingTextCaller(-ChangeValue, &gameObject());
    Invoke("DestroySelf", kLeaveDestroyDelay);
}

// The carrying coroutine is started apart from walking_, so the StopCoroutine in WalkOut does not
// cut it off.
void CharacterControllerGame::HappyLeave() {
    StartCoroutine(CarryRoutine());
    HappyLeaveAnim();
    WalkOut();
    if (MatchRateEffect* effect = MatchRateEffect::Instance())
        effect->FloatingTextCaller(ChangeValue, &gameObject());
    Invoke("DestroySelf", kLeaveDestroyDelay);
}

eng::Routine CharacterControllerGame::CarryRoutine() {
    co_await eng::WaitForSeconds{0.3f};
    eng::GameObject* toy = emptySilicone.get();
    if (!toy) co_return;
    // Held in the hand of the model in use (its local place, rotation and size are the ones in the hand).
    RandomCharacterAnimator* model = randomCharacterAnimator.get();
    // Passing false keeps the toy's local values, so they now count from the hand; without a hand
    // it stays under its present parent.
    if (CustomerLook* look = model ? model->Look.get() : nullptr)
        if (eng::GameObject* hand = look->carryPoint.get()) toy->transform().SetParent(&hand->transform(), false);
    toy->SetActive(true);
    if (auto* renderer = toy->GetComponentInChildren<eng::Renderer>(true))
        if (eng::Material* m = renderer->material()) m->SetColor(requestColor);
}

// Gives the toy's world scale along x as it will be in the hand, before or after CarryRoutine
// moves it there. A hand scale of 0.5 and a local scale of 2 give 1; no toy gives 0.
float CharacterControllerGame::CarriedToyScale() const {
    const eng::GameObject* toy = emptySilicone.get();
    if (!toy) return 0.0f;
    const RandomCharacterAnimator* model = randomCharacterAnimator.get();
    const CustomerLook* look = model ? model->Look.get() : nullptr;
    const eng::GameObject* hand = look ? look->carryPoint.get() : nullptr;
    // In the hand its local scale counts from the hand's.
    if (hand) return hand->transform().lossyScale().x * toy->transform().localScale().x;
    return toy->transform().lossyScale().x;
}

void CharacterControllerGame::DestroySelf() {
    eng::Destroy(&gameObject());
}

void CharacterControllerGame::UpdateTargetColor() {
    if (eng::Image* swatch = TargetColorImage.get()) swatch->color = RoundTo8Bits(requestColor);
    if (eng::Text* label = ChangeValueText.get()) label->SetText("+" + std::to_string(ChangeValue));
}

// Clamps each channel to 0..1 and snaps it to a multiple of 1/255: 0.5 becomes 127.5, rounds to
// 128 and returns as about 0.502.
eng::Color CharacterControllerGame::RoundTo8Bits(const eng::Color& c) {
    auto round8 = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return std::nearbyint(clamped * 255.0f) / 255.0f;  // halves to even
    };
    return {round8(c.r), round8(c.g), round8(c.b), round8(c.a)};
}

// The highlight of the model in use takes precedence over the customer's own.
void CharacterControllerGame::SetHighlight(bool on) {
    RandomCharacterAnimator* r = randomCharacterAnimator.get();
    eng::HighlightEffect* h = r && r->highlightEffect ? r->highlightEffect.get() : highlightEffect.get();
    if (h) h->SetHighlighted(on);
}

// Only reports which customer was pressed; the reaction is up to the event's listeners.
void CharacterControllerGame::OnMouseDown() {
    GameManager::OnMouseDownCustomer.Invoke(this);
}

void CharacterControllerGame::ResetCharacter() {
    if (RandomCharacterAnimator* r = randomCharacterAnimator.get()) r->ResetCharacter();
}

// Update calls this on every frame of the last 15 seconds, so the value may change from one frame
// to the next.
void CharacterControllerGame::RandomBoredCaller() {
    if (eng::Animator* a = Anim()) a->SetInteger("Bored", engine().random.Range(0, 3));
}

void CharacterControllerGame::HappyAnim() {
    if (eng::Animator* a = Anim()) a->SetTrigger("Happy");
}

void CharacterControllerGame::AngryAnim() {
    if (eng::Animator* a = Anim()) a->Play("Angry");
}

void CharacterControllerGame::HappyLeaveAnim() {
    if (eng::Animator* a = Anim()) a->SetBool("Carry", true);
}

void CharacterControllerGame::CarryAnim() {
    if (eng::Animator* a = Anim()) a->SetTrigger("Carry");
}

}  // namespace silicone
