// An event that designer data wires to operations of scene objects (a button's click, a trigger's press),
// plus listeners added from code. A wired call names an object and an operation, "Type.Method" or "Method";
// the operation is one the component's type declares for named calls (Method in its Reflect).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace eng {

struct EventCall {
    Ref<GameObject> target;
    std::string method;
    int32_t argument = 0;  // passed to an operation that takes an integer

    template <class B>
    static void Reflect(B& t) {
        t.Field("target", &EventCall::target);
        t.Field("method", &EventCall::method);
        t.Field("argument", &EventCall::argument);
    }
};

class PersistentEvent {
public:
    std::vector<EventCall> calls;

    template <class B>
    static void Reflect(B& t) {
        t.Field("calls", &PersistentEvent::calls);
    }

    void AddListener(const void* key, std::function<void()> fn) {
        listeners_.push_back({key, std::move(fn)});
    }
    void RemoveListener(const void* key);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    // Runs the wired calls, then the listeners; a call whose target is gone, or that names no declared
    // operation of an active and enabled component, logs a warning and is skipped.
    void Invoke() const;

private:
    struct Listener {
        const void* key;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng
