// Designer thresholds of the star rule (an asset, "StarSettings"): accuracies are the mixer's scores, 0 to 1.
#pragma once

namespace silicone {

class StarSettings {
public:
    template <class B>
    static void Reflect(B& t);

    float ThreeStarsAccuracy() const { return _threeStarsAccuracy; }
    float TwoStarsAccuracy() const { return _twoStarsAccuracy; }
    float OneStarAccuracy() const { return _oneStarAccuracy; }

    // Three stars: every stage at least this. Above the best score of a mix with one wrong or extra cube.
    float _threeStarsAccuracy = 0.995f;
    // Two stars: the stages' mean at least this. Above the best score of a mix of decoys only.
    float _twoStarsAccuracy = 0.95f;
    // One star: the stages' mean at least this; below it the level is failed.
    float _oneStarAccuracy = 0.7f;
};

template <class B>
void StarSettings::Reflect(B& t) {
    t.Field("_threeStarsAccuracy", &StarSettings::_threeStarsAccuracy);
    t.Field("_twoStarsAccuracy", &StarSettings::_twoStarsAccuracy);
    t.Field("_oneStarAccuracy", &StarSettings::_oneStarAccuracy);
}

}  // namespace silicone
