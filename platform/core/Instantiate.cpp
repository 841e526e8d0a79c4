/*
 * Copies an object subtree in stages. CloneTree builds objects and components under the graph's
 * staging object and records which clone belongs to which original; InstantiateImpl then copies
 * the reflected fields through JSON, runs OnCloned and finally moves the clone to its real parent.
 * The map has to be complete before any field is copied, because a field may refer to a part of
 * the tree that comes later.
 */
#include <unordered_map>

#include "platform/codecs.h"
#include "platform/core/SceneGraph.h"

namespace eng {

namespace {

// Writes references as raw ids and reads them back through the original-to-clone map, so that
// references inside the cloned subtree point at the clones and the rest stay as they were.
class CloneResolver final : public RefResolver {
public:
    explicit CloneResolver(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
    Object* ResolveObject(const json& v, std::string& error) override {
        ObjectId id{v.at("$i").get<uint32_t>(), v.at("$g").get<uint32_t>()};
        Object* o = Object::Lookup(id);
        // The generation stored with the index makes Lookup fail for an object that has died, even
        // if its slot has been reused.
        if (!o) {
            error = "live object";
            return nullptr;
        }
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    json DescribeObject(const Object* o) override { return json{{"$i", o->id().index}, {"$g", o->id().generation}}; }

private:
    // Held by reference, so the map must outlive the resolver.
    const std::unordered_map<const Object*, Object*>& map_;
};

GameObject* CloneTree(const GameObject& src, Transform& parent, std::unordered_map<const Object*, Object*>& map,
                      std::vector<std::pair<const Component*, Component*>>& comps) {
    GameObject* dst = GameObject::Create(src.name(), &parent);
    // Done while the clone has no components or children, so this call itself reaches no component
    // hooks.
    dst->SetActive(src.activeSelf());
    dst->SetTag(src.tag());
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    map[&src] = dst;
    // The transform is not in the component list, yet fields may refer to it directly, so it needs
    // its own entry.
    map[&src.transform()] = &dst->transform();
    for (auto& c : src.components()) {
        Component* n = dst->AddComponentOfType(c->GetType());
        // A component that cannot be added gets no map entry, so references to it keep pointing at
        // the original.
        if (!n) continue;
        map[c.get()] = n;
        // Parents come before children here, and both the field copy and OnCloned follow this
        // order.
        comps.emplace_back(c.get(), n);
    }
    for (auto& ch : src.children()) CloneTree(*ch, dst->transform(), map, comps);
    return dst;
}

GameObject* InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    Engine& e = Engine::Current();
    GameObject& staging = e.graph().staging();
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> comps;
    GameObject* clone = CloneTree(original, staging.transform(), map, comps);
    clone->SetName(original.name() + "(Clone)");
    CloneResolver resolver(map);
    for (auto& [from, to] : comps) {
        const TypeInfo& t = from->GetType();
        // downcast takes a non-const pointer; the original is only handed to the field getters.
        void* src = t.downcast(const_cast<Component*>(from));
        void* dst = t.downcast(to);
        for (const auto& f : t.fields) {
            CodecContext ctx;
            ctx.refs = &resolver;
            json v = f.get(src, ctx);
            CodecContext rctx;
            rctx.refs = &resolver;
            f.set(dst, v, rctx);
        }
    }
    // A separate pass, so OnCloned runs only after the field copy has gone over all components and
    // may look at others in the clone.
    for (auto& [from, to] : comps) to->OnCloned(*from);
    if (!pos) {
        if (parent) {
            // Local pose of the original under the new parent.
        } else {
            // With neither pose nor parent, the original's world pose becomes the clone's local
            // pose, which SetParent(parent, false) then keeps. An original at local x 2 under an
            // unrotated, unscaled parent at x 10 gives a root clone at x 12.
            clone->transform().SetLocalPosition(original.transform().position());
            clone->transform().SetLocalRotation(original.transform().rotation());
            clone->transform().SetLocalScale(original.transform().lossyScale());
        }
        clone->transform().SetParent(parent, false);
    } else {
        clone->transform().SetParent(parent, false);
        // Position and rotation are world values, so they are set once the final parent is known;
        // set earlier, they would be taken relative to staging.
        clone->transform().SetPosition(*pos);
        clone->transform().SetRotation(*rot);
    }
    return clone;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

}  // namespace eng
