/*
 * Lets callers pass an unchecked star count and carry on with a usable one.
 */
#include "data/StarCount.h"

#include <algorithm>
#include <string>

#include "platform/app.h"

namespace silicone {

int32_t StarCount::Clamp(int32_t stars, std::string_view source) {
    const int32_t clamped = std::clamp<int32_t>(stars, 0, kMaxStars);
    // 5 becomes 3 and -1 becomes 0, each with a warning; 2 passes silently.
    if (clamped != stars)
        eng::Log::Warning(std::string(source) + ": star count " + std::to_string(stars) +
                          " is outside 0 to 3, clamped to " + std::to_string(clamped));
    return clamped;
}

}  // namespace silicone
