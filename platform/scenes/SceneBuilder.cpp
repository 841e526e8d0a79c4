// Builds object trees from designer JSON into the inactive staging holder: objects first, then
// fields (so references by id can point anywhere in the file), then the trees go live.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <unordered_map>
#include <stdexcept>

#include "platform/codecs.h"
#include "platform/core/SceneGraph.h"
#include "platform/prefab.h"

namespace eng {

namespace {

// The ids a file gives (with those it reaches inside its template instances), and where the file itself
// gave each one, so that a second use of an id in the same file is reported.
struct IdMap {
    // Holds ids given directly and ids reached through an instance, such as "cart/wheel". The
    // pointers own nothing: the scene graph owns the objects and components behind them.
    std::map<std::string, Object*, std::less<>> objects;
    std::map<std::string, std::string, std::less<>> given;  // id -> JSON pointer of its first "id"
};

// Objects below objects: the builder, destroy and the hierarchy walks recurse per level.
constexpr int kMaxObjectDepth = 100;

// The fields one component gets: its own, then those of the overrides that reach it, in order.
struct FieldSource {
    // Points into the parsed JSON and copies nothing, so the scene document or template that holds
    // the fields must stay alive and unchanged until AssignFields has worked through this source.
    const json* fields;
    // Shared, because the id map of a template instance is a local of Build and would otherwise be
    // gone by the time the fields are assigned.
    std::shared_ptr<IdMap> ids;
    std::string file;
    std::string where;  // JSON pointer of the fields object
};
struct FieldJob {
    Component* component;
    // Applied front to back, so a later source wins: with speed 3 in the template and speed 5 in
    // an override, both are set in turn and 5 remains.
    std::vector<FieldSource> sources;
};

// Turns {"ref": id} into the object or component registered under that id. It borrows the map, so
// it must not outlive it; AssignFields makes one for each source and drops it afterwards.
class IdResolver final : public RefResolver {
public:
    explicit IdResolver(const IdMap& ids) : ids_(ids) {}
    Object* ResolveObject(const json& v, std::string& error) override {
        if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
            auto it = ids_.objects.find(v["ref"].get<std::string>());
            if (it != ids_.objects.end()) return it->second;
            error = "a reference to an id of this file (no id \"" + v["ref"].get<std::string>() + "\")";
            return nullptr;
        }
        error = "a reference {\"ref\": id}";
        return nullptr;
    }
    json DescribeObject(const Object*) override { return nullptr; }

private:
    const IdMap& ids_;
};

// Throws with the file, the JSON pointer and the complaint, and an empty pointer prints as "/":
// Fail("scenes/a.json", "", "expected x") reads "scenes/a.json: /: expected x". As it never
// returns, callers use the checked value directly on the next line.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + (where.empty() ? "/" : where) + ": " + what);
}

// An id given twice in one file: the later one takes the references (as before), and a warning names
// the file and the id, once per file and id however often the file is built.
void WarnDuplicateId(const std::string& file, const std::string& id, const std::string& first,
                     const std::string& again) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The key contains the asset root, so the same relative file under another root gets its
        // own warning. The newline keeps path and id apart. The lock ends with this block, so
        // logging happens outside it.
        if (!warned.insert((AssetDatabase::root() / file).string() + '\n' + id).second) return;
    }
    Log::Warning(file + ": " + again + ": the id \"" + id + "\" is given again (first at " + first +
                 "); references to it reach this one");
}

// Gives target the id of this file found at where.
void GiveId(IdMap& ids, const json& id, Object* target, const std::string& file, const std::string& where) {
    if (!id.is_string()) Fail(file, where, "expected text");
    const std::string key = id.get<std::string>();
    // try_emplace leaves an existing entry alone, so the recorded place stays that of the first
    // use, while the assignment below overwrites the target and lets the last use win.
    if (auto [it, fresh] = ids.given.try_emplace(key, where); !fresh) WarnDuplicateId(file, key, it->second, where);
    ids.objects[key] = target;
}

// The fallback is also the destination the codec writes to, so whatever the codec leaves unwritten
// keeps the caller's current value.
Vector3 ReadVector(const json& j, const std::string& file, const std::string& where, Vector3 fallback) {
    CodecContext ctx;
    if (!FieldCodec<Vector3>::Read(j, fallback, ctx)) Fail(file, where, "expected " + ctx.error);
    return fallback;
}

