/*
 * Defines the two device classes; the argument of EnumValues only selects the overload by its
 * type.
 */
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class ENUM_Device_Type : int32_t { Tablet = 0, Phone = 1 };

constexpr std::array<ENUM_Device_Type, 2> EnumValues(ENUM_Device_Type) {
    return {ENUM_Device_Type::Tablet, ENUM_Device_Type::Phone};
}

}  // namespace silicone
