// Reflection: each component (or plain record) declares its fields once, under their design names.
// The declaration loads designer data, prints state for the script driver and lets a script set a field.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace eng {

using json = nlohmann::ordered_json;  // keeps members in declaration order

class Object;
class Component;
class GameObject;
class Transform;
struct TypeInfo;

// Resolves references while reading (designer ids, script paths) and describes them while writing.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // wanted: nullptr for a GameObject, &Transform-type marker handled by the resolver, or a component type.
    virtual Object* ResolveObject(const json& value, std::string& error) = 0;
    virtual json DescribeObject(const Object* object) = 0;
};

struct CodecContext {
    RefResolver* refs = nullptr;
    bool designer = false;  // designer data: a record's unknown members are errors, not ignored
    std::string error;      // what was expected, when a read fails
    std::string where;      // JSON pointer below the value read, when a read fails ("/list/2/name")
    std::string Describe() const { return (where.empty() ? std::string() : where + ": ") + "expected " + error; }
};

// Deepest nesting of arrays and objects in any JSON the game reads (designer files, script values,
// stored records): the parser and every reader of the tree recurse per level.
constexpr int kMaxJsonDepth = 256;

// Parses text as JSON nested at most kMaxJsonDepth deep, with every number within a double's range.
// On failure error reads "line L, column C: <what was expected>" and out is untouched.
bool ParseJson(std::string_view text, json& out, std::string& error);

// FieldCodec<T>: Write(value, ctx) -> json; Read(json, value&, ctx) -> bool; TypeName().
template <class T, class = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<json(const void* self, CodecContext&)> get;
    std::function<bool(void* self, const json&, CodecContext&)> set;
};

struct MethodInfo {
    std::string name;
    std::function<void(void* self)> call;
};

enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookPointer = 1u << 3,  // declares a press hook
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // base classes' first
    std::vector<MethodInfo> methods;
    std::function<Component*(GameObject&)> add;  // empty for abstract types and records
    std::function<void*(Component*)> downcast;   // Component* -> pointer the accessors expect
    uint32_t hooks = 0;

    bool IsA(std::string_view typeName) const;
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

// Whether v (a number, or a list of numbers) lies within [lo, hi]; other values pass to the field's codec.
bool InRange(const json& v, double lo, double hi, CodecContext& ctx);
std::string NumberText(double d);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        last_ = nullptr;
        if (Has(name)) return *this;
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::TypeName();
        f.get = [member](const void* self, CodecContext& ctx) {
            return FieldCodec<M>::Write(static_cast<const T*>(self)->*member, ctx);
        };
        f.set = [member](void* self, const json& v, CodecContext& ctx) {
            M tmp = static_cast<T*>(self)->*member;
            if (!FieldCodec<M>::Read(v, tmp, ctx)) return false;
            static_cast<T*>(self)->*member = std::move(tmp);
            return true;
        };
        info_.fields.push_back(std::move(f));
        last_ = &info_.fields.back();
        return *this;
    }

    // The editing range of the field declared last (numbers, or lists of them): a value outside it
    // is refused with what was expected.
    TypeBuilder& Range(double lo, double hi) {
        if (!last_) return *this;
        last_->set = [inner = std::move(last_->set), lo, hi](void* self, const json& v, CodecContext& ctx) {
            if (!InRange(v, lo, hi, ctx)) {
                ctx.error = "a number from " + NumberText(lo) + " to " + NumberText(hi);
                return false;
            }
            return inner(self, v, ctx);
        };
        return *this;
    }

    // A field read and written through accessors (a property): getter(const T&), setter(T&, value).
    template <class G, class S>
    TypeBuilder& Property(const char* name, G getter, S setter) {
        using M = std::decay_t<decltype(getter(std::declval<const T&>()))>;
        last_ = nullptr;
        if (Has(name)) return *this;
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<M>::TypeName();
        f.get = [getter](const void* self, CodecContext& ctx) {
            return FieldCodec<M>::Write(getter(*static_cast<const T*>(self)), ctx);
        };
        f.set = [getter, setter](void* self, const json& v, CodecContext& ctx) {
            M tmp = getter(*static_cast<const T*>(self));
            if (!FieldCodec<M>::Read(v, tmp, ctx)) return false;
            setter(*static_cast<T*>(self), std::move(tmp));
            return true;
        };
        info_.fields.push_back(std::move(f));
        last_ = &info_.fields.back();
        return *this;
    }

    // An operation that named delayed calls (Invoke) can reach.
    template <class C>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        for (auto& m : info_.methods)
            if (m.name == name) return *this;
        info_.methods.push_back({name, [method](void* self) { (static_cast<T*>(self)->*method)(); }});
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    bool Has(const char* name) const {
        for (auto& f : info_.fields)
            if (f.name == name) return true;
        return false;
    }

    TypeInfo& info_;
    FieldInfo* last_ = nullptr;
};

