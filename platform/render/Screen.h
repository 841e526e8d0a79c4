// The screen's size and density live with the other device services; the renderer keeps them current.
#pragma once

#include "platform/services.h"
