// A scene that plays the shop (it holds a GameManager) must have an active sound manager.
#pragma once

#include "platform/app.h"

namespace silicone {

// Throws naming the scene when it holds a GameManager but no sound manager is active.
void CheckShopSound(const eng::Scene& scene);

}  // namespace silicone
