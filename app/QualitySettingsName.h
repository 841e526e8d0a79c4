#pragma once

#include <cstdint>

namespace silicone {

enum class QualitySettingsName : int32_t { Menu = 0, Game = 1 };

}  // namespace silicone
