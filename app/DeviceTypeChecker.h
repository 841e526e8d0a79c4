// Phone or tablet, from the screen's pixel size and dots per inch.
#pragma once

#include "app/ENUM_Device_Type.h"

namespace silicone {

class DeviceTypeChecker {
public:
    static constexpr float kPhoneMaxDiagonal = 6.5f;  // inches

    // Of the current screen.
    static float DeviceDiagonalSizeInInches();
    static ENUM_Device_Type GetDeviceType();

    // Of a given screen; a density of zero or less counts as 96.
    static float DiagonalSizeInInches(int width, int height, float dpi);
    static ENUM_Device_Type DeviceTypeOf(int width, int height, float dpi);
};

}  // namespace silicone
