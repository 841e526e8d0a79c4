/*
 * Flies pooled banknotes to an icon that pulses as they land. EffectStart takes an inactive note
 * from MoneyList, scatters it and tweens it to BanknoteTarget; the completion callback pulses the
 * icon and deactivates the note. The active flag is therefore the only record of which notes are
 * in flight, and switching it off returns a note to the pool.
 */
#include "shop/GainMoneyEffect.h"

#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {

ENG_REGISTER(GainMoneyEffect)

void GainMoneyEffect::Start() {
    instance_ = this;
}

void GainMoneyEffect::OnDestroy() {
    if (instance_ == this) instance_.reset();
    if (eng::Transform* icon = BanknoteTarget.get()) eng::Tweens::KillTarget(*icon);
    for (const auto& note : MoneyList)
        if (note) eng::Tweens::KillTarget(*note);
}

void GainMoneyEffect::Update() {
    // Developer shortcut.
    if (engine().input.GetKeyDown("G")) EffectStart();
}

void GainMoneyEffect::EffectStart() {
    eng::GameObject* note = nullptr;
    for (const auto& n : MoneyList)
        if (n && !n->activeSelf()) {
            note = n.get();
            break;
        }
    eng::Transform* icon = BanknoteTarget.get();
    if (!note || !icon) return;
    eng::Transform& tr = note->transform();
    // The last flight left the note at the icon, so it goes back to its parent's origin before the
    // random offset is added.
    tr.SetLocalPosition(eng::Vector3(0.0f));
    note->SetActive(true);
    eng::Random& random = engine().random;
    const float dx = static_cast<float>(random.Range(0, 100));
    const float dy = static_cast<float>(random.Range(0, 100));
    const float dz = static_cast<float>(random.Range(0, 100));
    tr.SetPosition(tr.position() + eng::Vector3(dx, dy, dz));
    eng::Ref<eng::GameObject> noteRef(note);
    eng::Ref<eng::Transform> iconRef(icon);
    // The peak is taken from this object's own scale, not the icon's: at scale 1 the icon grows to
    // 1.2 and then returns to 1.
    const eng::Vector3 punchScale = transform().localScale() * 1.2f;
    const eng::Ref<GainMoneyEffect> self(this);
    eng::Tweens::By(*this)
        .Move(tr, icon->position(), kFlightTime)
        .OnComplete([self, noteRef, iconRef, punchScale] {
            if (eng::Transform* target = iconRef.get()) {
                // Another note may have landed just before. Completing its growth tween runs that
                // tween's callback, which starts the shrink, so a kill has to follow or two scale
                // tweens would fight over the icon.
                eng::Tweens::CompleteTarget(*target);
                eng::Tweens::KillTarget(*target);  // what completing started
                eng::Tweens::By(*self).Scale(*target, punchScale, kIconPunchTime).OnComplete([self, iconRef] {
                    if (eng::Transform* t = iconRef.get())
                        eng::Tweens::By(*self).Scale(*t, eng::Vector3(1.0f), kIconPunchTime);
                });
            }
            if (noteRef) noteRef->SetActive(false);
        });
}

void GainMoneyEffect::ShakeMoneyImage() {
    eng::Transform* icon = BanknoteTarget.get();
    if (!icon) return;
    // A killed pulse leaves the icon at whatever scale it had reached, so the scale is set to 1
    // before the punch starts from it.
    eng::Tweens::KillTarget(*icon);
    icon->SetLocalScale(eng::Vector3(1.0f));
    eng::Tweens::By(*this).PunchScale(*icon, eng::Vector3(1.0f), 0.2f, 10, 1.0f);
}

}  // namespace silicone