// The builder shared by scene loads and template instances.
class TreeBuilder {
public:
    explicit TreeBuilder(Engine& e) : engine_(e) {}

    // Creates the object described by node under parent (inactive staging or below it). chain holds
    // the templates being expanded around this node (outermost first), level the objects above it.
    GameObject* Build(const json& node, Transform& parent, const std::string& file, const std::string& where,
                      const std::shared_ptr<IdMap>& ids, std::vector<std::string>& chain, int level = 0,
                      bool templateRoot = false) {
        // Roots are level 0, so level 99 is the deepest that builds and level 100 fails. The check
        // comes before any object is created for this node.
        if (level >= kMaxObjectDepth)
            Fail(file, where,
                 "expected objects nested at most " + std::to_string(kMaxObjectDepth) + " levels deep");
        if (!node.is_object()) Fail(file, where, "expected an object description");
        GameObject* go = nullptr;
        // An instance is built in layers: first the whole template, then this node's header, its
        // added components, its overrides, its id and lastly its extra children. Later layers
        // replace what earlier ones set, so the order matters.
        if (auto t = node.find("template"); t != node.end()) {
            CheckKeys(node, kInstanceKeys, file, where, "of a template instance");
            if (!t->is_string()) Fail(file, where + "/template", "expected a template path");
            std::string err;
            Asset<Prefab> prefab = Asset<Prefab>::Load(t->get<std::string>(), err);
            if (!prefab) Fail(file, where + "/template", "expected a loadable template (" + err + ")");
            // Without this check a template that reaches itself would expand until a depth limit
            // stopped it. The message spells out the path: with a and b in the chain and a met
            // again, it reads "a -> b -> a".
            if (std::find(chain.begin(), chain.end(), prefab->path) != chain.end()) {
                std::string loop;
                for (const std::string& c : chain) loop += c + " -> ";
                Fail(file, where + "/template",
                     "expected a template that does not contain itself (" + loop + prefab->path + ")");
            }
            if (chain.size() >= kMaxTemplateDepth)
                Fail(file, where + "/template",
                     "expected templates nested at most " + std::to_string(kMaxTemplateDepth) + " deep");
            // Every instance gets a map of its own, so two instances of one template in the same
            // file do not clash over the template's inner ids.
            auto innerIds = std::make_shared<IdMap>();
            chain.push_back(prefab->path);
            // The template's root takes the place of this node, so the level stays the same. File
            // and pointer switch to the template's, so errors inside it name the template's file
            // and start from "/root".
            go = Build(prefab->root, parent, prefab->path, "/root", innerIds, chain, level, true);
            chain.pop_back();
            ApplyObjectHeader(*go, node, file, where);
            AddComponents(*go, node, file, where, ids);
            if (auto o = node.find("overrides"); o != node.end())
                ApplyOverrides(*go, *o, file, where + "/overrides", ids, chain, level);
            // Ids inside the instance are reachable from this file as "instanceId/innerId"; a template
            // whose root is an instance of another keeps that one's ids as its own.
            if (auto id = node.find("id"); id != node.end() && id->is_string())
                for (const auto& [key, target] : innerIds->objects) ids->objects[id->get<std::string>() + "/" + key] = target;
            // When this instance is itself the root of a template, its inner ids are also passed
            // on without a prefix. emplace keeps ids that this node's components and overrides
            // have already registered, whereas GiveId below replaces an equal one with the root.
            if (templateRoot)
                for (const auto& [key, target] : innerIds->objects) ids->objects.emplace(key, target);
        } else {
            std::string name = "GameObject";
            if (auto n = node.find("name"); n != node.end()) {
                if (!n->is_string()) Fail(file, where + "/name", "expected text");
                name = n->get<std::string>();
            }
            go = GameObject::Create(name, &parent);
            ApplyObjectHeader(*go, node, file, where);
            AddComponents(*go, node, file, where, ids);
        }
        if (auto id = node.find("id"); id != node.end()) GiveId(*ids, *id, go, file, where + "/id");
        // Children of an instance node are built after its overrides, so an override path of the
        // same node cannot reach them. For an instance they join the children that the template
        // brought.
        BuildChildren(*go, node, file, where, ids, chain, level + 1);
        return go;
    }

