/*
 * Two quality settings with fixed numeric values, plus a compile-time list of both in value order.
 */
#pragma once

#include <array>
#include <cstdint>

namespace silicone {

enum class QualitySettingsName : int32_t { Menu = 0, Game = 1 };
constexpr std::array<QualitySettingsName, 2> EnumValues(QualitySettingsName) {
    return {QualitySettingsName::Menu, QualitySettingsName::Game};
}

}  // namespace silicone
