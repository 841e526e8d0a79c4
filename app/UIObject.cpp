#include "app/UIObject.h"

namespace silicone {

ENG_REGISTER(UIObject)

}  // namespace silicone
