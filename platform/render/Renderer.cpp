/*
 * Keeps a renderer's material slots and gives out private copies of them when a caller wants to
 * write. Each copy is owned by the renderer that made it and is also listed in one process-wide
 * set. That set is how a renderer receiving materials as data tells another renderer's copy from a
 * shared asset. Drawing only reads the slots.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <unordered_set>

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/render/ComponentList.h"

namespace eng {

ENG_REGISTER(Renderer)

namespace {
std::unordered_set<const Material*>& InstanceSet() {
    static auto* s = new std::unordered_set<const Material*>();
    return *s;
}
}  // namespace

bool IsRendererInstanceMaterial(const Material* m) {
    return m && InstanceSet().count(m) != 0;
}

Renderer::~Renderer() {
    // Done while the copies still exist: an address left in the set could later match an unrelated
    // material allocated in the same place.
    for (const auto& i : instances_) InstanceSet().erase(i.get());
}

void Renderer::OnEnable() {
    ComponentList<Renderer>::Get().Add(this);
}
void Renderer::OnDisable() {
    ComponentList<Renderer>::Get().Remove(this);
}

void Renderer::SetSharedMaterial(Material* m) {
    if (slots_.empty())
        slots_.push_back(m);
    else
        slots_[0] = m;
}

bool Renderer::Owns(const Material* m) const {
    for (const auto& i : instances_)
        if (i.get() == m) return true;
    return false;
}

Material* Renderer::Own(size_t slot) {
    if (slots_.size() <= slot) slots_.resize(slot + 1);
    Material* current = slots_[slot].get();
    if (current && Owns(current)) return current;
    const Material* source = current ? current : Assets::DefaultMaterial();
    auto copy = source->Clone();
    Material* raw = copy.get();
    InstanceSet().insert(raw);
    instances_.push_back(std::move(copy));
    // The slot has to hold the new copy before the sweep below, which would otherwise find it
    // unused and free it.
    slots_[slot] = raw;
    // Copies no slot uses any more are dropped.
    std::erase_if(instances_, [&](const std::unique_ptr<Material>& inst) {
        const bool used = std::any_of(slots_.begin(), slots_.end(),
                                      [&](const Ref<Material>& s) { return s.get() == inst.get(); });
        if (!used) InstanceSet().erase(inst.get());
        return !used;
    });
    return raw;
}

Material* Renderer::material() {
    return Own(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // A renderer without slots still yields one entry: Own(0) creates the slot and fills it with a
    // copy of the default material.
    for (size_t i = 0; i < std::max<size_t>(1, slots_.size()); ++i) out.push_back(Own(i));
    return out;
}

void Renderer::SetMaterialsFromData(std::vector<Ref<Material>> m) {
    slots_ = std::move(m);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Material* cur = slots_[i].get();
        // Shared assets and copies this renderer already owns stay in their slots as they are.
        if (cur && !Owns(cur) && IsRendererInstanceMaterial(cur)) Own(i);
    }
}

Material* Renderer::DrawMaterial(size_t i) const {
    Material* m = i < slots_.size() ? slots_[i].get() : nullptr;
    return m ? m : Assets::DefaultMaterial();
}

}  // namespace eng
