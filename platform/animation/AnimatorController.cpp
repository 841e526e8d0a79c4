/*
 * Turns a JSON description of an animation controller into a checked object with parameters,
 * states, their clips and transitions. Parsing runs in that order because transitions store
 * indexes into the earlier lists, so those must be filled first. The first problem ends the parse
 * with a null result and an error naming the JSON location. As the last step, the curves of the
 * clips are merged into one shared binding list. The asset loader reads the file, fetches clips
 * through the asset database and puts the asset path before a parse error.
 */
#include "platform/animation.h"
#include "platform/codecs.h"

namespace eng {

namespace {

// Returns null so that Parse can report and leave in one statement; a nameless first state gives
// "/states/0/name: expected a name".
std::nullptr_t Fail(std::string& error, const std::string& where, const std::string& what) {
    error = where + ": expected " + what;
    return nullptr;
}

// The pointer refers into j and is valid only while j lives unchanged. A key holding JSON null
// still yields a pointer, so callers that accept null test for it themselves.
const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Fills a fresh controller that is handed out only on success, so a failed parse leaves the caller
// no half-built object. The loader runs once per state that names a clip.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const json& j, const ClipLoader& loader,
                                                              std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    if (!j.is_object()) return Fail(error, "/", "an object");

    if (const json* params = Member(j, "parameters")) {
        if (!params->is_array()) return Fail(error, "/parameters", "a list");
        for (size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string at = "/parameters/" + std::to_string(i);
            Parameter param;
            const json* name = p.is_object() ? Member(p, "name") : nullptr;
            if (!name || !name->is_string() || name->get<std::string>().empty())
                return Fail(error, at + "/name", "a name");
            param.name = name->get<std::string>();
            // Checked before the push below, so a parameter never collides with itself.
            // FindParameter returns the first match, so a second one of that name could not be
            // reached.
            if (c->FindParameter(param.name) >= 0) return Fail(error, at + "/name", "a name not used before");
            const json* type = Member(p, "type");
            const std::string t = type && type->is_string() ? type->get<std::string>() : "";
            if (t == "bool")
                param.type = ParameterType::Bool;
            else if (t == "trigger")
                param.type = ParameterType::Trigger;
            else if (t == "int")
                param.type = ParameterType::Int;
            else
                return Fail(error, at + "/type", "\"bool\", \"trigger\" or \"int\"");
            // A default must match the declared type exactly: 1 is refused for a bool and 1.0 for
            // an int. A trigger fits neither branch, so giving it a default at all fails the
            // parse.
            if (const json* d = Member(p, "default")) {
                if (param.type == ParameterType::Int && d->is_number_integer())
                    param.defaultValue = d->get<int>();
                else if (param.type == ParameterType::Bool && d->is_boolean())
                    param.defaultValue = d->get<bool>();
                else
                    return Fail(error, at + "/default",
                                param.type == ParameterType::Int ? "integer" : "boolean");
            }
            c->parameters_.push_back(std::move(param));
        }
    }

    const json* states = Member(j, "states");
    if (!states || !states->is_array() || states->empty()) return Fail(error, "/states", "a list of states");
    for (size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string at = "/states/" + std::to_string(i);
        State state;
        const json* name = s.is_object() ? Member(s, "name") : nullptr;
        // "*" is refused because a transition's from uses it to mean any state.
        if (!name || !name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>() == "*")
            return Fail(error, at + "/name", "a name");
        state.name = name->get<std::string>();
        if (c->FindState(state.name) >= 0) return Fail(error, at + "/name", "a name not used before");
        if (const json* speed = Member(s, "speed")) {
            if (!speed->is_number()) return Fail(error, at + "/speed", "number");
            state.speed = speed->get<float>();
        }
        // A null clip counts as no clip, and such a state is legal: it lasts one second in the
        // state machine and adds no bindings.
        if (const json* clip = Member(s, "clip"); clip && !clip->is_null()) {
            if (!clip->is_string()) return Fail(error, at + "/clip", "an asset path");
            state.clipPath = clip->get<std::string>();
            std::string why;
            state.clip = loader(state.clipPath, why);
            if (!state.clip) return Fail(error, at + "/clip", "a loadable clip (" + why + ")");
        }
        c->states_.push_back(std::move(state));
    }

    if (const json* d = Member(j, "defaultState")) {
        // A non-string value and an unknown name both become -1 and share one error.
        c->defaultState_ = d->is_string() ? c->FindState(d->get<std::string>()) : -1;
        if (c->defaultState_ < 0) return Fail(error, "/defaultState", "the name of a state");
    }

