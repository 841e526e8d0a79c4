// Screen controls take pointer events through these interfaces, implemented by components on a UI object
// (or one of its parents): the press goes to the nearest object under the pointer that handles it.
#pragma once

#include "platform/math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    Vector2 position{0.0f};  // screen pixels, origin bottom-left
    Vector2 pressPosition{0.0f};
    int pointerId = 0;
    GameObject* pressTarget = nullptr;  // the object that took the press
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

}  // namespace eng
