/*
 * Runs text scripts against a live engine: the first word of a line picks a handler from
 * commands_, and the rest is its argument text. Run feeds RunLines, which strips comments and
 * calls Execute; include re-enters RunLines, with running_ as the stack of open files. Game time
 * advances through Frames, so queued input takes effect when this command or a later one runs a
 * frame. Select turns selector text into objects, both for commands and, through PathResolver, for
 * references in JSON values. A handler reports failure by returning false with error filled, and
 * the first failure ends the script.
 */
#include "main/ScriptDriver.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/LoadingUIE.h"
#include "platform/codecs.h"
#include "platform/services.h"

namespace silicone {

using namespace eng;

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to keep; leaving here also keeps npos out of the
    // length sum below.
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Splits off the first word; rest keeps its inner spaces.
std::string Word(std::string& rest) {
    rest = Trim(rest);
    const size_t sp = rest.find_first_of(" \t");
    // With no blank left, sp is npos and substr takes the whole text. "get  #Cube hp" gives "get"
    // and leaves "#Cube hp"; empty text gives an empty word, which callers read as the end.
    std::string w = rest.substr(0, sp);
    rest = sp == std::string::npos ? std::string() : Trim(rest.substr(sp));
    return w;
}

// Selector words may contain spaces inside [...].
std::string SelectorWord(std::string& rest) {
    rest = Trim(rest);
    // Bracket depth decides whether a blank ends the word: in `#Cube[name="a b"] 10 20` the blank
    // inside the brackets is kept and the one after ']' stops the scan. A bracket left open takes
    // the rest of the line into the selector, and Select then reports it.
    int depth = 0;
    size_t i = 0;
    for (; i < rest.size(); ++i) {
        if (rest[i] == '[') ++depth;
        else if (rest[i] == ']') --depth;
        else if ((rest[i] == ' ' || rest[i] == '\t') && depth <= 0) break;
    }
    std::string w = rest.substr(0, i);
    rest = Trim(rest.substr(i));
    return w;
}

// Longest wait a line may ask for, in game seconds: a typo must not hang a run.
constexpr double kMaxSeconds = 3600.0;

// A non-negative decimal: digits with an optional fraction ("2", "0.5", ".5"); no sign, exponent,
// hexadecimal, infinity or trailing text.
bool Decimal(const std::string& s, double& out) {
    size_t digits = 0, dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    // Rejects empty text and a lone "." for having no digit, and "1.2.3" for its second point.
    if (digits == 0 || dots > 1) return false;
    out = std::strtod(s.c_str(), nullptr);
    // The characters are already checked, so the remaining way to fail is size: a digit string too
    // long for a double becomes infinity and is refused here.
    return std::isfinite(out);
}

// A screen coordinate: a decimal, negative allowed (a point left of or above the screen).
bool Coordinate(const std::string& s, float& out) {
    double d;
    // Empty text is fine to index, since s[0] is then the terminating zero, and Decimal refuses it
    // for having no digit. One minus is removed at most, so "--5" fails on the second.
    if (!Decimal(s[0] == '-' ? s.substr(1) : s, d)) return false;
    out = static_cast<float>(s[0] == '-' ? -d : d);
    return true;
}

// A whole count: digits only.
bool Count(const std::string& s, int64_t& out) {
    // The limit of 15 digits keeps the value far below the int64_t maximum, so stoll cannot throw
    // for range; the digit check keeps it from throwing for bad text.
    if (s.empty() || s.size() > 15 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(s);
    return true;
}

// Splits rest into words.
std::vector<std::string> Words(std::string rest) {
    std::vector<std::string> out;
    // Works on its own copy of the text, because Word consumes what it is given. Runs of blanks
    // make no empty words, so an empty one can only mean the end.
    for (std::string w = Word(rest); !w.empty(); w = Word(rest)) out.push_back(w);
    return out;
}

// Where a line's end-of-line comment (" # ...") starts, outside texts of JSON values; npos if none.
size_t CommentStart(const std::string& line) {
    // Tracks double-quoted texts so that a '#' inside a JSON string is kept. In `tap #Cube # first
    // one` the first '#' touches a letter and stays part of the selector; the second has blanks on
    // both sides and starts the comment.
    bool inText = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inText) {
            // Skips the character after a backslash, so an escaped quote does not end the text
            // early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '#' && i > 0 && (line[i - 1] == ' ' || line[i - 1] == '\t') &&
                   (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) {
            return i;
        }
    }
    return std::string::npos;
}

bool JsonEquals(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-6;
    return a == b;
}

// Visits an object before its children, depth first in child order, which fixes what "first match"
// means in Select. The caller's stop flag is shared by the whole recursion, so a hit ends the
// loops at every level.
void Walk(GameObject& go, const std::function<bool(GameObject&)>& fn, bool& stop) {
    if (stop) return;
    if (fn(go)) {
        stop = true;
        return;
    }
    // The child count is read again on each pass, and stop is tested so that siblings after a hit
    // are not visited.
    for (size_t i = 0; i < go.children().size() && !stop; ++i) Walk(*go.children()[i], fn, stop);
}

// References in script values are object paths.
class PathResolver final : public RefResolver {
public:
    explicit PathResolver(ScriptDriver& d) : d_(d) {}
    // Uses the same selector grammar as the commands, so a reference value may be a path or a
    // "#Type" selector. On failure the error is worded as the thing that was expected, with
    // Select's own reason in brackets.
    Object* ResolveObject(const json& v, std::string& error) override {
        if (!v.is_string()) {
            error = "an object path or selector";
            return nullptr;
        }
        std::string err;
        GameObject* go = d_.Select(v.get<std::string>(), err);
        if (!go) error = "an existing object (" + err + ")";
        return go;
    }
    json DescribeObject(const Object* o) override {
        // A reference may point at an object or at something attached to one; both are described
        // by the path of the object. A null pointer fails all the casts and becomes JSON null.
        const GameObject* go = dynamic_cast<const GameObject*>(o);
        if (!go) {
            if (auto* t = dynamic_cast<const Transform*>(o)) go = &t->gameObject();
            else if (auto* c = dynamic_cast<const Component*>(o)) go = &c->gameObject();
        }
        return go ? json(d_.PathOf(*go)) : json(nullptr);
    }

private:
    ScriptDriver& d_;
};

// Goes through the codec that set reads vectors with, so a printed vector has the form a script
// can write back.
json Vec(const Vector3& v) {
    CodecContext c;
    return FieldCodec<Vector3>::Write(v, c);
}

}  // namespace

