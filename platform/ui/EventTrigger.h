// Wires pointer down, up and click on a UI object to designer-set operations (and code listeners).
#pragma once

#include "platform/scene.h"
#include "platform/ui/PersistentEvent.h"
#include "platform/ui/PointerHandlers.h"

namespace eng {

// Each handler interface is forwarded to an event of its own, and the pointer data is dropped on
// the way, so listeners learn that something happened but not where.
class EventTrigger final : public Component,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler {
    ENG_COMPONENT(EventTrigger, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        // The strings name the events for reflection, separately from the C++ member names.
        t.Field("pointerDown", &EventTrigger::pointerDown);
        t.Field("pointerUp", &EventTrigger::pointerUp);
        t.Field("pointerClick", &EventTrigger::pointerClick);
    }

    PersistentEvent pointerDown, pointerUp, pointerClick;

    // Unlike Button, no interactable check comes first.
    void OnPointerDown(const PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { pointerClick.Invoke(); }
};

}  // namespace eng
