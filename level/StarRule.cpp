/*
 * Copies the thresholds once, at construction, and falls back to the defaults when they are
 * unusable; scoring then depends only on that copy and the accuracies passed in.
 */
#include "level/StarRule.h"

#include <cmath>

#include "data/LevelData.h"
#include "platform/app.h"

namespace silicone {

StarRule::StarRule(const StarSettings* settings) {
    if (!settings) return;
    const float one = settings->OneStarAccuracy(), two = settings->TwoStarsAccuracy(),
                three = settings->ThreeStarsAccuracy();
    // Written so that a threshold that is not a number fails too.
    if (!(0.0f <= one && one <= two && two <= three && three <= 1.0f)) {
        eng::Log::Warning(
            "StarSettings: _oneStarAccuracy, _twoStarsAccuracy and _threeStarsAccuracy must rise within 0 "
            "to 1; the default thresholds are used");
        return;
    }
    _settings = *settings;
}

int32_t StarRule::CalculateStars(const std::vector<float>& accuracies) const {
    if (accuracies.empty()) return 0;
    float sum = 0.0f;
    bool allTop = true;
    for (float a : accuracies) {
        // A single NaN would otherwise spread through the sum and spoil the mean.
        if (std::isnan(a)) a = 0.0f;
        sum += a;
        allTop = allTop && a >= _settings.ThreeStarsAccuracy();
    }
    // Three stars ask for every stage, not the mean: with the default 0.995, accuracies 1.0 and
    // 0.992 average 0.996 and still earn 2. Accuracies 1.0 and 0.5 average 0.75 and earn 1.
    if (allTop) return 3;
    const float mean = sum / static_cast<float>(accuracies.size());
    if (mean >= _settings.TwoStarsAccuracy()) return 2;
    if (mean >= _settings.OneStarAccuracy()) return 1;
    return 0;
}

int32_t StarRule::CalculateStars(const LevelData& levelData) const {
    std::vector<float> accuracies;
    for (const StageData& stage : levelData.StageDatas()) accuracies.push_back(stage.Accuracy());
    return CalculateStars(accuracies);
}

}  // namespace silicone
