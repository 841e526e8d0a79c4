// The remote-configuration settings: advertising values and the table of typed defaults that
// answers when the server has no value for a key.
#pragma once

#include <cstdint>
#include <vector>

#include "shop/RemoteConfigValuesClass.h"

namespace silicone {

// A plain value whose members start out harmless: a fresh object switches no ad kind off, holds
// zero timers and a zero start level, and has an empty table.
class RemoteConfigSettings {
public:
    template <class B>
    static void Reflect(B& t) {
        using S = RemoteConfigSettings;
        // The quoted names are what a visitor B sees, so they can differ from the C++ names. A new
        // member stays unknown to B until it gets a line here.
        t.Field("rewardedAdsDisabled", &S::rewardedAdsDisabled);
        t.Field("interstitialsDisabled", &S::interstitialsDisabled);
        t.Field("bannersDisabled", &S::bannersDisabled);
        t.Field("crossPromoDisabled", &S::crossPromoDisabled);
        t.Field("interstitialTimer", &S::interstitialTimer);
        t.Field("rvInterstitialTimer", &S::rvInterstitialTimer);
        t.Field("interstitialStartTimer", &S::interstitialStartTimer);
        t.Field("interstitialStartLevel", &S::interstitialStartLevel);
        t.Field("remoteValArray", &S::remoteValArray);
    }

    bool rewardedAdsDisabled = false;
    bool interstitialsDisabled = false;
    bool bannersDisabled = false;
    bool crossPromoDisabled = false;
    float interstitialTimer = 0.0f;
    float rvInterstitialTimer = 0.0f;
    float interstitialStartTimer = 0.0f;
    int32_t interstitialStartLevel = 0;
    // Each entry pairs a declared type with a default kept as text. Nothing here checks that the
    // two agree or that keys are unique.
    std::vector<RemoteConfigValuesClass> remoteValArray;
};

}  // namespace silicone