// ---- codecs -------------------------------------------------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* TypeName() { return "integer"; }
    static json Write(const T& v, CodecContext&) { return v; }
    static bool Read(const json& j, T& v, CodecContext& ctx) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(L::max())) {
                v = static_cast<T>(u);
                return true;
            }
        } else if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if ((L::is_signed || i >= 0) && i >= static_cast<int64_t>(L::min()) &&
                (!L::is_signed || i <= static_cast<int64_t>(L::max())) &&
                (L::is_signed || static_cast<uint64_t>(i) <= static_cast<uint64_t>(L::max()))) {
                v = static_cast<T>(i);
                return true;
            }
        } else if (j.is_number_float()) {
            // A whole number written with a fraction part ("3.0"), within the field's range.
            const double d = j.get<double>();
            if (d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max()) && d == std::floor(d)) {
                v = static_cast<T>(d);
                return true;
            }
        }
        ctx.error = std::string("integer from ") + std::to_string(L::min()) + " to " + std::to_string(L::max());
        return false;
    }
};

// Whether a double converts to T without overflow (values that round to T's largest are fine).
template <class T>
bool FitsIn(double d) {
    if constexpr (std::is_same_v<T, float>) return !(std::fabs(d) >= 3.4028235677973366e38);  // FLT_MAX + half an ulp
    else return true;
}

