// Developer scene: logs what the drag on its object does (grab, moving and at rest, release with the
// place it was let go), for the touch-drag test scene.
#pragma once

#include "platform/input/Draggable.h"
#include "platform/scene.h"

namespace silicone {

class TouchDragTester final : public eng::Component {
    ENG_COMPONENT(TouchDragTester, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_draggable", &TouchDragTester::_draggable);
        t.Method("OnSelect", &TouchDragTester::OnSelect);
        t.Method("OnDeselect", &TouchDragTester::OnDeselect);
    }

    eng::Ref<eng::Draggable> _draggable;  // the object's own when not set

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // Designer-wired to a Draggable's onGrab / onRelease, as the knife's are.
    void OnSelect();
    void OnDeselect();

private:
    void OnGrab();
    void OnRelease();

    eng::Ref<eng::Draggable> bound_;
    bool wasMoving_ = false;
};

}  // namespace silicone
