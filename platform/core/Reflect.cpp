#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/codecs.h"
#include "platform/scene.h"

namespace eng {

double ShortestFloat(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
    *res.ptr = '\0';
    const double d = std::strtod(buf, nullptr);
    // Readers go text -> double -> float; where that double rounding misses, keep the exact double.
    return static_cast<float>(d) == v ? d : static_cast<double>(v);
}

bool ReadFloatMember(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // absent members keep their value
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    if (!FitsIn<float>(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) { registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(t);
    return out;
}

Object* NarrowReference(Object* found, const TypeInfo* componentType, bool wantTransform, bool wantGameObject) {
    GameObject* go = dynamic_cast<GameObject*>(found);
    if (!go) {
        if (auto* tr = dynamic_cast<Transform*>(found)) go = &tr->gameObject();
        else if (auto* c = dynamic_cast<Component*>(found)) go = &c->gameObject();
    }
    if (wantGameObject) return go;
    if (wantTransform) return go ? &go->transform() : nullptr;
    if (componentType) {
        if (auto* c = dynamic_cast<Component*>(found); c && c->GetType().IsA(componentType->name)) return c;
        if (!go) return nullptr;
        for (auto& c : go->components())
            if (c->GetType().IsA(componentType->name)) return c.get();
        return nullptr;
    }
    return found;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "Component";
        TypeBuilder<Component> b(i);
        Component::Reflect(b);
        i.downcast = [](Component* c) -> void* { return c; };
        return i;
    }();
    return info;
}

}  // namespace eng