// Built-ins are registered first, so a later AddCommand with the same name replaces the built-in.
ScriptDriver::ScriptDriver(Engine& engine, float fps, std::ostream& out) : engine_(engine), fps_(fps), out_(out) {
    AddBuiltins();
}

void ScriptDriver::AddCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

// Returns early on a quit or a signal and does not tell the caller, so loops that call it test
// quit() themselves. A count of zero runs nothing.
void ScriptDriver::Frames(int64_t n) {
    for (int64_t i = 0; i < n && !quit(); ++i) {
        if (Interrupted()) return;
        // The step is fixed, for example 1/60 s at 60 fps, however long the frame really takes;
        // this is what lets seconds in a script be converted to frame counts.
        engine_.Frame(1.0f / fps_);
    }
}

// interrupt_ is optional and points at a signal number that stays 0 until one arrives. The value
// is polled between frames and between script lines.
bool ScriptDriver::Interrupted() {
    if (!interrupt_ || !*interrupt_) return false;
    // Frames and RunLines may both see the same signal; with a quit already under way the message
    // is not printed again and the exit code is left alone.
    if (!quit()) {
        out_ << "script stopped by signal " << *interrupt_ << "\n";
        // The shell's convention for death by signal: SIGINT, 2, gives exit code 130.
        engine_.app.Quit(128 + *interrupt_);
    }
    return true;
}

bool ScriptDriver::FrameCount(const std::string& what, const std::string& text, int64_t& frames,
                              std::string& error) {
    double s;
    if (!Decimal(text, s)) {
        error = what + ": expected seconds (a decimal such as 0.5), got '" + text + "'";
        return false;
    }
    // The limit is inclusive and is checked before the conversion, so the frame count stays small
    // enough for llround.
    if (s > kMaxSeconds) {
        error = what + ": " + text + " seconds is more than the " +
                std::to_string(static_cast<int>(kMaxSeconds)) + " a line may take";
        return false;
    }
    // Rounds to the nearest frame: at 60 fps 0.5 gives 30, and 0.001 gives 0.06, so no frame at
    // all. Zero is a valid result that callers must handle.
    frames = std::llround(s * fps_);
    return true;
}

std::string ScriptDriver::PathOf(const GameObject& go) const { return go.path(); }

