/*
 * Sets matchWidthOrHeight, where 0 follows the width and 1 the height, at Start and on each later
 * UpdateCanvas call.
 */
#include "app/CustomCanvasScaler.h"

#include "app/DeviceTypeChecker.h"
#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CustomCanvasScaler)

void CustomCanvasScaler::UpdateCanvas() {
    eng::CanvasScaler* scaler = gameObject().GetComponent<eng::CanvasScaler>();
    if (!scaler) return;
    scaler->matchWidthOrHeight = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Phone ? 0.0f : 1.0f;
}

}  // namespace silicone