// The double whose shortest text is the shortest text that reads back as this float (0.1f -> 0.1).
double ShortestFloat(float v);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* TypeName() { return "number"; }
    static json Write(const T& v, CodecContext&) {
        // Written so that it reads back as the same value, as short as possible.
        if (!std::isfinite(v)) return nullptr;
        if constexpr (std::is_same_v<T, float>) return ShortestFloat(v);
        else return static_cast<double>(v);
    }
    static bool Read(const json& j, T& v, CodecContext& ctx) {
        if (!j.is_number()) {
            ctx.error = "number";
            return false;
        }
        const double d = j.get<double>();
        if (!FitsIn<T>(d)) {
            ctx.error = "number within the range of the field";
            return false;
        }
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static const char* TypeName() { return "boolean"; }
    static json Write(const bool& v, CodecContext&) { return v; }
    static bool Read(const json& j, bool& v, CodecContext& ctx) {
        if (!j.is_boolean()) {
            ctx.error = "boolean";
            return false;
        }
        v = j.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static const char* TypeName() { return "text"; }
    static json Write(const std::string& v, CodecContext&) { return v; }
    static bool Read(const json& j, std::string& v, CodecContext& ctx) {
        if (!j.is_string()) {
            ctx.error = "text";
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
};

// An enumeration that lists its values, with a function found by argument lookup beside it:
//   constexpr std::array<MixType, 5> EnumValues(MixType) { return {...}; }
// is read only as one of them.
template <class T>
concept ListedEnum = std::is_enum_v<T> && requires(T t) {
    EnumValues(t);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* TypeName() { return "enumeration (integer)"; }
    static json Write(const T& v, CodecContext&) { return static_cast<int64_t>(v); }
    static bool Read(const json& j, T& v, CodecContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.error = "enumeration (integer)";
            return false;
        }
        const int64_t i = j.get<int64_t>();
        if constexpr (ListedEnum<T>) {
            std::string listed;
            for (T e : EnumValues(T{})) {
                if (static_cast<int64_t>(e) == i) {
                    v = e;
                    return true;
                }
                listed += (listed.empty() ? "" : ", ") + std::to_string(static_cast<int64_t>(e));
            }
            ctx.error = "one of the enumeration's values (" + listed + ")";
            return false;
        } else {
            v = static_cast<T>(i);
            return true;
        }
    }
};

// Reads j[key] into out when present; false when present but not a number within float range.
bool ReadFloatMember(const json& j, const char* key, float& out);

template <>
struct FieldCodec<Color> {
    static const char* TypeName() { return "colour {r,g,b,a}"; }
    static json Write(const Color& c, CodecContext&) {
        return json{{"r", ShortestFloat(c.r)}, {"g", ShortestFloat(c.g)}, {"b", ShortestFloat(c.b)}, {"a", ShortestFloat(c.a)}};
    }
    static bool Read(const json& j, Color& c, CodecContext& ctx) {
        Color out = c;
        if (!j.is_object() || !ReadFloatMember(j, "r", out.r) || !ReadFloatMember(j, "g", out.g) ||
            !ReadFloatMember(j, "b", out.b) || !ReadFloatMember(j, "a", out.a)) {
            ctx.error = TypeName();
            return false;
        }
        c = out;
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static const char* TypeName() { return "vector {x,y,z}"; }
    static json Write(const Vector3& v, CodecContext&) {
        return json{{"x", ShortestFloat(v.x)}, {"y", ShortestFloat(v.y)}, {"z", ShortestFloat(v.z)}};
    }
    static bool Read(const json& j, Vector3& v, CodecContext& ctx) {
        Vector3 out = v;
        if (!j.is_object() || !ReadFloatMember(j, "x", out.x) || !ReadFloatMember(j, "y", out.y) ||
            !ReadFloatMember(j, "z", out.z)) {
            ctx.error = TypeName();
            return false;
        }
        v = out;
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static const char* TypeName() { return "vector {x,y}"; }
    static json Write(const Vector2& v, CodecContext&) { return json{{"x", ShortestFloat(v.x)}, {"y", ShortestFloat(v.y)}}; }
    static bool Read(const json& j, Vector2& v, CodecContext& ctx) {
        Vector2 out = v;
        if (!j.is_object() || !ReadFloatMember(j, "x", out.x) || !ReadFloatMember(j, "y", out.y)) {
            ctx.error = TypeName();
            return false;
        }
        v = out;
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeNameStr() { return std::string("list of ") + FieldCodec<T>::TypeName(); }
    static const char* TypeName() {
        static const std::string n = TypeNameStr();
        return n.c_str();
    }
    static json Write(const std::vector<T>& v, CodecContext& ctx) {
        json out = json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
        return out;
    }
    static bool Read(const json& j, std::vector<T>& v, CodecContext& ctx) {
        if (!j.is_array()) {
            ctx.error = TypeName();
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                ctx.where = "/" + std::to_string(i) + ctx.where;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
};

// Plain records: structs with a static template Reflect, written as JSON objects in declaration order.
template <class T>
const TypeInfo& RecordType();

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && requires { &T::template Reflect<TypeBuilder<T>>; }>> {
    static const char* TypeName() { return "object"; }
    static json Write(const T& v, CodecContext& ctx) {
        json out = json::object();
        for (const auto& f : RecordType<T>().fields) out[f.name] = f.get(&v, ctx);
        return out;
    }
    static bool Read(const json& j, T& v, CodecContext& ctx) {
        if (!j.is_object()) {
            ctx.error = "object";
            return false;
        }
        const TypeInfo& type = RecordType<T>();
        if (ctx.designer)
            for (auto it = j.begin(); it != j.end(); ++it)
                if (!type.FindField(it.key())) {
                    ctx.where = "/" + it.key();
                    ctx.error = "a field of the record (no such field)";
                    return false;
                }
        for (const auto& f : type.fields) {
            auto it = j.find(f.name);
            if (it == j.end()) continue;
            if (!f.set(&v, *it, ctx)) {
                ctx.where = "/" + f.name + ctx.where;
                return false;
            }
        }
        return true;
    }
};

template <class T>
const TypeInfo& RecordType() {
    static const TypeInfo info = [] {
        TypeInfo i;
        TypeBuilder<T> b(i);
        T::Reflect(b);
        return i;
    }();
    return info;
}

}  // namespace eng