// Finds the object for "#Type", "#Type:N", "#Type[field=value]" or a path; returns null with error
// set if there is none. typeOut is written for '#' selectors alone, so a caller must initialise it
// to cover paths.
GameObject* ScriptDriver::Select(const std::string& sel, std::string& error, const TypeInfo** typeOut) {
    std::vector<Scene*> scenes = engine_.scenes.AllScenes();
    if (sel.empty()) {
        error = "empty selector";
        return nullptr;
    }
    if (sel[0] == '#') {
        std::string body = sel.substr(1);
        std::string typeName = body, filterField;
        json filterValue;
        int nth = 0;
        // A filter and an index exclude each other. The bracket is looked for first, so a colon
        // inside a filter value is not taken for an index.
        if (size_t lb = body.find('['); lb != std::string::npos) {
            if (body.back() != ']') {
                error = "selector " + sel + ": expected #Type[field=value]";
                return nullptr;
            }
            typeName = body.substr(0, lb);
            // Takes the text between the brackets: for "Cube[id=3]", lb is 4 and the size 10, so 4
            // characters from position 5 give "id=3".
            std::string cond = body.substr(lb + 1, body.size() - lb - 2);
            // Splits at the first '=', so the value itself may contain more of them.
            size_t eq = cond.find('=');
            if (eq == std::string::npos) {
                error = "selector " + sel + ": expected #Type[field=value]";
                return nullptr;
            }
            filterField = Trim(cond.substr(0, eq));
            std::string err;
            // The value must be JSON, so a text needs its quotes: [name="Red"], not [name=Red].
            if (!ParseJson(Trim(cond.substr(eq + 1)), filterValue, err)) {
                error = "selector " + sel + ": the value after '=' is not JSON (" + err + ")";
                return nullptr;
            }
        } else if (size_t colon = body.find(':'); colon != std::string::npos) {
            typeName = body.substr(0, colon);
            try {
                // N counts from zero: "#Cube:2" is the third match in walking order.
                nth = std::stoi(body.substr(colon + 1));
            } catch (const std::exception&) {
                error = "selector " + sel + ": expected #Type:N with a number N";
                return nullptr;
            }
        }
        // An unknown type name gets an error of its own, so a misspelt type can be told from a
        // scene that merely has no such object.
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            error = "selector " + sel + ": no component type " + typeName;
            return nullptr;
        }
        if (typeOut) *typeOut = type;
        GameObject* found = nullptr;
        int seen = 0;
        bool stop = false;
        // Makes object references inside components read as paths, so a filter on a reference
        // field is compared with a path string.
        PathResolver resolver(*this);
        for (Scene* s : scenes)
            for (size_t r = 0; r < s->roots().size() && !stop; ++r)
                Walk(*s->roots()[r], [&](GameObject& go) {
                    for (auto& c : go.components()) {
                        if (!c->GetType().IsA(typeName)) continue;
                        if (!filterField.empty()) {
                            const FieldInfo* f = c->GetType().FindField(filterField);
                            // A component without the field is passed over rather than being an
                            // error, and the object's other components still get their chance.
                            if (!f) continue;
                            CodecContext ctx;
                            ctx.refs = &resolver;
                            if (!JsonEquals(f->get(c->GetType().downcast(c.get()), ctx), filterValue)) continue;
                        }
                        // Compares before counting, so nth 0 takes the first match. With a filter
                        // nth stays 0.
                        if (seen++ == nth) {
                            found = &go;
                            return true;
                        }
                        // One object counts once, even if several of its components match;
                        // otherwise "#Type:N" would count components and not objects.
                        break;
                    }
                    return false;
                }, stop);
        if (!found) error = "selector " + sel + ": no object carries a matching " + typeName;
        return found;
    }
    // A path: "Scene/Root/Child", or "Root/Child" in any loaded scene.
    std::vector<std::string> parts;
    std::stringstream ss(sel);
    // sel is not empty here, so there is at least one part and parts[0] below is valid.
    for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
    // Follows child names from parts[from] down and gives null as soon as one is missing. When
    // from equals the part count, the object passed in is itself the answer.
    auto descend = [&](GameObject* go, size_t from) -> GameObject* {
        for (size_t i = from; go && i < parts.size(); ++i) {
            Transform* t = go->transform().Find(parts[i]);
            go = t ? &t->gameObject() : nullptr;
        }
        return go;
    };
    // The scene reading is tried first: in "Main/Cube/Lid", Main is the scene, Cube the root and
    // Lid is found from index 2. A single word is left to the loop below, since a scene is not an
    // object.
    for (Scene* s : scenes)
        if (s->name() == parts[0] && parts.size() > 1)
            if (GameObject* root = s->FindRoot(parts[1]))
                if (GameObject* g = descend(root, 2)) return g;
    // Then the first part is taken as a root name in each scene in turn. A scene where the rest of
    // the path is missing does not stop the search in the next.
    for (Scene* s : scenes)
        if (GameObject* root = s->FindRoot(parts[0]))
            if (GameObject* g = descend(root, 1)) return g;
    error = "no such object: " + sel;
    return nullptr;
}

