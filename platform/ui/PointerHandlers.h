// Screen controls take pointer events through these interfaces, implemented by components on a UI object
// (or one of its parents): the press goes to the nearest object under the pointer that handles it.
#pragma once

#include "platform/math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    Vector2 position{0.0f};  // screen pixels, origin bottom-left
    Vector2 pressPosition{0.0f};
    Vector2 delta{0.0f};  // since the last event of this pointer
    int pointerId = 0;
    bool dragging = false;
    GameObject* pressTarget = nullptr;  // the object that took the press
    GameObject* dragTarget = nullptr;   // the drag handler under the press
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A click: press and release over the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Drags: a held press that moves past the drag threshold begins a drag on the nearest drag handler
// under the press; every further move drags it; the release ends it. A drag handler that is not the
// press's own target cancels the press (its pointer up runs at the drag's start, and no click follows).
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace eng
