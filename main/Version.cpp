/*
 * Supplies the version text behind Application::version() from the SILICONE_VERSION macro.
 */
#include "platform/app.h"

namespace eng {
const char* Application::version() { return SILICONE_VERSION; }
}  // namespace eng
