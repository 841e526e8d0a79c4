/*
 * Registers the UIElement component type; its methods are defined in the header.
 */
#include "app/UIElement.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(UIElement)

}  // namespace silicone
