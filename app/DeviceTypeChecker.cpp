/*
 * Classifies a screen by its diagonal in inches and its side ratio; the parameterless methods feed
 * the current screen into the same calculations.
 */
#include "app/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "platform/services.h"

namespace silicone {

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
    return DiagonalSizeInInches(eng::Screen::width(), eng::Screen::height(), eng::Screen::dpi());
}

ENUM_Device_Type DeviceTypeChecker::GetDeviceType() {
    return DeviceTypeOf(eng::Screen::width(), eng::Screen::height(), eng::Screen::dpi());
}

float DeviceTypeChecker::DiagonalSizeInInches(int width, int height, float dpi) {
    if (!(dpi > 0.0f)) dpi = 96.0f;
    const float w = float(width) / dpi, h = float(height) / dpi;
    return std::sqrt(w * w + h * h);
}

ENUM_Device_Type DeviceTypeChecker::DeviceTypeOf(int width, int height, float dpi) {
    // The short side is at least 1 to avoid dividing by zero. At 264 dpi, 2048x1536 measures about
    // 9.7 inches and 2048 / 1536 is 1, so it is a tablet; 2400x1080 gives 2, a phone.
    const int longSide = std::max(width, height), shortSide = std::max(1, std::min(width, height));
    // Integer division: a long side at least twice the short one is a phone at any size.
    if (DiagonalSizeInInches(width, height, dpi) <= kPhoneMaxDiagonal || longSide / shortSide > 1)
        return ENUM_Device_Type::Phone;
    return ENUM_Device_Type::Tablet;
}

}  // namespace silicone
