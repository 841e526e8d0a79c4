// Input: pointer events (mouse and touch), keys, and the press path from a screen point to an object.
// The window's events become these in platform/input/SdlEvents (installed with the engine's systems);
// platform/input/Draggable drags an object under a held press.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    Vector2 position{0.0f};  // screen pixels, origin bottom-left
    int finger = 0;          // 0 is the pointer (mouse or first finger)
};

// A stage of picking: screen UI first (low order), then the world (colliders).
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    // Returns true when the event was taken (and must not reach later receivers).
    virtual bool OnPointer(const PointerEvent& event) = 0;
    // A direct tap on an object (the script driver's tap-direct): true when this receiver took it.
    virtual bool TapObject(GameObject& object) = 0;
    // The screen point where a real press would reach the object; false when this receiver has none.
    virtual bool ScreenPointOf(GameObject& /*object*/, Vector2& /*screen*/) { return false; }
};

// The window the device events come from (the renderer's): its pixels and its own changes.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Window pixels (origin top-left, as the window reports them) to screen points (origin bottom-left).
    virtual Vector2 WindowToScreen(float x, float y) const = 0;
    // Normalised touch coordinates (0..1, origin top-left) to screen points.
    virtual Vector2 TouchToScreen(float x, float y) const = 0;
    virtual void OnWindowResized() = 0;
    virtual void ToggleFullscreen() = 0;
    virtual void OnWindowClosed() = 0;
};

class Input {
public:
    // Set by whoever owns the window; null without one (headless).
    void SetWindowEvents(WindowEvents* window) { window_ = window; }
    WindowEvents* windowEvents() const { return window_; }

    // Queued by the window or the script driver; dispatched in frame step 5.
    void QueuePointer(const PointerEvent& event);
    void QueueKey(std::string name, bool down);

    void AddReceiver(PointerReceiver* receiver, int order);
    void RemoveReceiver(PointerReceiver* receiver);

    // The renderer provides the main camera's ray through a screen point; world picking uses it.
    using ScreenRayProvider = std::function<bool(Vector2 screen, Vector3& origin, Vector3& direction)>;
    void SetScreenRayProvider(ScreenRayProvider provider) { screenRay_ = std::move(provider); }
    bool ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
        return screenRay_ && screenRay_(screen, origin, direction);
    }
    // And the screen point of a world position (the driver's drag starts where its object is seen).
    using WorldToScreenProvider = std::function<bool(const Vector3& world, Vector2& screen)>;
    void SetWorldToScreenProvider(WorldToScreenProvider provider) { worldToScreen_ = std::move(provider); }
    bool WorldToScreenPoint(const Vector3& world, Vector2& screen) const {
        return worldToScreen_ && worldToScreen_(world, screen);
    }

    // Frame step 5.
    void Dispatch();

    // The press path that picking ends in: press hooks of the object's active, enabled components.
    void PressObject(GameObject& object);
    // The screen point where a press reaches the object (the receivers in order); the script driver
    // taps there, through the same picking as a mouse press.
    bool ScreenPointOf(GameObject& object, Vector2& screen);
    // What the last pointer press went to: the object picked under it (collider or graphic) and the
    // object that handles it (the same, or a UI handler above the graphic). Receivers report it.
    struct Press {
        Ref<GameObject> picked;
        Ref<GameObject> handler;
    };
    void NotePress(GameObject* picked, GameObject* handler) { lastPress_ = {picked, handler}; }
    const Press& lastPress() const { return lastPress_; }
    void ClearLastPress() { lastPress_ = {}; }
    void ReleasePressed();
    // A tap on an object through the receivers; false when nothing can take a press on it.
    bool TapObject(GameObject& object);
    // The same, queued for the next dispatch (the script driver's tap); release=false keeps it held.
    void QueueTapObject(GameObject& object, bool release = true);
    // True once if a queued tap found nothing to take it.
    bool TakeTapFailure() {
        const bool f = tapFailed_;
        tapFailed_ = false;
        return f;
    }

    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointerDownThisFrame_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointerUpThisFrame_; }
    Vector2 mousePosition() const { return pointer_; }
    int touchCount() const { return static_cast<int>(fingers_.size()); }
    Vector2 touchPosition(int i) const { return fingers_[i].position; }

private:
    struct Finger {
        int id;
        Vector2 position;
    };
    struct Receiver {
        PointerReceiver* r;
        int order;
    };
    std::vector<PointerEvent> queued_;
    std::vector<std::pair<std::string, bool>> queuedKeys_;
    std::vector<std::string> held_, down_, up_;
    std::vector<Receiver> receivers_;
    std::vector<Finger> fingers_;
    Vector2 pointer_{0.0f};
    bool pointerHeld_ = false, pointerDownThisFrame_ = false, pointerUpThisFrame_ = false;
    Ref<GameObject> pressed_;
    Press lastPress_;
    std::vector<std::pair<Ref<GameObject>, bool>> queuedTaps_;
    bool tapFailed_ = false;
    ScreenRayProvider screenRay_;
    WorldToScreenProvider worldToScreen_;
    WindowEvents* window_ = nullptr;
};

}  // namespace eng
