/*
 * Supplies the common ground for reflection and its JSON codecs: parsing with located errors,
 * number helpers, and lookup of types, fields and methods by name. ParseJson scans the text itself
 * before the library parses it, so breaches of the depth and number limits are reported by line
 * and column. NarrowReference turns whatever object was found into the kind a reference field asks
 * for.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#include "platform/codecs.h"
#include "platform/scene.h"

namespace eng {

// Gives the double nearest to the float's shortest decimal text, so 0.1f is written as 0.1 and not
// as 0.10000000149011612.
double ShortestFloat(float v) {
    char buf[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
    *res.ptr = '\0';
    const double d = std::strtod(buf, nullptr);
    // Readers go text -> double -> float; where that double rounding misses, keep the exact double.
    return static_cast<float>(d) == v ? d : static_cast<double>(v);
}

namespace {

// Byte offset -> 1-based line and column.
std::string LineColumn(std::string_view text, size_t offset) {
    // Columns count bytes, so a multi-byte character advances the column by more than one. An
    // offset past the end reports the end of the text.
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds nesting past the limit and numbers past a double's range before the parser sees them.
bool ScanJson(std::string_view text, size_t& offset, std::string& what) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string; brackets and digits inside strings are then ignored correctly.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                offset = i;
                what = "JSON nested at most " + std::to_string(kMaxJsonDepth) + " levels deep";
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Unbalanced closing brackets are not reported here; the parser rejects them.
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the longest run of characters that a number can contain and leaves its syntax
            // to the parser. strchr also matches the terminating zero, hence the extra test for
            // it.
            size_t j = i;
            while (j < text.size() && std::strchr("+-.eE0123456789", text[j]) && text[j] != '\0') ++j;
            const std::string number(text.substr(i, j - i));
            // strtod returns infinity for text such as 1e999.
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                offset = i;
                what = "a number within the range of a double (" + number + " is not)";
                return false;
            }
            // The loop's own increment then lands on the first character after the number.
            i = j - 1;
        }
    }
    return true;
}

}  // namespace

// On failure out keeps its old value and error tells where and why.
bool ParseJson(std::string_view text, json& out, std::string& error) {
    size_t offset = 0;
    std::string what;
    if (!ScanJson(text, offset, what)) {
        error = LineColumn(text, offset) + ": expected " + what;
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // Cuts off the library's own prefix, since the position is reported in our form.
        if (auto pos = msg.find("syntax error"); pos != std::string::npos) msg = msg.substr(pos);
        // The library counts bytes from 1 and LineColumn from 0; the test keeps a zero from
        // wrapping around.
        error = LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": invalid JSON: " + msg;
        return false;
    } catch (const json::exception& e) {
        error = "invalid JSON: " + std::string(e.what());
        return false;
    }
    return true;
}

std::string NumberText(double d) {
    // The shortest text for any double is at most 24 characters, so the buffer suffices.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), d);
    return std::string(buf, res.ptr);
}

// Checks numbers at any array depth; values that are neither numbers nor arrays pass. On failure
// the path is put together from the inside out: [[1, 9]] with a range of 0 to 5 adds "/1", then
// "/0", giving "/0/1".
bool InRange(const json& v, double lo, double hi, CodecContext& ctx) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return d >= lo && d <= hi;
    }
    if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i)
            if (!InRange(v[i], lo, hi, ctx)) {
                ctx.where = "/" + std::to_string(i) + ctx.where;
                return false;
            }
    return true;
}

bool ReadFloatMember(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // absent members keep their value
    // A member of the wrong type, or too large for a float, fails and leaves out untouched.
    if (!it->is_number()) return false;
    const double d = it->get<double>();
    if (!FitsIn<float>(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Compares names from this type up through its bases, so a type counts as being itself.
bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

// Searches this type's own list and does not follow base; null means there is no such name.
// FindMethod works the same way.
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
// Built on first use, so types can register during static initialization. The transparent
// comparison lets Find search by string_view without making a string.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

// Only the address is stored, so the TypeInfo must stay alive. Registering a name again replaces
// the earlier entry.
void TypeRegistry::Register(const TypeInfo& type) { registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

// The result is sorted by name, as the map is, and so does not depend on registration order.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(t);
    return out;
}

// Works out the owning game object from an object, transform or component, then picks the wanted
// kind from it. A request for the game object wins over the others, and null comes back when
// nothing fits.
Object* NarrowReference(Object* found, const TypeInfo* componentType, bool wantTransform, bool wantGameObject) {
    GameObject* go = dynamic_cast<GameObject*>(found);
    if (!go) {
        if (auto* tr = dynamic_cast<Transform*>(found)) go = &tr->gameObject();
        else if (auto* c = dynamic_cast<Component*>(found)) go = &c->gameObject();
    }
    if (wantGameObject) return go;
    if (wantTransform) return go ? &go->transform() : nullptr;
    if (componentType) {
        // The found component itself is preferred, so a reference to the second of two components
        // of one type does not slip to the first.
        if (auto* c = dynamic_cast<Component*>(found); c && c->GetType().IsA(componentType->name)) return c;
        if (!go) return nullptr;
        for (auto& c : go->components())
            if (c->GetType().IsA(componentType->name)) return c.get();
        return nullptr;
    }
    return found;
}

const TypeInfo& Component::StaticType() {
    // The lambda runs once, on the first call; later calls return the same object, so its address
    // can be kept, as AttachComponent does with the type it is given.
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
