// Reflection: each component (or plain record) declares its fields once, under their design names.
// The declaration loads designer data, prints state for the script driver and lets a script set a field.
// Declared against the JSON library's forward header: the codecs that read and write fields are in
// platform/codecs.h, for the files that register components or read records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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
    // Operations that take an integer (a position in a list); call passes 0.
    std::function<void(void* self, int32_t argument)> callInt;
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
        info_.methods.push_back({name, [method](void* self) { (static_cast<T*>(self)->*method)(); }, {}});
        return *this;
    }
    // An operation with an integer argument, for designer-wired events that pass one.
    template <class C>
    TypeBuilder& Method(const char* name, void (C::*method)(int32_t)) {
        static_assert(std::is_base_of_v<C, T>);
        for (auto& m : info_.methods)
            if (m.name == name) return *this;
        info_.methods.push_back({name, [method](void* self) { (static_cast<T*>(self)->*method)(0); },
                                 [method](void* self, int32_t a) { (static_cast<T*>(self)->*method)(a); }});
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

// Plain records: structs with a static template Reflect (their type, in platform/codecs.h).
template <class T>
const TypeInfo& RecordType();

}  // namespace eng
