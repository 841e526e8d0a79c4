// Binds a canvas to the restoring camera while the level is restoring and to the mixing camera
// afterwards. When the canvas's camera changes, the restoring camera is switched on and the mixing
// camera off (and back), so the world seen behind the canvas is the one its buttons belong to. With a
// mixing camera set, it starts in the mixing state; without one (a scene of the restoring phase
// alone) the restoring camera stays as it is.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace silicone {

class CameraChanger final : public eng::Component {
    ENG_COMPONENT(CameraChanger, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_canvas", &CameraChanger::_canvas);
        t.Field("_mixingCamera", &CameraChanger::_mixingCamera);
        t.Field("_restoringCamera", &CameraChanger::_restoringCamera);
        t.Field("_switchCameras", &CameraChanger::_switchCameras);
        t.Method("OnMixingFinished", &CameraChanger::OnMixingFinished);
        t.Method("OnRestoringFinished", &CameraChanger::OnRestoringFinished);
    }

    void OnMixingFinished();
    void OnRestoringFinished();

    void Awake() override;
    void OnDestroy() override;

private:
    void Use(eng::Camera* active, eng::Camera* other);

    eng::Ref<eng::Canvas> _canvas;
    eng::Ref<eng::Camera> _mixingCamera;
    eng::Ref<eng::Camera> _restoringCamera;
    // Several changers may share the cameras; one of them switches them.
    bool _switchCameras = true;
};

}  // namespace silicone