json ScriptDriver::Dump(const GameObject& go) {
    // References are written as paths, not as nested objects, so references in a circle cannot
    // make the dump endless; recursion follows the child tree alone.
    PathResolver resolver(*this);
    json o;
    o["name"] = go.name();
    o["tag"] = go.tag();
    o["active"] = go.activeSelf();
    o["activeInHierarchy"] = go.activeInHierarchy();
    o["position"] = Vec(go.transform().position());
    json comps = json::array();
    for (auto& c : go.components()) {
        json cj;
        cj[kTypeKey] = c->GetType().name;
        // The field accessors take an untyped pointer to the concrete component, so the base
        // pointer must first go through the type's own downcast.
        void* self = c->GetType().downcast(c.get());
        for (auto& f : c->GetType().fields) {
            CodecContext ctx;
            ctx.refs = &resolver;
            cj[f.name] = f.get(self, ctx);
        }
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    json ch = json::array();
    for (auto& c : go.children()) ch.push_back(Dump(*c));
    o["children"] = std::move(ch);
    return o;
}

json ScriptDriver::DumpAll() {
    json scenes = json::array();
    for (Scene* s : engine_.scenes.AllScenes()) {
        json sj;
        sj["scene"] = s->name();
        json objs = json::array();
        for (auto& r : s->roots()) objs.push_back(Dump(*r));
        sj["objects"] = std::move(objs);
        scenes.push_back(std::move(sj));
    }
    return scenes;
}

// Script pixels count Y from the top, as screenshots do; the engine's screen points from the bottom.
Vector2 ScriptDriver::FromTop(float x, float y) const {
    // On a screen 800 high, a script Y of 100 becomes 700. The same subtraction turns an engine Y
    // back into a script Y, as the error messages do.
    return {x, static_cast<float>(Screen::height()) - y};
}

// A press at the object's screen point, through the same picking as a mouse press (released at once
// for a tap, held for a drag): the script fails unless the press reaches the object (or a part of it).
bool ScriptDriver::PressAt(const std::string& cmd, const std::string& sel, GameObject& go, bool release,
                           Vector2& at, std::string& error) {
    if (!engine_.input.ScreenPointOf(go, at)) {
        error = cmd + ": " + sel + " cannot take a press (no collider or screen control a press could reach)";
        return false;
    }
    // Reported in script coordinates, so the numbers can be compared with a screenshot or used in
    // tap-screen.
    const std::string where = " (at " + std::to_string(std::lround(at.x)) + ", " +
                              std::to_string(std::lround(static_cast<float>(Screen::height()) - at.y)) + ")";
    // The upper bounds are exclusive: on a screen 1080 wide, 1079.5 is inside and 1080 is off.
    if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(Screen::width()) ||
        at.y >= static_cast<float>(Screen::height())) {
        error = cmd + ": " + sel + " is off screen" + where;
        return false;
    }
    // The frame below runs game code that may destroy the object, so go must not be used after it;
    // the Ref shows whether it still exists.
    const Ref<GameObject> target(&go);
    // Without this, a press that hits nothing could be judged by the result of an earlier one.
    engine_.input.ClearLastPress();
    engine_.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
    // For a tap, down and up are queued before the same frame, so one frame handles both.
    if (release) engine_.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
    Frames(1);
    const GameObject* picked = engine_.input.lastPress().picked.get();
    const GameObject* handler = engine_.input.lastPress().handler.get();
    if (!target) return true;  // the press itself destroyed it
    // Climbs from the hit object to its ancestors, so hitting a child of the target, such as a
    // label on a button, counts as reaching it.
    for (const GameObject* o = picked; o; o = o->parent())
        if (o == target.get()) return true;
    if (handler == target.get()) return true;
    // The text is built before the extra frame below, while picked can still be read.
    error = picked ? cmd + ": " + sel + " is covered by " + PathOf(*picked) + where
                   : cmd + ": nothing took the press on " + sel + where;
    // A failed drag would otherwise leave the pointer held down for the commands after it. A tap
    // has queued its release already.
    if (!release) {
        engine_.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        Frames(1);
    }
    return false;
}

// ---- commands -----------------------------------------------------------------------------

const ScriptDriver::Builtin ScriptDriver::kBuiltins[] = {
    {"wait", &ScriptDriver::Wait},           {"frames", &ScriptDriver::FramesCommand},
    {"tap", &ScriptDriver::TapCommand},      {"tap-direct", &ScriptDriver::TapDirect},
    {"drag", &ScriptDriver::Drag},           {"tap-screen", &ScriptDriver::TapScreen},
    {"rub", &ScriptDriver::Rub},
    {"key", &ScriptDriver::Key},             {"pause", &ScriptDriver::Pause},
    {"resume", &ScriptDriver::Pause},        {"focus", &ScriptDriver::Focus},
    {"quit", &ScriptDriver::QuitCommand},    {"echo", &ScriptDriver::Echo},
    {"get", &ScriptDriver::GetOrSet},        {"set", &ScriptDriver::GetOrSet},
    {"dump", &ScriptDriver::DumpCommand},    {"include", &ScriptDriver::Include},
    {"wait-scene", &ScriptDriver::WaitScene},
};

void ScriptDriver::AddBuiltins() {
    for (const Builtin& b : kBuiltins) {
        const std::string name = b.name;
        const auto run = b.run;
        // The handler receives the name it was called by, which lets pause and resume, or get and
        // set, share one method. The lambda holds this, so the commands are bound to this very
        // driver object.
        commands_[name] = [this, name, run](const std::string& args, std::string& error) {
            return (this->*run)(name, args, error);
        };
    }
}

bool ScriptDriver::Wait(const std::string&, const std::string& rest, std::string& error) {
    int64_t n;
    if (!FrameCount("wait", rest, n, error)) return false;
    // A quit during the wait is not an error here; RunLines sees it before reading the next line.
    Frames(n);
    return true;
}

