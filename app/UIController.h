// Base of the screen controllers.
#pragma once

#include "app/UIObject.h"

namespace silicone {

class UIController : public UIObject {
    ENG_COMPONENT(UIController, UIObject)
};

}  // namespace silicone
