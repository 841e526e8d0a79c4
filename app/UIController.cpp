#include "app/UIController.h"

namespace silicone {

ENG_REGISTER(UIController)

}  // namespace silicone