    // Assigns every recorded field; overrides were recorded after the template's own fields.
    void AssignFields(size_t maxJobs = SIZE_MAX) {
        // next_ survives between calls, so a load can spread the work over many steps; the default
        // limit finishes it in one go. A job counts as one however many sources it has. Call this
        // after all objects are built, or references to later ids would not resolve.
        for (size_t n = 0; next_ < jobs_.size() && n < maxJobs; ++n, ++next_) {
            const FieldJob& job = jobs_[next_];
            const TypeInfo& type = job.component->GetType();
            // The field setters take an untyped pointer to the concrete component, so the base
            // pointer is converted through its type info first.
            void* self = type.downcast(job.component);
            for (const FieldSource& src : job.sources) {
                // References resolve in the file that wrote them: a template's own fields see the
                // template's ids, an override's fields see those of the file holding the override.
                IdResolver resolver(*src.ids);
                for (auto it = src.fields->begin(); it != src.fields->end(); ++it) {
                    const FieldInfo* f = type.FindField(it.key());
                    if (!f) Fail(src.file, src.where + "/" + it.key(), "expected a field declared by " + type.name + " (no such field)");
                    CodecContext ctx;
                    ctx.refs = &resolver;
                    ctx.designer = true;
                    // ctx.where extends the pointer to the spot inside the value that was refused,
                    // so the message can point deeper than the field itself.
                    if (!f->set(self, it.value(), ctx)) Fail(src.file, src.where + "/" + it.key() + ctx.where, "expected " + ctx.error);
                }
            }
        }
    }
    bool fieldsDone() const { return next_ >= jobs_.size(); }
    size_t jobCount() const { return jobs_.size(); }
    size_t jobsDone() const { return next_; }

private:
    // Refuses an unknown key, so a misspelt one is reported instead of ignored. The message names
    // the key and lists all the allowed ones.
    static void CheckKeys(const json& node, std::span<const std::string_view> allowed, const std::string& file,
                          const std::string& where, const char* what) {
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                std::string list;
                for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                Fail(file, where + "/" + it.key(), std::string("expected a key ") + what + " (one of " + list + ")");
            }
    }

    void AddComponents(GameObject& go, const json& node, const std::string& file, const std::string& where,
                       const std::shared_ptr<IdMap>& ids) {
        auto cs = node.find("components");
        if (cs == node.end()) return;
        if (!cs->is_array()) Fail(file, where + "/components", "expected a list of components");
        for (size_t i = 0; i < cs->size(); ++i)
            AddComponent(go, (*cs)[i], file, where + "/components/" + std::to_string(i), ids);
    }

    // The level passed in is that of the children, not of go. Children keep the default
    // templateRoot of false, so an instance among them exposes its ids with its prefix only.
    void BuildChildren(GameObject& go, const json& node, const std::string& file, const std::string& where,
                       const std::shared_ptr<IdMap>& ids, std::vector<std::string>& chain, int level) {
        auto ch = node.find("children");
        if (ch == node.end()) return;
        if (!ch->is_array()) Fail(file, where + "/children", "expected a list of objects");
        for (size_t i = 0; i < ch->size(); ++i)
            Build((*ch)[i], go.transform(), file, where + "/children/" + std::to_string(i), ids, chain, level);
    }

    // Name, active flag, tag and local transform: of a plain object, a template instance's root or
    // an override's target.
    void ApplyObjectHeader(GameObject& go, const json& node, const std::string& file, const std::string& where) {
        // A missing key leaves the present value alone. That is what lets an instance or override
        // change just the position and keep the template's name, tag and scale.
        if (auto n = node.find("name"); n != node.end()) {
            if (!n->is_string()) Fail(file, where + "/name", "expected text");
            go.SetName(n->get<std::string>());
        }
        if (auto a = node.find("active"); a != node.end()) {
            if (!a->is_boolean()) Fail(file, where + "/active", "expected boolean");
            go.SetActive(a->get<bool>());
        }
        if (auto tg = node.find("tag"); tg != node.end()) {
            if (!tg->is_string()) Fail(file, where + "/tag", "expected text");
            go.SetTag(tg->get<std::string>());
        }
        Transform& t = go.transform();
        if (auto p = node.find("position"); p != node.end())
            t.SetLocalPosition(ReadVector(*p, file, where + "/position", t.localPosition()));
        if (auto r = node.find("rotation"); r != node.end())
            t.SetLocalEulerAngles(ReadVector(*r, file, where + "/rotation", t.localEulerAngles()));
        if (auto s = node.find("scale"); s != node.end())
            t.SetLocalScale(ReadVector(*s, file, where + "/scale", t.localScale()));
    }

    void AddComponent(GameObject& go, const json& c, const std::string& file, const std::string& where,
                      const std::shared_ptr<IdMap>& ids) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(file, where, "expected a component {\"type\": ..., \"fields\": {...}}");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) Fail(file, where + "/type", "expected a known component type (\"" + typeName + "\" is not one)");
        // A registered type without an add function cannot be created; it is there for other types
        // to derive from.
        if (!type->add) Fail(file, where + "/type", "expected a concrete component type (\"" + typeName + "\" is abstract)");
        Component* comp = go.AddComponentOfType(*type);
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) Fail(file, where + "/enabled", "expected boolean");
            comp->SetEnabled(e->get<bool>());
        }
        if (auto id = c.find("id"); id != c.end()) GiveId(*ids, *id, comp, file, where + "/id");
        // Fields are recorded here, not set, because a reference may name an object that has not
        // been built yet. AssignFields sets them once the trees are complete.
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) Fail(file, where + "/fields", "expected an object of fields");
            AddFields(comp, {&*f, ids, file, where + "/fields"});
        }
    }

    // Each override picks an object of the instance by child path (the instance's root when absent or
    // empty) and changes its header, names it or one of its components for references of this file
    // ("id"), adds components and children, and sets fields of one of its components. Values and
    // references are read in this file, as if written here.
    void ApplyOverrides(GameObject& root, const json& list, const std::string& file, const std::string& where,
                        const std::shared_ptr<IdMap>& ids, std::vector<std::string>& chain, int level) {
        // Overrides run in list order, so a later one can address a child or component that an
        // earlier one added. Components added by the instance node itself are already present too.
        if (!list.is_array()) Fail(file, where, "expected a list of overrides");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& o = list[i];
            const std::string w = where + "/" + std::to_string(i);
            if (!o.is_object()) Fail(file, w, "expected an override {\"path\", \"type\", \"fields\"}");
            CheckKeys(o, kOverrideKeys, file, w, "of an override");
            GameObject* target = &root;
            int targetLevel = level;
            if (auto p = o.find("path"); p != o.end()) {
                if (!p->is_string()) Fail(file, w + "/path", "expected a child path of the template (text)");
                const std::string path = p->get<std::string>();
                if (!path.empty()) {
                    Transform* t = root.transform().Find(path);
                    if (!t) Fail(file, w + "/path", "expected a child path of the template (no \"" + path + "\")");
                    target = &t->gameObject();
                    // Keeps the nesting limit true for children added deep inside the instance.
                    // For an instance root at level 2 and the path "body/arm", the one slash gives
                    // 2 + 1 + 1 = 4, so added children are at level 5.
                    targetLevel += 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
                }
            }
            ApplyObjectHeader(*target, o, file, w);
            AddComponents(*target, o, file, w, ids);
            BuildChildren(*target, o, file, w, ids, chain, targetLevel + 1);
            // Without a type the override concerns the object, and "id" names that object; with a
            // type, "id" names the chosen component. The keys that need a component are refused
            // here, since they would otherwise have no effect.
            if (!o.contains("type")) {
                for (const char* key : {"index", "enabled", "fields"})
                    if (o.contains(key))
                        Fail(file, w + "/" + key, "expected a \"type\" beside it (the component it applies to)");
                if (auto id = o.find("id"); id != o.end()) GiveId(*ids, *id, target, file, w + "/id");
                continue;
            }
            if (!o["type"].is_string()) Fail(file, w + "/type", "expected a component type name (text)");
            const std::string typeName = o["type"].get<std::string>();
            int index = 0;
            if (auto ix = o.find("index"); ix != o.end()) {
                // The range is checked on the 64-bit value before it is narrowed to int. The
                // largest index accepted is 1048576.
                if (!ix->is_number_integer() || ix->get<int64_t>() < 0 || ix->get<int64_t>() > 1 << 20)
                    Fail(file, w + "/index", "expected a component index (a whole number from 0)");
                index = static_cast<int>(ix->get<int64_t>());
            }
            Component* comp = nullptr;
            int seen = 0;
            // IsA also matches derived types, and seen grows only on a match. For index 1 among
            // Renderer, Collider, Renderer, the first match takes seen from 0 to 1, Collider is
            // passed over and the third component is chosen. With no index the first match is
            // taken.
            for (auto& c : target->components())
                if (c->GetType().IsA(typeName) && seen++ == index) {
                    comp = c.get();
                    break;
                }
            if (!comp)
                Fail(file, w + "/type",
                     "expected a component of the template (no " + typeName +
                         (index ? " number " + std::to_string(index) : std::string()) + " on \"" + target->name() + "\")");
            if (auto e = o.find("enabled"); e != o.end()) {
                if (!e->is_boolean()) Fail(file, w + "/enabled", "expected boolean");
                comp->SetEnabled(e->get<bool>());
            }
            if (auto id = o.find("id"); id != o.end()) GiveId(*ids, *id, comp, file, w + "/id");
            if (auto f = o.find("fields"); f != o.end()) {
                if (!f->is_object()) Fail(file, w + "/fields", "expected an object of fields");
                // Passes this file's id map even though the component came from the template, so
                // references in an override use the ids of the file that wrote it.
                AddFields(comp, {&*f, ids, file, w + "/fields"});
            }
        }
    }

    // CheckKeys refuses whatever is not listed here. A new key read by ApplyObjectHeader must be
    // added to this list and to kOverrideKeys, or instances and overrides that use it will fail.
    static constexpr std::string_view kInstanceKeys[] = {
        "template", "name", "active", "tag", "position", "rotation", "scale", "id", "components", "overrides", "children"};
    static constexpr std::string_view kOverrideKeys[] = {
        "path", "name", "active", "tag", "position", "rotation", "scale", "id",
        "components", "children", "type", "index", "enabled", "fields"};
    // Needed beside the object limit: a template whose root is an instance of another template
    // adds to the chain but not to the level, so kMaxObjectDepth alone would not bound such a
    // chain.
    static constexpr size_t kMaxTemplateDepth = 64;

    // One job per component: the load's progress counts components, however many overrides reach them.
    void AddFields(Component* comp, FieldSource source) {
        // jobs_.size() is the index the new job is about to get, which holds because the push
        // follows at once. Another override of the same component finds that index and appends its
        // source behind the earlier ones.
        auto [it, fresh] = jobOf_.try_emplace(comp, jobs_.size());
        if (fresh) jobs_.push_back({comp, {}});
        jobs_[it->second].sources.push_back(std::move(source));
    }

    Engine& engine_;
    std::vector<FieldJob> jobs_;
    // Stores positions in jobs_ rather than pointers, since the vector moves its elements as it
    // grows.
    std::unordered_map<const Component*, size_t> jobOf_;
    // The first job not yet assigned. It moves on after a job is complete, so it also serves as
    // the count of finished jobs.
    size_t next_ = 0;
};

