/*
 * Keeps a process-wide list of reset functions and runs them in registration order; one registered
 * twice runs twice.
 */
#include <vector>

#include "platform/engine.h"

namespace eng {

namespace {
std::vector<PerRunState::Reset>& Resets() {
    static std::vector<PerRunState::Reset> resets;
    return resets;
}
}  // namespace

bool PerRunState::Register(Reset reset) {
    Resets().push_back(reset);
    return true;
}

void PerRunState::ResetAll() {
    for (Reset reset : Resets()) reset();
}

}  // namespace eng
