// What the mixing core asks of the sound manager: a catalogue sound on a given source, or an effect on
// the manager's own source. The shop scene always has a sound manager (a scene check stops the game
// otherwise); code run without a scene, as in unit tests, may find none.
#pragma once

#include "platform/audio.h"

namespace silicone {

class SoundManagerLink {
public:
    // Catalogue keys (GameplaySounds).
    static constexpr int kButtonClick = 0;
    static constexpr int kSiliconeMachine = 1;
    static constexpr int kDeformation = 2;
    static constexpr int kVictoryJingle = 3;
    static constexpr int kFailJingle = 4;
    static constexpr int kSliceSound = 5;
    static constexpr int kSiliconeRolling = 6;
    static constexpr int kAccuracyJingle = 7;
    static constexpr int kCoinJingle = 8;
    static constexpr int kPurchase = 9;
    static constexpr int kCustomerGrumble = 10;
    static constexpr int kCustomerKnock = 11;
    static constexpr int kSiliconeCut = 12;
    static constexpr int kNotYet = 13;
    static constexpr int kFillSquish = 14;
    static constexpr int kPlaceFilled = 15;

    virtual ~SoundManagerLink() = default;
    static SoundManagerLink* Current() { return current_; }
    static void SetCurrent(SoundManagerLink* manager) { current_ = manager; }

    virtual void PlaySound(int sound, eng::AudioSource* source, bool oneShot) = 0;
    // Effect `sound` once on the manager's own source; unless ignoreTime, at most once per pauseTime
    // seconds of Unix time. A link that has no source of its own plays nothing.
    virtual void PlayEffect(int /*sound*/, bool /*ignoreTime*/, float /*pauseTime*/) {}
    // Effect `sound` once on the current manager's own source, unthrottled; nothing without a manager.
    static void PlayEffectNow(int sound) {
        if (current_) current_->PlayEffect(sound, true, 1.0f);
    }

private:
    static inline SoundManagerLink* current_ = nullptr;
};

}  // namespace silicone
