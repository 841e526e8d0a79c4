/*
 * Swaps a canvas between two cameras: both handlers go through Use with the roles reversed.
 */
#include "level/CameraChanger.h"

#include "app/EventsManager.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CameraChanger)

void CameraChanger::Awake() {
    EventsManager::OnMixingFinished.Add(this, &CameraChanger::OnMixingFinished);
    // A level starts mixing: with a mixing camera given, the restoring one waits switched off.
    if (_mixingCamera) OnRestoringFinished();
}

void CameraChanger::OnDestroy() {
    EventsManager::OnMixingFinished.Remove(this, &CameraChanger::OnMixingFinished);
}

void CameraChanger::OnMixingFinished() {
    Use(_restoringCamera.get(), _mixingCamera.get());
}

void CameraChanger::OnRestoringFinished() {
    Use(_mixingCamera.get(), _restoringCamera.get());
}

void CameraChanger::Use(eng::Camera* active, eng::Camera* other) {
    if (eng::Canvas* canvas = _canvas.get()) canvas->worldCamera = active;
    // The canvas is rebound even when this changer leaves the switching to another; with no active
    // camera, the other one stays as it is.
    if (!_switchCameras || !active) return;
    active->SetEnabled(true);
    // One camera may fill both roles and must then stay on.
    if (other && other != active) other->SetEnabled(false);
}

}  // namespace silicone
