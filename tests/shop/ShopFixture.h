// The mixing fixture with a persistent store in the test's folder and a tutorial stand-in that
// records what the shop asks of it.
#pragma once

#include <string>
#include <vector>

#include "mixing/ShopTutorialLink.h"
#include "platform/prefs.h"
#include "tests/mixcore/MixFixture.h"

namespace shoptest {

// Scene-description pieces: a component with fields and an id, and a reference to an id.
inline eng::json Comp(const char* type, eng::json fields = nullptr, const char* id = nullptr) {
    eng::json c = {{"type", type}};
    // The default nullptr, like any value that is not an object, adds no "fields" key, so a
    // component without fields holds just its type and, if given, its id.
    if (fields.is_object()) c["fields"] = fields;
    if (id) c["id"] = id;
    return c;
}
inline eng::json Ref(const char* id) {
    return {{"ref", id}};
}

// Registers itself as the current link for as long as it lives. Flags and the counter are plain
// public fields that the getters read and the setters write, so a test can preset them or check
// them directly; the other requests leave a name in calls.
class FakeTutorial final : public silicone::ShopTutorialLink {
public:
    FakeTutorial() { SetCurrent(this); }
    // Clears the current link whichever object holds it, so keep one instance alive at a time:
    // destroying an older one would also unregister a newer one.
    ~FakeTutorial() override { SetCurrent(nullptr); }

    bool done = false;
    bool nextColor = false;
    bool sendRedCustomer = true;
    int32_t redCustomerCounter = 5;
    bool colorMergeBool = true;
    // Names in the order the requests came, repeats included. Setters add nothing here.
    std::vector<std::string> calls;

    bool IsTutorialDone() const override { return done; }
    bool NextColor() const override { return nextColor; }
    void SetNextColor(bool v) override { nextColor = v; }
    void ReleaseToMachineFunc() override { calls.push_back("ReleaseToMachine"); }
    void ChooseBlueFunc() override { calls.push_back("ChooseBlue"); }
    void CutSiliconeFunc() override { calls.push_back("CutSilicone"); }
    void ThrowToManFunc() override { calls.push_back("ThrowToMan"); }
    void HideHint(Hint hint) override {
        // Hiding any other hint leaves no trace in calls.
        if (hint == Hint::ThrowToMan) calls.push_back("HideThrowToMan");
    }
    void SetTutorialDone(bool v) override { done = v; }
    bool SendRedCustomer() const override { return sendRedCustomer; }
    void SetSendRedCustomer(bool v) override { sendRedCustomer = v; }
    int32_t RedCustomerCounter() const override { return redCustomerCounter; }
    void SetRedCustomerCounter(int32_t v) override { redCustomerCounter = v; }
    void SetColorMergeBool(bool v) override { colorMergeBool = v; }
    void GetNewColor() override { calls.push_back("GetNewColor"); }
    void GetColorMerge() override { calls.push_back("GetColorMerge"); }
    void UnlockCharacterFunc() override { calls.push_back("UnlockCharacter"); }
};

class ShopTest : public mixtest::MixTest {
protected:
    ShopTest() {
        // The folder takes the test's name without its suite, so tests of the same name in two
        // suites would share one store.
        const auto dir = std::filesystem::path(SILICONE_BINARY_DIR) / "test-output" / "shop" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Must come before the store is installed, so that values saved by an earlier run are
        // gone. A folder that does not exist yet is no error.
        std::filesystem::remove_all(dir);
        eng::Prefs::Install(engine, dir.string());
    }
};

}  // namespace shoptest
