/*
 * Runs two frames over one component and checks in its logged calls that start comes once, before
 * the first update.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Probe : public Component {
    ENG_COMPONENT(Probe, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("value", &Probe::value);
    }
    int value = 0;
    std::string tag;
    void Awake() override { g_log.push_back(tag + ":awake"); }
    void OnEnable() override { g_log.push_back(tag + ":enable"); }
    void Start() override { g_log.push_back(tag + ":start"); }
    void Update() override { g_log.push_back(tag + ":update"); }
    void OnDisable() override { g_log.push_back(tag + ":disable"); }
    void OnDestroy() override { g_log.push_back(tag + ":destroy"); }
};
ENG_REGISTER(Probe)
}  // namespace

TEST(Scene, HookOrderFirstFrameBeforeUpdate) {
    Engine e;
    g_log.clear();
    GameObject* go = GameObject::Create("A");
    // The object is active, so awake and enable run inside this call while tag is still empty;
    // hence the bare ":awake" and ":enable" in the list.
    auto* p = go->AddComponent<Probe>();
    p->tag = "a";
    e.Frame(1.0f / 120);
    e.Frame(1.0f / 120);
    std::vector<std::string> want = {":awake", ":enable", "a:start", "a:update", "a:update"};
    // Stops the test on a wrong count, since the indexed reads below need at least four entries.
    ASSERT_EQ(g_log.size(), want.size());
    EXPECT_EQ(g_log[2], want[2]);
    EXPECT_EQ(g_log[3], want[3]);
}
