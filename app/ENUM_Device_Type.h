#pragma once

#include <cstdint>

namespace silicone {

enum class ENUM_Device_Type : int32_t { Tablet = 0, Phone = 1 };

}  // namespace silicone
