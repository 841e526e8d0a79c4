/*
 * Registers the EventTrigger component; its behaviour is inline in the header.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/codecs.h"

namespace eng {

ENG_REGISTER(EventTrigger)

}  // namespace eng
