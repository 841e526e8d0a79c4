// Texts of values for log lines: numbers in their shortest round-trip form, colours and vectors in the
// engine's usual "RGBA(...)" / "(x, y, z)" forms, "null" for an absent value.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math.h"
#include "platform/scene.h"

namespace silicone {

// Of is an overload set chosen by the argument's static type, and Join applies it to each argument
// in turn. A new kind of value becomes loggable by adding an overload here.
class LogText {
public:
    LogText() = delete;

    static std::string Of(std::string_view v) { return std::string(v); }
    static std::string Of(const std::string& v) { return v; }
    // Building a std::string from a null pointer is undefined, so null is tested first.
    static std::string Of(const char* v) { return v ? std::string(v) : std::string("null"); }
    static std::string Of(std::nullptr_t) { return "null"; }
    // Capitalised, where fmt itself would print "true"; the number template below excludes bool to
    // keep it here.
    static std::string Of(bool v) { return v ? "True" : "False"; }
    static std::string Of(const eng::Color& c) {
        // Fixed decimals: (1, 0.5, 0, 1) becomes "RGBA(1.000, 0.500, 0.000, 1.000)".
        return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
    }
    static std::string Of(const eng::Vector3& v) {
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
    }
    static std::string Of(const eng::Vector2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
    static std::string Of(const eng::GameObject* o) { return o ? o->name() : std::string("null"); }
    static std::string Of(const eng::Component* c) { return c ? c->name() : std::string("null"); }
    template <class T>
    static std::string Of(const eng::Ref<T>& r) {
        // Passes the raw pointer on, so an empty reference to an object or component reads "null".
        return Of(r.get());
    }
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) static std::string Of(T v) {
        return fmt::format("{}", v);
    }
    // Enums print as their number, not their name: ENUM_Device_Type::Phone gives "1".
    template <class T>
    requires std::is_enum_v<T>
    static std::string Of(T v) { return fmt::format("{}", static_cast<std::underlying_type_t<T>>(v)); }
    template <class T>
    requires(std::is_base_of_v<eng::Component, T> && !std::is_same_v<T, eng::Component>) static std::string
        Of(const T* c) {
        // The cast selects the base overload; passing c unchanged would choose this template again
        // and recurse without end.
        return Of(static_cast<const eng::Component*>(c));
    }

    // The texts of every argument joined by ", ".
    template <class... Args>
    static std::string Join(const Args&... args) {
        std::string out;
        // The fold runs left to right, and first holds back the separator before the first text:
        // Join(1, true, nullptr) gives "1, True, null", and no arguments give an empty string.
        bool first = true;
        ((out += (first ? "" : ", "), out += Of(args), first = false), ...);
        return out;
    }
};

}  // namespace silicone