// The new scene as a player meets it: active, and no loading screen in front of it taking the presses.
bool ScriptDriver::SceneShows(const std::string& name) const {
    const eng::Scene* active = engine_.scenes.GetActiveScene();
    // The active scene is checked by name first, then loading screens are looked for in all
    // scenes, since one may live outside the new scene.
    if (!active || active->name() != name) return false;
    for (const eng::Scene* scene : engine_.scenes.AllScenes()) {
        if (!scene) continue;
        for (const auto& root : scene->roots())
            for (LoadingUIE* screen : root->GetComponentsInChildren<LoadingUIE>())
                if (screen->BlocksInput()) return false;
    }
    return true;
}

bool ScriptDriver::WaitScene(const std::string&, const std::string& rest, std::string& error) {
    const std::vector<std::string> w = Words(rest);
    // Ten game seconds unless the line says otherwise, so 600 frames at 60 fps.
    int64_t most = std::llround(10.0 * fps_);
    if (w.empty() || w.size() > 2 || (w.size() == 2 && !FrameCount("wait-scene", w[1], most, error))) {
        // A bad SECONDS value has already put a more exact message in error, which the usage text
        // must not replace.
        if (error.empty()) error = "wait-scene: expected NAME [SECONDS]";
        return false;
    }
    // Tests before running a frame, so a scene that already shows costs no time. i is the number
    // of frames run so far; with a limit of 0 the scene must show at once.
    for (int64_t i = 0; !SceneShows(w[0]); ++i) {
        if (quit()) return true;  // the run ends through the quit path, as after any wait
        if (i >= most) {
            const eng::Scene* active = engine_.scenes.GetActiveScene();
            error = "wait-scene: " + w[0] + " did not show within " + std::to_string(i) + " frames (active: " +
                    (active ? active->name() : std::string("none")) + ")";
            return false;
        }
        Frames(1);
    }
    return true;
}

bool ScriptDriver::FramesCommand(const std::string&, const std::string& rest, std::string& error) {
    int64_t n;
    // The limit is the same game time as for wait: 216000 frames at 60 fps.
    const int64_t most = std::llround(kMaxSeconds * fps_);
    if (!Count(rest, n)) {
        error = "frames: expected a frame count (digits), got '" + rest + "'";
        return false;
    }
    if (n > most) {
        error = "frames: " + rest + " frames is more than the " + std::to_string(most) + " a line may take";
        return false;
    }
    Frames(n);
    return true;
}

bool ScriptDriver::TapCommand(const std::string&, const std::string& args, std::string& error) {
    std::string rest = args;
    const std::string sel = SelectorWord(rest);
    // Select has filled error when it returns null, here and in the other commands, so returning
    // false is enough.
    GameObject* go = Select(sel, error);
    if (!go) return false;
    Vector2 at;
    return PressAt("tap", sel, *go, true, at, error);
}

bool ScriptDriver::TapDirect(const std::string&, const std::string& args, std::string& error) {
    std::string rest = args;
    const std::string sel = SelectorWord(rest);
    GameObject* go = Select(sel, error);
    if (!go) return false;
    // Addresses the object itself instead of a screen point, so being covered or off screen is not
    // checked as it is for tap.
    engine_.input.QueueTapObject(*go, true);
    Frames(1);
    // The queued tap is handled inside the frame, so its failure can be asked for only afterwards.
    if (engine_.input.TakeTapFailure()) {
        error = "tap-direct " + sel + ": the object cannot take a press (no collider, screen control or press hook)";
        return false;
    }
    return true;
}

// Press on SEL's screen point, moves one per frame over the seconds, release: as a mouse would.
bool ScriptDriver::Drag(const std::string&, const std::string& args, std::string& error) {
    std::string rest = args;
    const std::string sel = SelectorWord(rest);
    GameObject* go = Select(sel, error);
    if (!go) return false;
    const std::vector<std::string> w = Words(rest);
    float x, y;
    int64_t steps = 0;
    // All arguments are checked before the press, so a malformed line leaves no pointer down and
    // moves nothing in the game.
    if (w.size() != 3 || !Coordinate(w[0], x) || !Coordinate(w[1], y)) {
        error = "drag: expected SEL X Y SECONDS";
        return false;
    }
    if (!FrameCount("drag", w[2], steps, error)) return false;
    Vector2 from;
    if (!PressAt("drag", sel, *go, false, from, error)) return false;
    // At least one move, so a drag of 0 seconds still travels to the end point before the release
    // and t has no division by zero.
    const int64_t n = std::max<int64_t>(1, steps);
    const Vector2 to = FromTop(x, y);
    for (int64_t i = 1; i <= n && !quit(); ++i) {
        // Runs from 1/n to exactly 1: with n = 4 the moves are at 0.25, 0.5, 0.75 and 1, so the
        // last lands on the target point.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        engine_.input.QueuePointer({PointerEvent::Phase::Move, from + (to - from) * t, 0});
        Frames(1);
    }
    engine_.input.QueuePointer({PointerEvent::Phase::Up, to, 0});
    Frames(1);
    return true;
}

