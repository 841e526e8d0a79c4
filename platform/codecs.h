// The JSON codecs of declared fields: scalars, colours, vectors, lists, enumerations, records,
// object references and asset paths, and records to and from JSON text. Include it in the files that
// register components (ENG_REGISTER) or read and write records; headers declare against reflect.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/assets.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace eng {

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
            if (d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max()) &&
                d == std::floor(d)) {
                v = static_cast<T>(d);
                return true;
            }
        }
        ctx.error =
            std::string("integer from ") + std::to_string(L::min()) + " to " + std::to_string(L::max());
        return false;
    }
};

// Whether a double converts to T without overflow (values that round to T's largest are fine).
template <class T>
bool FitsIn(double d) {
    if constexpr (std::is_same_v<T, float>)
        return !(std::fabs(d) >= 3.4028235677973366e38);  // FLT_MAX + half an ulp
    else
        return true;
}

// The double whose shortest text is the shortest text that reads back as this float (0.1f -> 0.1).
double ShortestFloat(float v);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* TypeName() { return "number"; }
    static json Write(const T& v, CodecContext&) {
        // Written so that it reads back as the same value, as short as possible.
        if (!std::isfinite(v)) return nullptr;
        if constexpr (std::is_same_v<T, float>)
            return ShortestFloat(v);
        else
            return static_cast<double>(v);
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
        return json{{"r", ShortestFloat(c.r)},
                    {"g", ShortestFloat(c.g)},
                    {"b", ShortestFloat(c.b)},
                    {"a", ShortestFloat(c.a)}};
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
    static json Write(const Vector2& v, CodecContext&) {
        return json{{"x", ShortestFloat(v.x)}, {"y", ShortestFloat(v.y)}};
    }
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
    struct FieldCodec < T,
    std::enable_if_t < std::is_class_v<T>&& requires {
    &T::template Reflect<TypeBuilder<T>>;
} >> {static const char * TypeName(){return "object";
}  // namespace eng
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
}
;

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

// ---- references ---------------------------------------------------------------------------

// References in designer data and scripts: the resolver turns a JSON value into an object, and the
// codec narrows it to what the field holds (a GameObject, its Transform or one of its components).
Object* NarrowReference(Object* found, const TypeInfo* componentType, bool wantTransform,
                        bool wantGameObject);

template <class T>
struct FieldCodec<Ref<T>> {
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "reference to an object";
        else if constexpr (std::is_same_v<T, Transform>)
            return "reference to a transform";
        else
            return "reference to a component";
    }
    static json Write(const Ref<T>& v, CodecContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        return ctx.refs ? ctx.refs->DescribeObject(p) : json(nullptr);
    }
    static bool Read(const json& j, Ref<T>& v, CodecContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!ctx.refs) {
            ctx.error = TypeName();
            return false;
        }
        Object* o = ctx.refs->ResolveObject(j, ctx.error);
        if (!o) return false;
        const TypeInfo* ct = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) ct = &T::StaticType();
        Object* n = NarrowReference(o, ct, std::is_same_v<T, Transform>, std::is_same_v<T, GameObject>);
        T* t = dynamic_cast<T*>(n);
        if (!t) {
            ctx.error = std::string(TypeName()) + (ct ? " of type " + ct->name : std::string());
            return false;
        }
        v = Ref<T>(t);
        return true;
    }
};

// ---- assets -------------------------------------------------------------------------------

template <class T>
struct FieldCodec<Asset<T>> {
    static const char* TypeName() { return "asset path"; }
    static json Write(const Asset<T>& v, CodecContext&) { return v ? json(v.path()) : json(nullptr); }
    static bool Read(const json& j, Asset<T>& v, CodecContext& ctx) {
        if (j.is_null()) {
            v = Asset<T>();
            return true;
        }
        if (!j.is_string()) {
            ctx.error = "asset path";
            return false;
        }
        std::string err;
        Asset<T> a = Asset<T>::Load(j.get<std::string>(), err);
        if (!a) {
            ctx.error = "a loadable asset (" + err + ")";
            return false;
        }
        v = std::move(a);
        return true;
    }
};

template <class T>
std::shared_ptr<T> AssetTraits<T>::Load(const std::filesystem::path& file, std::string& error) {
    json j;
    const std::string rel = AssetDatabase::PathOf(file);
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    auto asset = std::make_shared<T>();
    CodecContext ctx;
    ctx.designer = true;
    if (!FieldCodec<T>::Read(j, *asset, ctx)) {
        error = rel + ": " + ctx.Describe();
        return nullptr;
    }
    return asset;
}

// ---- records to JSON ----------------------------------------------------------------------
}  // namespace eng
#include "platform/core/RecordWriter.h"
namespace eng {

// A plain record (fields declared by a static Reflect) as compact JSON: members in declaration order,
// nested records as objects, lists as arrays, enumerations as integers, colours as {"r","g","b","a"},
// floats as the shortest text that reads back as the same float.
template <class T>
std::string ToJson(const T& record) {
    std::string out;
    RecordWriter::Write(record, out);
    return out;
}
// The same text, the elements of the record's list of E that have not changed since the last
// write with memo copied from it.
template <class T, class E>
std::string ToJson(const T& record, RecordWriter::ListMemo<E>& memo) {
    std::string out;
    RecordWriter::Write(record, out, memo);
    return out;
}

// Reads a record from JSON text. Members absent from the text keep the value-initialised record's
// values, unknown members are ignored. Malformed text or a member of the wrong type gives false and
// leaves record unchanged.
template <class T>
bool FromJson(std::string_view text, T& record) {
    try {
        json j;
        std::string error;
        if (!ParseJson(text, j, error)) return false;
        T out{};
        CodecContext ctx;
        if (!FieldCodec<T>::Read(j, out, ctx)) return false;
        record = std::move(out);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace eng
