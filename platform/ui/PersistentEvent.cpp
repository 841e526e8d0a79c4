/*
 * Resolves wired calls by name at the time of each invocation, looking through the target's
 * components, and then runs the listeners added from code. Both lists are copied before use, so
 * callbacks can change the event while it runs.
 */
#include "platform/ui/PersistentEvent.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/engine.h"

namespace eng {

void PersistentEvent::RemoveListener(const void* key) {
    // Removes every listener registered under the key, not just the first.
    std::erase_if(listeners_, [&](const Listener& l) { return l.key == key; });
}

void PersistentEvent::Invoke() const {
    const std::vector<EventCall> wired = calls;  // a call may change the event
    for (const EventCall& call : wired) {
        GameObject* go = call.target.get();
        if (!go) {
            Log::Warning("event: the target of \"" + call.method + "\" is gone");
            continue;
        }
        // Splits at the last dot: "Door.Open" asks for Open on a Door, while plain "Open" accepts
        // a component of any type.
        const size_t dot = call.method.rfind('.');
        const std::string type = dot == std::string::npos ? std::string() : call.method.substr(0, dot);
        const std::string method = dot == std::string::npos ? call.method : call.method.substr(dot + 1);
        bool called = false;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            const TypeInfo& t = c->GetType();
            if (!type.empty() && !t.IsA(type)) continue;
            const MethodInfo* m = t.FindMethod(method);
            if (!m) continue;
            Ref<Component> keep(c.get());
            Engine::Current().Guard([&] {
                if (m->callInt)
                    m->callInt(t.downcast(keep.get()), call.argument);
                else
                    m->call(t.downcast(keep.get()));
            });
            called = true;
            // Only the first matching component is called, even if others declare the same
            // operation.
            break;
        }
        if (!called)
            Log::Warning("event: " + go->name() + " has no active operation \"" + call.method + "\"");
    }
    // A listener removed by an earlier one still runs this time, and one added now waits for the
    // next Invoke.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) Engine::Current().Guard([&] { l.fn(); });
}

}  // namespace eng