// Press on SEL's screen point (a collider's centre or a control's middle; else its position, for a part
// such as a damaged place of a toy), move in small circles around it one move a frame over the seconds,
// release: a finger rubbing there. The press must reach SEL or the object it is part of.
bool ScriptDriver::Rub(const std::string&, const std::string& args, std::string& error) {
    std::string rest = args;
    const std::string sel = SelectorWord(rest);
    GameObject* go = Select(sel, error);
    if (!go) return false;
    const std::vector<std::string> w = Words(rest);
    int64_t steps = 0;
    if (w.size() != 1) {
        error = "rub: expected SEL SECONDS";
        return false;
    }
    if (!FrameCount("rub", w[0], steps, error)) return false;
    Vector2 at;
    // The object's world position is the fallback for a part with no collider or control of its
    // own; such a part is then reached through whatever is picked at that point.
    if (!engine_.input.ScreenPointOf(*go, at) && !engine_.input.WorldToScreenPoint(go->transform().position(), at)) {
        error = "rub: " + sel + " has no point on screen";
        return false;
    }
    const std::string where = " (at " + std::to_string(std::lround(at.x)) + ", " +
                              std::to_string(std::lround(static_cast<float>(Screen::height()) - at.y)) + ")";
    if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(Screen::width()) ||
        at.y >= static_cast<float>(Screen::height())) {
        error = "rub: " + sel + " is off screen" + where;
        return false;
    }
    // As in PressAt, the press may destroy the object, so it is watched through a Ref and go is
    // not used after the frame.
    const Ref<GameObject> target(go);
    engine_.input.ClearLastPress();
    engine_.input.QueuePointer({PointerEvent::Phase::Down, at, 0});
    Frames(1);
    // An object destroyed by its own press counts as reached.
    bool reached = !target;
    // Compares the parent chains of the target and of the picked object and accepts where they
    // meet. For a damaged place whose parent toy was picked, the second step of the outer loop
    // finds the toy.
    for (const GameObject* o = target ? target.get() : nullptr; o && !reached; o = o->parent())
        for (const GameObject* p = engine_.input.lastPress().picked.get(); p && !reached; p = p->parent())
            reached = p == o;
    if (!reached) {
        const GameObject* picked = engine_.input.lastPress().picked.get();
        error = picked ? "rub: " + sel + " is covered by " + PathOf(*picked) + where
                       : "rub: nothing took the press on " + sel + where;
        engine_.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
        Frames(1);
        return false;
    }
    // One percent of the shorter side, so the circle scales with the resolution: 10.8 pixels on a
    // 1080 by 1920 screen.
    const float radius = 0.01f * static_cast<float>(std::min(Screen::width(), Screen::height()));
    for (int64_t i = 1; i <= steps && !quit(); ++i) {
        // 0.9 radians a frame makes a full circle in about 7 frames, so each move has a clear
        // distance from the one before.
        const float a = static_cast<float>(i) * 0.9f;
        engine_.input.QueuePointer({PointerEvent::Phase::Move, at + Vector2(std::cos(a), std::sin(a)) * radius, 0});
        Frames(1);
    }
    engine_.input.QueuePointer({PointerEvent::Phase::Up, at, 0});
    Frames(1);
    return true;
}

bool ScriptDriver::TapScreen(const std::string&, const std::string& rest, std::string& error) {
    const std::vector<std::string> w = Words(rest);
    float x, y;
    if (w.size() != 2 || !Coordinate(w[0], x) || !Coordinate(w[1], y)) {
        error = "tap-screen: expected X Y";
        return false;
    }
    // Nothing checks what is hit: the command succeeds on an empty spot too, unlike tap.
    engine_.input.QueuePointer({PointerEvent::Phase::Down, FromTop(x, y), 0});
    engine_.input.QueuePointer({PointerEvent::Phase::Up, FromTop(x, y), 0});
    Frames(1);
    return true;
}

// Key names as the window reports them ("G", "Space", "Return").
bool ScriptDriver::Key(const std::string&, const std::string& rest, std::string& error) {
    const std::vector<std::string> w = Words(rest);
    const SDL_Keycode code = w.size() == 1 ? SDL_GetKeyFromName(w[0].c_str()) : SDLK_UNKNOWN;
    if (code == SDLK_UNKNOWN) {
        error = "key: expected one key name (G, Space, Return, ...), got '" + rest + "'";
        return false;
    }
    // Turns the key code back into a name, so the engine gets SDL's own spelling whatever case the
    // script used: "g" is queued as "G".
    const std::string name = SDL_GetKeyName(code);
    engine_.input.QueueKey(name, true);
    Frames(1);
    // Queued after the frame, so the key is down for that whole frame. The release is handled in
    // the next frame that a later command runs.
    engine_.input.QueueKey(name, false);
    return true;
}

