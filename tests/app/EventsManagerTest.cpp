/*
 * These tests drive the static events of EventsManager through their Send calls and read the
 * results back from plain string lists. The first test subscribes lambdas to eight events and
 * writes to a local list. The second attaches ClearListener components, which write to the shared
 * g_calls as they are created and destroyed. The events are static and outlive a single test, so
 * each test has to end with its listeners removed, either by explicit Remove calls or by shutting
 * the engine down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EventsManager.h"
#include "platform/codecs.h"
#include "platform/engine.h"

using namespace silicone;

namespace {

// Shared by all ClearListener instances, so the order of its entries is the order in which they
// were called. SetUp empties it before each test.
std::vector<std::string> g_calls;

// A listener as the game's screens are: it subscribes at creation and unsubscribes when destroyed.
class ClearListener : public eng::Component {
    ENG_COMPONENT(ClearListener, eng::Component)
public:
    void Awake() override { EventsManager::OnClearSilicone.Add(this, &ClearListener::OnClearSilicone); }
    void OnDestroy() override {
        // Must name the same object and method as the Add in Awake, or the static event would keep
        // an entry for a destroyed component.
        EventsManager::OnClearSilicone.Remove(this, &ClearListener::OnClearSilicone);
    }
    void OnClearSilicone(int32_t machineID) { g_calls.push_back(name() + ":" + std::to_string(machineID)); }
};
ENG_REGISTER(ClearListener)

class EventsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    eng::Engine engine;
};

TEST_F(EventsManagerTest, EverySendReachesItsOwnEventsListenersWithThePayload) {
    std::vector<std::string> got;
    // Only the address of key matters: it is the owner under which the lambdas are added and later
    // removed.
    int key = 0;
    const LevelMeta* level = reinterpret_cast<const LevelMeta*>(&key);
    EventsManager::OnLevelChoosed.Add(&key,
                                      [&](const LevelMeta* m) { got.push_back(m == level ? "level" : "?"); });
    EventsManager::OnMixingStarted.Add(&key, [&] { got.push_back("mixing started"); });
    EventsManager::OnColorCubeFall.Add(&key,
                                       [&](eng::Color c) { got.push_back("cube " + std::to_string(c.g)); });
    EventsManager::OnStageChanged.Add(&key, [&] { got.push_back("stage"); });
    EventsManager::OnClearSilicone.Add(&key,
                                       [&](int32_t id) { got.push_back("clear " + std::to_string(id)); });
    EventsManager::OnKnifeReachEnd.Add(&key, [&] { got.push_back("knife"); });
    EventsManager::OnCurrencyChanged.Add(&key, [&] { got.push_back("currency"); });
    EventsManager::OnMixingFinished.Add(&key, [&] { got.push_back("mixing finished"); });

    // The sends run in the reverse order of the subscriptions, so a Send wired to the wrong event
    // shows up as a wrong or misplaced entry.
    EventsManager::SendMixingFinished();
    EventsManager::SendCurrencyChanged();
    EventsManager::SendKnifeReachEnd();
    EventsManager::SendClearSilicone(5);
    EventsManager::SendStageChanged();
    // Only the green channel is recorded, and std::to_string prints a float with six decimals,
    // hence "0.500000".
    EventsManager::SendColorCubeFall({0, 0.5f, 0, 1});
    EventsManager::SendMixingStarted();
    EventsManager::SendLevelChoosed(level);
    EXPECT_EQ(got, (std::vector<std::string>{"mixing finished", "currency", "knife", "clear 5", "stage",
                                             "cube 0.500000", "mixing started", "level"}));

    // The lambdas hold references to got and level, so they must be gone before this function
    // returns.
    EventsManager::OnLevelChoosed.Remove(&key);
    EventsManager::OnMixingStarted.Remove(&key);
    EventsManager::OnColorCubeFall.Remove(&key);
    EventsManager::OnStageChanged.Remove(&key);
    EventsManager::OnClearSilicone.Remove(&key);
    EventsManager::OnKnifeReachEnd.Remove(&key);
    EventsManager::OnCurrencyChanged.Remove(&key);
    EventsManager::OnMixingFinished.Remove(&key);

    // With no listener left, every send does nothing.
    got.clear();
    EventsManager::SendLevelChoosed(nullptr);
    EventsManager::SendMixingStarted();
    EventsManager::SendColorCubeFall({});
    EventsManager::SendStageChanged();
    EventsManager::SendClearSilicone(1);
    EventsManager::SendKnifeReachEnd();
    EventsManager::SendCurrencyChanged();
    EventsManager::SendMixingFinished();
    EXPECT_TRUE(got.empty());
}

TEST_F(EventsManagerTest, ListenersRunInCreationOrderAndADestroyedOneIsNotCalled) {
    for (const char* n : {"A", "B", "C"}) eng::GameObject::Create(n)->AddComponent<ClearListener>();
    EventsManager::SendClearSilicone(5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:5", "B:5", "C:5"}));

    g_calls.clear();
    eng::Destroy(engine.scenes.GetActiveScene() ? engine.scenes.GetActiveScene()->FindRoot("B") : nullptr);
    // The frame lets the destruction of B take effect, so that its OnDestroy has unsubscribed it
    // before the next send.
    engine.Frame(1.0f / 120);
    EventsManager::SendClearSilicone(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:2", "C:2"}));

    // A listener created later runs after the earlier ones.
    g_calls.clear();
    eng::GameObject::Create("D")->AddComponent<ClearListener>();
    EventsManager::SendClearSilicone(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:3", "C:3", "D:3"}));

    // A, C and D are still alive here. Shutdown has to destroy them for the listener count to
    // reach zero.
    engine.Shutdown();
    EXPECT_EQ(EventsManager::OnClearSilicone.Count(), 0u);
}

}  // namespace
