// The SDK fixture with the game's remote configuration reset around each test, and the analytics
// file read back as JSON lines.
#pragma once

#include "../sdk/SdkFixture.h"
#include "platform/codecs.h"
#include "shop/RemoteConfig.h"

namespace economytest {

class EconomyTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        silicone::RemoteConfig::ResetSettings();
    }
    void TearDown() override { silicone::RemoteConfig::ResetSettings(); }

    // An engine whose ad-mediation SDK has finished initialising, with the server's values given.
    eng::Sdk& StartInitialized(const std::string& serverValues = "{}") {
        sdktest::WriteFile(data_ / "remote_values.json", serverValues);
        eng::Sdk& sdk = Start();
        sdk.adMediation().SetSdkKey(std::string(eng::AdMediation::kSdkKeyLength, 'K'));
        sdk.adMediation().InitializeSdk();
        Frames(eng::AdMediation::kInitFrames);
        EXPECT_TRUE(sdk.adMediation().IsInitialized());
        return sdk;
    }

    std::vector<eng::json> AnalyticsLines() {
        std::vector<eng::json> out;
        std::istringstream in(sdktest::ReadFile(data_ / "analytics.jsonl"));
        std::string line;
        while (std::getline(in, line)) out.push_back(eng::json::parse(line));
        return out;
    }
};

}  // namespace economytest
