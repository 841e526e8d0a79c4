/*
 * Registers the abstract manager base under the name "SharedManager", through a bracket-free
 * alias.
 */
#include "app/SharedManager.h"

#include "platform/codecs.h"

namespace silicone {

using SharedManagerBase = SharedManager<>;
ENG_REGISTER_NAMED(SharedManagerBase, "SharedManager")

}  // namespace silicone
