/*
 * Registers the floor and obstacle components, whose boxes the bake reads.
 */
#include "platform/codecs.h"
#include "platform/navigation.h"

namespace eng {

ENG_REGISTER(NavMeshSurface)
ENG_REGISTER(NavMeshObstacle)

}  // namespace eng