bool ScriptDriver::Pause(const std::string& cmd, const std::string& rest, std::string& error) {
    if (!rest.empty()) {
        error = cmd + ": expected nothing after it, got '" + rest + "'";
        return false;
    }
    // Sent at once, without running a frame; "resume" arrives here as false.
    engine_.SendApplicationPause(cmd == "pause");
    return true;
}

bool ScriptDriver::Focus(const std::string&, const std::string& rest, std::string& error) {
    if (rest != "on" && rest != "off") {
        error = "focus: expected on or off";
        return false;
    }
    engine_.SendApplicationFocus(rest == "on");
    return true;
}

bool ScriptDriver::QuitCommand(const std::string& cmd, const std::string& rest, std::string& error) {
    if (!rest.empty()) {
        error = cmd + ": expected nothing after it, got '" + rest + "'";
        return false;
    }
    // Only asks for the quit: the frame loops and RunLines test it and stop, and Run then returns
    // the exit code.
    engine_.app.Quit(0);
    return true;
}

bool ScriptDriver::Echo(const std::string&, const std::string& rest, std::string&) {
    out_ << rest << "\n";
    return true;
}

bool ScriptDriver::DumpCommand(const std::string&, const std::string& args, std::string& error) {
    std::string rest = args;
    if (rest.empty()) {
        // The replace handler puts a substitute character for invalid UTF-8 in names or texts; the
        // default would throw and end the run.
        out_ << DumpAll().dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return true;
    }
    GameObject* go = Select(SelectorWord(rest), error);
    if (!go) return false;
    out_ << Dump(*go).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return true;
}

bool ScriptDriver::GetOrSet(const std::string& cmd, const std::string& args, std::string& error) {
    std::string rest = args;
    const std::string sel = SelectorWord(rest);
    // What remains in rest after this is the value for set, with its inner spaces kept, so JSON
    // with blanks needs no quoting.
    const std::string field = Word(rest);
    if (sel.empty() || field.empty()) {
        error = cmd + ": expected SEL FIELD" + (cmd == "set" ? " VALUE" : "");
        return false;
    }
    const TypeInfo* selType = nullptr;
    GameObject* go = Select(sel, error, &selType);
    if (!go) return false;
    std::string typeName, fieldName = field;
    // "Cube.color" limits the search to components of type Cube. The split is at the first dot.
    if (size_t dot = field.find('.'); dot != std::string::npos) {
        typeName = field.substr(0, dot);
        fieldName = field.substr(dot + 1);
    }
    Component* comp = nullptr;
    const FieldInfo* info = nullptr;
    // Takes the first component, in the object's order, that declares the field; an empty want
    // accepts any type. comp and info are set together or not at all.
    auto consider = [&](const std::string& want) {
        for (auto& c : go->components()) {
            if (!want.empty() && !c->GetType().IsA(want)) continue;
            if (const FieldInfo* f = c->GetType().FindField(fieldName)) {
                comp = c.get();
                info = f;
                return;
            }
        }
    };
    if (!typeName.empty()) consider(typeName);
    else {
        // With a "#Type" selector, that type's component is preferred over others with a field of
        // the same name; the rest are tried if it has none.
        if (selType) consider(selType->name);
        if (!info) consider("");
    }
    PathResolver resolver(*this);
    // Reached only when no component has the field, so a component field called "position" or
    // "active" hides the object-level value of that name.
    if (!info) {
        // Object-level values every object has.
        Transform& t = go->transform();
        if (typeName.empty() || typeName == "GameObject" || typeName == "Transform") {
            json v;
            if (fieldName == "active") v = go->activeSelf();
            else if (fieldName == "activeInHierarchy") v = go->activeInHierarchy();
            else if (fieldName == "position") v = Vec(t.position());
            else if (fieldName == "localPosition") v = Vec(t.localPosition());
            else if (fieldName == "localScale") v = Vec(t.localScale());
            else if (fieldName == "eulerAngles") v = Vec(t.eulerAngles());
            else if (fieldName == "childCount") v = t.childCount();
            // Null means the name is none of the values above, and control falls through to the
            // error. The value is read for set as well, because this is how the name is
            // recognised.
            if (!v.is_null()) {
                if (cmd == "get") {
                    out_ << sel << "." << field << " = " << v.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
                    return true;
                }
                json nv;
                std::string err;
                if (!ParseJson(rest, nv, err)) {
                    error = "set " + sel + " " + field + ": the value is not JSON (" + err + ")";
                    return false;
                }
                CodecContext ctx;
                // "active" takes a JSON boolean and nothing else, so 1 or "true" is refused; the
                // settable values in the next branch take vectors.
                if (fieldName == "active" && nv.is_boolean()) go->SetActive(nv.get<bool>());
                else if (Vector3 vv{}; fieldName != "active" && FieldCodec<Vector3>::Read(nv, vv, ctx)) {
                    if (fieldName == "position") t.SetPosition(vv);
                    else if (fieldName == "localPosition") t.SetLocalPosition(vv);
                    else if (fieldName == "localScale") t.SetLocalScale(vv);
                    else if (fieldName == "eulerAngles") t.SetEulerAngles(vv);
                    else {
                        error = "set " + sel + " " + field + ": read-only";
                        return false;
                    }
                } else {
                    error = "set " + sel + " " + field + ": expected " + (fieldName == "active" ? "boolean" : "vector {x,y,z}");
                    return false;
                }
                return true;
            }
        }
        error = "selector " + sel + ": no component declares field " + field;
        return false;
    }
    void* self = comp->GetType().downcast(comp);
    if (cmd == "get") {
        CodecContext ctx;
        ctx.refs = &resolver;
        out_ << sel << "." << field << " = " << info->get(self, ctx).dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        return true;
    }
    json value;
    std::string err;
    if (!ParseJson(rest, value, err)) {
        error = "set " + sel + " " + field + ": the value '" + rest + "' is not JSON (expected " + info->typeName +
                "): " + err;
        return false;
    }
    CodecContext ctx;
    ctx.refs = &resolver;
    // The codec checks the value against the field's type, and the context collects the reason
    // that is printed on failure.
    if (!info->set(self, value, ctx)) {
        error = "set " + sel + " " + field + ": " + ctx.Describe();
        return false;
    }
    return true;
}