    if (const json* transitions = Member(j, "transitions")) {
        if (!transitions->is_array()) return Fail(error, "/transitions", "a list");
        for (size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string at = "/transitions/" + std::to_string(i);
            if (!t.is_object()) return Fail(error, at, "an object");
            Transition tr;
            const json* from = Member(t, "from");
            if (!from || !from->is_string()) return Fail(error, at + "/from", "a state name or \"*\"");
            // For "*" the lookup is skipped; the state machine treats a from of -1 as any state.
            if (from->get<std::string>() != "*") {
                tr.from = c->FindState(from->get<std::string>());
                if (tr.from < 0) return Fail(error, at + "/from", "a state name or \"*\"");
            }
            const json* to = Member(t, "to");
            tr.to = to && to->is_string() ? c->FindState(to->get<std::string>()) : -1;
            if (tr.to < 0) return Fail(error, at + "/to", "a state name");
            // hasExitTime is kept apart from the time because 0 is a valid exit time. The value
            // counts lengths of the source state, not seconds: 0.5 in a 4 s clip is reached at 2
            // s.
            if (const json* e = Member(t, "exitTime"); e && !e->is_null()) {
                if (!e->is_number() || e->get<float>() < 0.0f)
                    return Fail(error, at + "/exitTime", "a number >= 0");
                tr.hasExitTime = true;
                tr.exitTime = e->get<float>();
            }
            if (const json* d = Member(t, "duration")) {
                if (!d->is_number() || d->get<float>() < 0.0f)
                    return Fail(error, at + "/duration", "seconds >= 0");
                tr.duration = d->get<float>();
            }
            if (const json* self = Member(t, "canTransitionToSelf")) {
                if (!self->is_boolean()) return Fail(error, at + "/canTransitionToSelf", "boolean");
                tr.canTransitionToSelf = self->get<bool>();
            }
            if (const json* conds = Member(t, "conditions")) {
                if (!conds->is_array()) return Fail(error, at + "/conditions", "a list");
                for (size_t k = 0; k < conds->size(); ++k) {
                    const json& cj = (*conds)[k];
                    const std::string cat = at + "/conditions/" + std::to_string(k);
                    Condition cond;
                    const json* p = cj.is_object() ? Member(cj, "parameter") : nullptr;
                    cond.parameter = p && p->is_string() ? c->FindParameter(p->get<std::string>()) : -1;
                    if (cond.parameter < 0) return Fail(error, cat + "/parameter", "a parameter name");
                    // The parameter's type decides which modes are legal: "if" for bool and
                    // trigger, "ifNot" for bool alone, and the four comparisons for int.
                    const ParameterType type = c->parameters_[cond.parameter].type;
                    const json* m = Member(cj, "mode");
                    const std::string mode = m && m->is_string() ? m->get<std::string>() : "";
                    const bool isInt = type == ParameterType::Int;
                    if (mode == "if" && !isInt)
                        cond.mode = ConditionMode::If;
                    else if (mode == "ifNot" && type == ParameterType::Bool)
                        cond.mode = ConditionMode::IfNot;
                    else if (mode == "equals" && isInt)
                        cond.mode = ConditionMode::Equals;
                    else if (mode == "notEqual" && isInt)
                        cond.mode = ConditionMode::NotEqual;
                    else if (mode == "greater" && isInt)
                        cond.mode = ConditionMode::Greater;
                    else if (mode == "less" && isInt)
                        cond.mode = ConditionMode::Less;
                    else
                        return Fail(error, cat + "/mode",
                                    isInt ? "\"equals\", \"notEqual\", \"greater\" or \"less\""
                                    : type == ParameterType::Bool ? "\"if\" or \"ifNot\""
                                                                  : "\"if\"");
                    if (isInt) {
                        const json* v = Member(cj, "value");
                        if (!v || !v->is_number_integer()) return Fail(error, cat + "/value", "integer");
                        cond.value = v->get<int>();
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // Such a transition would hold on each update, since Holds accepts an empty condition
            // list and ExitReached accepts a missing exit time.
            if (tr.conditions.empty() && !tr.hasExitTime)
                return Fail(error, at, "conditions or an exit time (a transition with neither never ends)");
            c->transitions_.push_back(std::move(tr));
        }
    }

    // Every (path, property) that some clip animates gets one binding.
    c->curveBindings_.resize(c->states_.size());
    // Example: if state 0 animates A and B, state 1 has no clip and state 2 animates B and C, the
    // bindings are A, B, C and the index lists are {0, 1}, {} and {1, 2}. A state without a clip
    // keeps its empty list, so curveBindings_ stays parallel to states_.
    for (size_t s = 0; s < c->states_.size(); ++s) {
        if (!c->states_[s].clip) continue;
        for (const auto& curve : c->states_[s].clip->curves()) {
            int index = -1;
            for (size_t b = 0; b < c->bindings_.size(); ++b)
                if (c->bindings_[b].path == curve.path && c->bindings_[b].property == curve.property)
                    index = static_cast<int>(b);
            if (index < 0) {
                index = static_cast<int>(c->bindings_.size());
                c->bindings_.push_back({curve.path, curve.property});
            }
            c->curveBindings_[s].push_back(index);
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Load(const std::filesystem::path& file,
                                                                          std::string& error) {
    const std::string rel = AssetDatabase::PathOf(file);
    json j;
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    // Clips come through the database cache, so controllers that name the same path can share one
    // clip.
    auto controller = AnimatorController::Parse(
        j,
        [](const std::string& path, std::string& why) {
            return AssetDatabase::Load<AnimationClip>(path, why);
        },
        error);
    // Parse knows only JSON locations, so the asset path is added here. ReadJson's errors already
    // start with the path, so its early return adds nothing.
    if (!controller) error = rel + ": " + error;
    return controller;
}

}  // namespace eng
