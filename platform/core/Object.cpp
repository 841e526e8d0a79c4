/*
 * Gives each Object a slot in one global table and an id made of slot index and generation, so
 * Lookup can tell a live object from a slot that has been reused. Nothing here locks, so objects
 * should be created, looked up and destroyed on one thread.
 */
#include <cassert>
#include <vector>

#include "platform/scene.h"

namespace eng {

namespace {
struct Slot {
    Object* object = nullptr;
    // Starts at 1 because Lookup treats generation 0 as the null id.
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Makes old ids stale: {5, 1} stops matching once slot 5 is at generation 2. Wrapping skips 0
    // to keep the null id unused.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id_.index);
    --t.live;
}

Object* Object::Lookup(ObjectId id) {
    if (id.generation == 0) return nullptr;
    const Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace eng