// Runs the lines of FILE (relative to the including script's folder) in place.
bool ScriptDriver::Include(const std::string&, const std::string& rest, std::string& error) {
    namespace fs = std::filesystem;
    if (rest.empty()) {
        error = "include: expected FILE";
        return false;
    }
    // Relative to the file being run now, not the outermost one. A script run without a path has
    // an empty stack, so the working directory is used. An absolute FILE replaces the base.
    const fs::path base = running_.empty() ? fs::current_path() : running_.back().parent_path();
    const fs::path path = base / rest;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "include " + rest + ": no such file (" + path.lexically_normal().string() + ")";
        return false;
    }
    // Resolves links and "..", so the same file reached by two spellings compares equal in the
    // cycle check.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    // Looks at the files still open, not at all those ever included: a helper may be included
    // twice in a row, but not from inside itself.
    for (const fs::path& p : running_)
        if (p == canonical) {
            std::string chain;
            for (const fs::path& q : running_) chain += q.filename().string() + " -> ";
            error = "include " + rest + ": an include cycle (" + chain + canonical.filename().string() + ")";
            return false;
        }
    std::ifstream in(path);
    if (!in) {
        error = "include " + rest + ": cannot read " + path.string();
        return false;
    }
    // Must be on the stack before its lines run, since nested includes take their folder and their
    // cycle check from it; it is popped after a failure too.
    running_.push_back(canonical);
    std::string inner;
    const bool ok = RunLines(in, inner);
    running_.pop_back();
    if (!ok) error = "include " + rest + ": " + inner;
    return ok;
}

bool ScriptDriver::Execute(const std::string& lineIn, std::string& error) {
    std::string rest = lineIn;
    // Word also trims what is left, so handlers get arguments without blanks at either end and can
    // test for emptiness directly.
    const std::string cmd = Word(rest);
    const auto it = commands_.find(cmd);
    if (it == commands_.end()) {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    return it->second(rest, error);
}

bool ScriptDriver::RunLines(std::istream& script, std::string& error) {
    std::string line;
    int n = 0;
    // Quit and signal are tested before getline, so no further line is read once the run is to
    // end.
    while (!quit() && !Interrupted() && std::getline(script, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++n;
        // A comment is a line that starts with '#', or " # ..." at its end outside JSON texts ('#Type'
        // selectors stay).
        line = Trim(line);
        if (!line.empty() && line[0] == '#') continue;
        if (const size_t c = CommentStart(line); c != std::string::npos) line = line.substr(0, c);
        // Cutting off a comment leaves the blanks that stood before it, which would break exact
        // tests such as the one for "on" in focus.
        line = Trim(line);
        if (line.empty()) continue;
        std::string lineError;
        if (!Execute(line, lineError)) {
            error = "line " + std::to_string(n) + ": " + lineError;
            return false;
        }
        // Makes the output of a finished line visible even if a later line stalls or crashes the
        // run.
        out_.flush();
    }
    // True for a stop by quit or signal as well; Run tells these from a normal end by asking
    // quit().
    return true;
}

int ScriptDriver::Run(std::istream& script, const std::string& path) {
    running_.clear();
    if (!path.empty()) {
        std::error_code ec;
        // Puts the main script at the bottom of the stack, so its includes start from its folder
        // and including it again is reported as a cycle.
        running_.push_back(std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec));
    }
    std::string error;
    if (!RunLines(script, error)) {
        out_ << "script error: " << error << "\n";
        out_.flush();
        // A script error gives 2 even if a quit was also requested.
        return 2;
    }
    // Otherwise the status is the quit's exit code, such as 130 after SIGINT, or 0 when the script
    // simply ran out of lines.
    return quit() ? engine_.app.exitCode() : 0;
}

}  // namespace silicone