void GoLive(GameObject& staged, Transform* parent) {
    // Leaving the inactive staging holder runs the creation and enable hooks.
    staged.transform().SetParent(parent, false);
}

void VisitComponents(GameObject& go, const std::function<void(Component&)>& fn);

// Loads one scene in small steps: the first parses the file, the next ones build roots into
// staging, the last ones assign fields. Once Step returns true, Activate hands the roots to the
// scene. A failure at any stage leaves Step as an exception.
class JsonSceneJob final : public SceneLoadJob {
public:
    JsonSceneJob(Engine& e, std::string name, int perStep) : engine_(e), builder_(e), name_(std::move(name)), perStep_(perStep) {}
    // A job dropped before Activate still owns its staged roots and destroys them here. After
    // Activate the list is empty, so the live objects are untouched.
    ~JsonSceneJob() override {
        for (auto& r : roots_)
            if (GameObject* g = r.get()) engine_.graph().DestroyNow(*g);
    }

    bool Step() override {
        if (!parsed_) {
            file_ = "scenes/" + name_ + ".json";
            std::string err;
            if (!AssetDatabase::ReadJson(file_, doc_, err)) throw std::runtime_error(err);
            if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array())
                Fail(file_, "", "expected {\"objects\": [...]}");
            // Set after the shape check, so later steps and progress() can rely on "objects" being
            // a list.
            parsed_ = true;
            // One map serves all roots of the scene, so a field under one root can refer to an
            // object under another.
            ids_ = std::make_shared<IdMap>();
            return false;
        }
        const json& objects = doc_["objects"];
        const int budget = Budget();
        if (nextRoot_ < objects.size()) {
            // nextRoot_ advances after a root is built. The step that builds the last root still
            // returns false, and assigning starts with the following one. A scene without objects
            // skips this block and finishes on its second step.
            for (int n = 0; n < budget && nextRoot_ < objects.size(); ++n, ++nextRoot_) {
                std::vector<std::string> chain;
                GameObject* go = builder_.Build(objects[nextRoot_], engine_.graph().staging().transform(), file_,
                                                "/objects/" + std::to_string(nextRoot_), ids_, chain);
                roots_.emplace_back(go);
            }
            return false;
        }
        // A step assigns the fields of up to four components for each root the budget allows: a
        // budget of 8 gives 32. The cast widens the number before the multiplication.
        builder_.AssignFields(static_cast<size_t>(budget) * 4);
        return builder_.fieldsDone();
    }

    // Root objects built per step: the background-loading priority scales the base budget.
    int Budget() const {
        // Integer division could reach zero, so the lower priorities are held at 1 or more: a base
        // of 3 at Low gives 3 / 4 = 0, raised to 1. perStep_ itself must be at least 1, or a load
        // at Normal would build nothing and never finish.
        switch (engine_.app.backgroundLoadingPriority) {
            case ThreadPriority::Low: return std::max(1, perStep_ / 4);
            case ThreadPriority::BelowNormal: return std::max(1, perStep_ / 2);
            case ThreadPriority::Normal: return perStep_;
            case ThreadPriority::High: return perStep_ * 4;
        }
        return perStep_;
    }

    // Parsing, building the roots and assigning their fields each have a fixed share: the count of
    // field jobs is only known once every root is built, so a single ratio over both would fall back.
    float progress() const override {
        if (!parsed_) return 0.0f;
        const size_t roots = doc_["objects"].size();
        // With 5 of 20 roots built this gives 0.05 + 0.45 * 0.25 = 0.1625. An empty scene has no
        // root left to build, so the division by zero is not reached.
        if (nextRoot_ < roots)
            return kParsedShare + kBuildShare * static_cast<float>(nextRoot_) / static_cast<float>(roots);
        const size_t jobs = builder_.jobCount();
        // With 10 of 40 jobs done the result is 0.5 + 0.5 * 0.25 = 0.625. A scene whose components
        // have no fields counts as complete here.
        const float fields = jobs ? static_cast<float>(builder_.jobsDone()) / static_cast<float>(jobs) : 1.0f;
        return kParsedShare + kBuildShare + (1.0f - kParsedShare - kBuildShare) * fields;
    }

    // Every component of the built trees, parents first.
    void ForEachComponent(const std::function<void(Component&)>& fn) const {
        for (auto& r : roots_)
            if (GameObject* g = r.get()) VisitComponents(*g, fn);
    }

    void Activate(Scene& scene) override {
        SceneGraph& g = engine_.graph();
        // The list is taken out of the job before any root is adopted, so the destructor no longer
        // sees these objects. A root that has been destroyed since it was built yields null and is
        // skipped.
        std::vector<Ref<GameObject>> roots = std::move(roots_);
        roots_.clear();
        for (auto& r : roots) {
            GameObject* go = r.get();
            if (!go) continue;
            g.AdoptStaged(*go, scene);
        }
    }

