// The star count of a finished level: 0 to 3.
#pragma once

#include <cstdint>
#include <string_view>

namespace silicone {

class StarCount {
public:
    static constexpr int32_t kMaxStars = 3;

    // The count held to 0..3; a count outside logs a warning naming where it came from.
    static int32_t Clamp(int32_t stars, std::string_view source);
};

}  // namespace silicone
