/*
 * Registers the spawn marker, which has no data or behaviour to run.
 */
#include "shop/CustomerPool.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(CustomerPool)

}  // namespace silicone