private:
    static constexpr float kParsedShare = 0.05f;
    static constexpr float kBuildShare = 0.45f;

    Engine& engine_;
    TreeBuilder builder_;
    std::string name_;
    std::string file_;
    // Kept for the life of the job because the recorded field jobs point into it; it must not be
    // parsed again or altered before they are done.
    json doc_;
    bool parsed_ = false;
    size_t nextRoot_ = 0;
    int perStep_;
    std::shared_ptr<IdMap> ids_;
    std::vector<Ref<GameObject>> roots_;
};

// Visits an object's components, then each child's subtree. It walks the live lists, so fn must
// not add or remove components or children on the way.
void VisitComponents(GameObject& go, const std::function<void(Component&)>& fn) {
    for (auto& c : go.components()) fn(*c);
    for (auto& child : go.children()) VisitComponents(*child, fn);
}

// One table for the whole process, made on first use, so checks can be registered before any scene
// source exists. There is no lock around it.
std::map<std::string, JsonSceneSource::Check>& Checks() {
    static std::map<std::string, JsonSceneSource::Check> c;
    return c;
}

// Builds the whole tree and assigns its fields in one call, then returns it still in staging; the
// caller has to move it out. A missing template or bad data throws.
GameObject* BuildPrefab(const Asset<Prefab>& prefab) {
    if (!prefab) throw std::runtime_error("InstantiatePrefab: no template");
    Engine& e = Engine::Current();
    TreeBuilder b(e);
    auto ids = std::make_shared<IdMap>();
    GameObject* go = nullptr;
    try {
        // The chain starts with the template's own path, so a template that contains itself is
        // caught at its first inner use. A scene load starts with an empty chain instead.
        std::vector<std::string> chain{prefab->path};
        go = b.Build(prefab->root, e.graph().staging().transform(), prefab->path, "/root", ids, chain, 0, true);
        b.AssignFields();
    } catch (...) {
        // go is set once Build has returned, so this removes a finished tree whose field
        // assignment failed, which would otherwise stay in staging.
        if (go) e.graph().DestroyNow(*go);
        throw;
    }
    return go;
}

}  // namespace

