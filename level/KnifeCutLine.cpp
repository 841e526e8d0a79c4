/*
 * Copies the knife's progress into a material in late update, keeping only increases. Setup has to
 * run before Show, because SetProgress does nothing until a material is held. Show restarts the
 * line from zero and turns following on; Hide turns it off.
 */
#include "level/KnifeCutLine.h"

#include "level/Knife.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(KnifeCutLine)

void KnifeCutLine::Setup(Knife* knife) {
    _knife = knife;
    eng::Renderer* renderer = _renderer.get();
    _material = renderer ? renderer->material() : nullptr;
    _canCheckProgress = false;
    if (renderer) renderer->gameObject().SetActive(false);
}

void KnifeCutLine::Show() {
    if (eng::Renderer* renderer = _renderer.get()) renderer->gameObject().SetActive(true);
    SetProgress(0.0f);
    _lastProgress = 0.0f;
    _canCheckProgress = true;
}

void KnifeCutLine::Hide(bool delayed) {
    // Following stops first, so the full line set next is not overwritten by the knife during the
    // delay.
    _canCheckProgress = false;
    SetProgress(1.0f);
    if (delayed)
        Invoke("DelayedHide", _hideDelay);
    else
        DelayedHide();
}

void KnifeCutLine::DelayedHide() {
    if (eng::Renderer* renderer = _renderer.get()) renderer->gameObject().SetActive(false);
}

float KnifeCutLine::ShownProgress() const {
    const eng::Material* m = _material.get();
    return m ? m->GetFloat(PROGRESS) : 0.0f;
}

void KnifeCutLine::SetProgress(float value) {
    if (eng::Material* m = _material.get()) m->SetFloat(PROGRESS, value);
}

void KnifeCutLine::LateUpdate() {
    if (!_canCheckProgress) return;
    const Knife* knife = _knife.get();
    if (!knife) return;
    const float progress = knife->CurrentProgress();
    // Readings of 0.3, 0.6 and 0.4 in turn leave 0.6 shown.
    if (progress > _lastProgress) {
        _lastProgress = progress;
        SetProgress(progress);
    }
}

}  // namespace silicone
