#include "platform/ui/EventTrigger.h"

namespace eng {

ENG_REGISTER(EventTrigger)

}  // namespace eng