// Checks just the outer shape. Unknown component types, bad fields and template loops come to
// light when the tree is built.
std::shared_ptr<Prefab> AssetTraits<Prefab>::Load(const std::filesystem::path& file, std::string& error) {
    const std::string rel = AssetDatabase::PathOf(file);
    json j;
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    if (!j.is_object() || !j.contains("root") || !j["root"].is_object()) {
        error = rel + ": /: expected {\"root\": {object}}";
        return nullptr;
    }
    auto p = std::make_shared<Prefab>();
    p->root = std::move(j["root"]);
    // This path identifies the template in the chain that detects loops and names the file in its
    // error messages.
    p->path = rel;
    return p;
}

GameObject* InstantiatePrefab(const Asset<Prefab>& prefab, Transform* parent) {
    GameObject* go = BuildPrefab(prefab);
    if (!parent) {
        // World pose of the template's root, in the active scene.
        go->transform().SetParent(nullptr, false);
        return go;
    }
    GoLive(*go, parent);
    return go;
}

GameObject* InstantiatePrefab(const Asset<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                              Transform* parent) {
    GameObject* go = BuildPrefab(prefab);
    // Place it before it goes live, so creation hooks see the final pose.
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(rotation);
    if (parent) {
        go->transform().SetParent(parent, true);
    } else {
        go->transform().SetParent(nullptr, false);
    }
    return go;
}

