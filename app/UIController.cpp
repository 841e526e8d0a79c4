/*
 * Registers the UIController component type; its behaviour comes from UIObject.
 */
#include "app/UIController.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(UIController)

}  // namespace silicone
