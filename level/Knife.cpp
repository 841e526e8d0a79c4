/*
 * While the knife is held, each late update takes the x the drag has left, clamps it to the
 * bounds, derives the progress and writes the position back; the body's sleep state then decides
 * the sound. Show has to come first, as it sets the bounds and the y and z to restore.
 */
#include "level/Knife.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(Knife)

void Knife::Show(eng::Vector2 minMaxX) {
    _currentProgress = 0.0f;
    _minMaxX = minMaxX;
    _startPosition = transform().localPosition();
    _currentX = _startPosition.x;
    gameObject().SetActive(true);
}

void Knife::Hide() {
    _isMoving = false;
    if (eng::AudioSource* source = _audioS.get()) source->Stop();
    gameObject().SetActive(false);
}

void Knife::OnSelect() {
    _isMoving = true;
    eng::Log::Info(fmt::format("Knife: grabbed at progress {0:.2f}", _currentProgress));
}

void Knife::OnDeselect() {
    _isMoving = false;
    eng::Log::Info(fmt::format("Knife: released at progress {0:.2f}", _currentProgress));
}

void Knife::CalculateProgress() {
    // With bounds -2 and 2, x = -1 gives |-1 - 2| / 4 = 0.75.
    const float length = std::fabs(_minMaxX.y - _minMaxX.x);
    // A line of zero length is refused at load; a knife shown on one stays at the start.
    _currentProgress = length > 0.0f ? std::fabs(_currentX - _minMaxX.y) / length : 0.0f;
}

void Knife::LateUpdate() {
    eng::AudioSource* source = _audioS.get();
    if (!_isMoving) {
        if (source) source->Stop();
        return;
    }
    // Starting from the shown position undoes any drift in y and z; x alone comes from the drag.
    _correctionPosition = _startPosition;
    _currentX = std::clamp(transform().localPosition().x, _minMaxX.x, _minMaxX.y);
    CalculateProgress();
    _correctionPosition.x = _currentX;
    transform().SetLocalPosition(_correctionPosition);

    const eng::Rigidbody* body = _rigidbody.get();
    const bool awake = body && !body->IsSleeping();
    if (!source) return;
    if (awake) {
        // Starting only when silent keeps the sound from restarting every frame.
        if (!source->isPlaying())
            if (SoundManagerLink* sounds = SoundManagerLink::Current())
                sounds->PlaySound(SoundManagerLink::kSliceSound, source, false);
    } else {
        source->Stop();
    }
}

}  // namespace silicone