// ---- scene list ---------------------------------------------------------------------------

void JsonSceneSource::Install(Engine& engine, std::unique_ptr<JsonSceneSource> source) {
    engine.scenes.SetSource(std::move(source));
    // The address of this variable identifies the subscription. Removing it before adding keeps a
    // second Install from running the unload twice for each scene.
    static int key;
    engine.scenes.sceneUnloaded.Remove(&key);
    engine.scenes.sceneUnloaded.Add(&key, [](Scene*) { AssetDatabase::UnloadUnused(); });
}

bool JsonSceneSource::Open(std::string& error) {
    json j;
    if (!AssetDatabase::ReadJson("scenes/index.json", j, error)) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = "scenes/index.json: /: expected {\"scenes\": [names]}";
        return false;
    }
    // The list is cleared once the index file has proved readable and well formed. The order of
    // the names matters: a scene's position here is its build index.
    names_.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const json& n = j["scenes"][i];
        // A name is a file name under scenes/ and nothing more: no folders, no empty name.
        const std::string name = n.is_string() ? n.get<std::string>() : std::string();
        // The name becomes part of the path "scenes/<name>.json", hence the narrow alphabet:
        // "Level_2" passes, while "a/b" and "a.b" fail. An entry that is not text was turned into
        // an empty name above and fails the same test.
        const bool plain = !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                                   "0123456789_-") == std::string::npos;
        if (!plain) {
            error = "scenes/index.json: /scenes/" + std::to_string(i) +
                    ": expected a scene name (letters, digits, \"_\" or \"-\"; got " + n.dump() + ")";
            return false;
        }
        names_.push_back(name);
    }
    if (names_.empty()) {
        error = "scenes/index.json: /scenes: expected at least one scene (the first is the start-up scene)";
        return false;
    }
    return true;
}

