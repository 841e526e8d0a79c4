/*
 * Registers the UIObject component type; its methods are defined in the header.
 */
#include "app/UIObject.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(UIObject)

}  // namespace silicone
