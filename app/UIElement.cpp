#include "app/UIElement.h"

namespace silicone {

ENG_REGISTER(UIElement)

}  // namespace silicone
