// A scene that plays the shop (it holds a GameManager) must hold the shop tutorial, whose flags every
// shop caller reads.
#pragma once

#include "platform/app.h"

namespace silicone {

// Throws naming the scene when it holds a GameManager but no TutorialManager2.
void CheckShopTutorial(const eng::Scene& scene);

}  // namespace silicone