void JsonSceneSource::AddCheck(std::string typeName, Check check) {
    // Registering a type again replaces its earlier check.
    Checks()[std::move(typeName)] = std::move(check);
}

int JsonSceneSource::BuildIndexOf(std::string_view name) const {
    // If a name is listed twice, the first position is returned.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string JsonSceneSource::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) return {};
    return names_[buildIndex];
}

// Gives null for a name that the index does not list. Nothing is read yet: a missing or broken
// scene file shows up as an exception from the job's first Step.
std::unique_ptr<SceneLoadJob> JsonSceneSource::BeginLoad(const std::string& name) {
    if (BuildIndexOf(name) < 0) return nullptr;
    return std::make_unique<JsonSceneJob>(Engine::Current(), name, objectsPerStep);
}

// Builds every listed scene and then the templates without making them live, and runs the
// registered checks on their components. It stops at the first problem, which arrives either as an
// exception from building or as the text a check leaves in failed.
bool JsonSceneSource::ValidateAll(std::string& error) {
    Engine& engine = Engine::Current();
    std::string failed;
    auto check = [&](const std::string& scene) {
        // The scene name is captured by copy because the caller may pass a temporary; the rest is
        // captured by reference, so the function must not outlive this call.
        return [&, scene](Component& c) {
            if (!failed.empty()) return;
            // Climbs from the component's own type towards its bases and runs the first check
            // found. A check on a derived type therefore replaces the one on its base rather than
            // adding to it.
            for (const TypeInfo* t = &c.GetType(); t; t = t->base)
                if (auto it = Checks().find(t->name); it != Checks().end()) {
                    std::string err;
                    if (!it->second(c, *this, scene, err)) failed = err;
                    return;
                }
        };
    };
    try {
        for (const std::string& name : names_) {
            // The huge budget makes a phase of an ordinary scene finish in one step. The job is
            // never activated, so its destructor clears the staged objects at the end of each
            // round.
            JsonSceneJob job(engine, name, 1 << 20);
            while (!job.Step()) {
            }
            job.ForEachComponent(check(name));
            if (!failed.empty()) break;
        }
        // Templates that fields name are built only when play reaches them, and a template that no
        // scene names yet is still designer data: build each one here, until the templates they
        // reach in turn are all seen.
        std::error_code ec;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(AssetDatabase::root() / "templates", ec))
            if (entry.path().extension() == ".json") files.push_back("templates/" + entry.path().filename().string());
        // Directory order is unspecified; sorting makes the load order, and so the first error
        // reported, the same on every run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string err;
            if (!Asset<Prefab>::Load(file, err)) throw std::runtime_error(err);
        }
        std::set<std::string> seen;
        // Building a template can load further ones, so a pass that met a new path asks for
        // another. If building A loads B after the list was taken, the next pass builds B, and the
        // first pass with nothing new ends the loop.
        for (bool more = failed.empty(); more && failed.empty();) {
            more = false;
            for (const std::string& path : AssetDatabase::LoadedPaths<Prefab>()) {
                if (!seen.insert(path).second) continue;
                more = true;
                std::string err;
                Asset<Prefab> prefab = Asset<Prefab>::Load(path, err);
                if (!prefab) throw std::runtime_error(err);
                TreeBuilder b(engine);
                auto ids = std::make_shared<IdMap>();
                Ref<GameObject> go;
                try {
                    std::vector<std::string> chain{prefab->path};
                    go = Ref<GameObject>(b.Build(prefab->root, engine.graph().staging().transform(),
                                                 prefab->path, "/root", ids, chain, 0, true));
                    b.AssignFields();
                    // A template belongs to no scene, so its checks receive an empty scene name
                    // and have to cope with that.
                    if (GameObject* g = go.get()) VisitComponents(*g, check(std::string()));
                } catch (...) {
                    if (GameObject* g = go.get()) engine.graph().DestroyNow(*g);
                    throw;
                }
                // The tree is destroyed before the failure test below, so a failed check leaves
                // nothing in staging either.
                if (GameObject* g = go.get()) engine.graph().DestroyNow(*g);
                if (!failed.empty()) break;
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!failed.empty()) {
        error = failed;
        return false;
    }
    return true;
}

}  // namespace eng
