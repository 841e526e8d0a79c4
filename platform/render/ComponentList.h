// The enabled components of one kind (cameras, lights, renderers...), registered from their enable hooks.
// Entries are weak handles tagged with the engine they belong to; queries see the running engine's only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace eng {

template <class T>
class ComponentList {
public:
    static ComponentList& Get() {
        static ComponentList* list = new ComponentList();  // outlives every component
        return *list;
    }

    void Add(T* c) {
        Remove(c);
        entries_.push_back({Ref<T>(c), &c->engine(), ++serial_});
    }
    void Remove(T* c) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return !e.ref || e.ref.get() == c; }),
                       entries_.end());
    }
    // Live entries of the engine, in enabling order.
    std::vector<T*> Of(const Engine* engine) const {
        std::vector<T*> out;
        Collect(engine, out);
        return out;
    }
    // Calls f with every live entry of the engine, in enabling order (no list is made).
    template <class F>
    void ForEach(const Engine* engine, F&& f) const {
        for (const auto& e : entries_)
            if (e.engine == engine)
                if (T* t = e.ref.get()) f(t);
    }
    void Collect(const Engine* engine, std::vector<T*>& out) const {
        out.clear();
        for (const auto& e : entries_)
            if (e.engine == engine)
                if (T* t = e.ref.get()) out.push_back(t);
    }
    uint64_t OrderOf(const T* c) const {
        for (const auto& e : entries_)
            if (e.ref.get() == c) return e.serial;
        return 0;
    }

private:
    struct Entry {
        Ref<T> ref;
        const Engine* engine;
        uint64_t serial;
    };
    std::vector<Entry> entries_;
    uint64_t serial_ = 0;
};

}  // namespace eng
