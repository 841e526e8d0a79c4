// The weak tween handle.
#include <cmath>

#include "platform/tween/TweenSlot.h"

namespace eng {

// Every Tween method reaches its slot through here. The handle stores ids, not pointers, so each
// call looks up the manager and then the slot, and a failure at either step yields null.
struct TweenAccess {
    static TweenManager* Manager(const Tween& h) {
        // Generation 0 means the handle refers to no tween, so the manager lookup is skipped.
        return h.generation_ ? TweenManager::FromId(h.manager_) : nullptr;
    }
    static TweenSlot* Slot(const Tween& h, TweenManager** manager = nullptr) {
        TweenManager* m = Manager(h);
        // Written even when null, which is why callers may leave their pointer uninitialised.
        if (manager) *manager = m;
        return m ? m->Resolve(h) : nullptr;
    }
    static void Rearm(TweenManager& m, TweenSlot& s) { m.Rearm(s); }
    static void Die(TweenManager& m, TweenSlot& s) { m.Die(s); }
    static void Complete(TweenManager& m, TweenSlot& s) { m.CompleteSlot(s); }
    static bool Alive(const TweenManager& m, const TweenSlot& s) { return m.Alive(s); }
};

bool Tween::IsActive() const {
    TweenManager* m;
    const TweenSlot* s = TweenAccess::Slot(*this, &m);
    // A non-null slot implies a non-null manager, so the order of this test protects the
    // dereference.
    return s && TweenAccess::Alive(*m, *s);
}

void Tween::Kill(bool complete) {
    TweenManager* m;
    TweenSlot* s = TweenAccess::Slot(*this, &m);
    if (!s) return;
    if (complete)
        TweenAccess::Complete(*m, *s);
    else
        TweenAccess::Die(*m, *s);
}

void Tween::Complete() {
    Kill(true);
}

Tween& Tween::SetEase(Ease ease) {
    // These values fail the range tests in EvaluateEase and so select the default overshoot and
    // period, and amplitude 1.
    return SetEase(ease, -1.0f, 0.0f);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    TweenManager* m;
    if (TweenSlot* s = TweenAccess::Slot(*this, &m)) {
        s->ease = ease;
        s->easeParam = overshootOrAmplitude;
        s->easePeriod = period;
        // The last SetEase call wins: this undoes the flag set by the curve overload.
        s->useCurve = false;
        TweenAccess::Rearm(*m, *s);
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    TweenManager* m;
    if (TweenSlot* s = TweenAccess::Slot(*this, &m)) {
        // The keys are copied, so the caller's curve need not outlive the tween.
        s->curve.assign(curve.keys.begin(), curve.keys.end());
        s->useCurve = true;
        TweenAccess::Rearm(*m, *s);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager* m;
    if (TweenSlot* s = TweenAccess::Slot(*this, &m)) {
        // Once started, the delay is fixed unless the slot is atOnce.
        if (s->started && !s->atOnce) return *this;
        // NaN, infinite and negative delays become 0.
        s->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
        TweenAccess::Rearm(*m, *s);
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenSlot* s = TweenAccess::Slot(*this)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenManager* m;
    if (TweenSlot* s = TweenAccess::Slot(*this, &m)) {
        if (s->started && !s->atOnce) return *this;
        s->relative = relative;
        TweenAccess::Rearm(*m, *s);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenSlot* s = TweenAccess::Slot(*this)) s->onComplete = std::move(callback);
    return *this;
}

float Tween::Duration() const {
    const TweenSlot* s = TweenAccess::Slot(*this);
    return s ? s->duration : 0.0f;
}

float Tween::Elapsed() const {
    const TweenSlot* s = TweenAccess::Slot(*this);
    if (!s) return 0.0f;
    if (s->atOnce) return s->duration;
    // The slot's elapsed time includes the delay. With delay 1 and duration 2, elapsed 0.5 reports
    // 0, 2.5 reports 1.5 and 4 reports 2.
    const float t = s->elapsed - s->delay;
    return t < 0.0f ? 0.0f : (t > s->duration ? s->duration : t);
}

float Tween::ElapsedPercentage() const {
    const TweenSlot* s = TweenAccess::Slot(*this);
    if (!s) return 0.0f;
    // Avoids dividing by a zero duration; such a tween reports 1 only when atOnce.
    if (s->duration <= 0.0f) return s->atOnce ? 1.0f : 0.0f;
    return Elapsed() / s->duration;
}

ObjectId Tween::owner() const {
    const TweenSlot* s = TweenAccess::Slot(*this);
    return s ? s->owner : ObjectId{};
}

ObjectId Tween::target() const {
    const TweenSlot* s = TweenAccess::Slot(*this);
    return s ? s->target : ObjectId{};
}

}  // namespace eng
