// Stars of a finished level from its stages' accuracies: 3 when every stage reaches the top threshold,
// 2 or 1 when the mean reaches the second or the third, else 0.
#pragma once

#include <cstdint>
#include <vector>

#include "level/StarSettings.h"

namespace silicone {

class LevelData;

class StarRule {
public:
    // Without settings, or with thresholds that do not rise from one to three stars within 0..1, the
    // defaults hold (the latter with a warning).
    explicit StarRule(const StarSettings* settings);

    const StarSettings& Settings() const { return _settings; }

    // One accuracy per stage; no stages earn 0. An accuracy that is not a number counts as 0.
    int32_t CalculateStars(const std::vector<float>& accuracies) const;
    // The same over the accuracies saved in a level's record.
    int32_t CalculateStars(const LevelData& levelData) const;

private:
    StarSettings _settings;
};

}  // namespace silicone
