// Compiled with the include folders of the app module only. app/ may include platform/ and itself;
// with SILICONE_CLIMB it also reaches up into the mixing core, which must not compile.
#include "app/Utils.h"
#include "platform/scene.h"
#ifdef SILICONE_CLIMB
#include "mixing/GameManager.h"
#endif

int main() { return 0; }
