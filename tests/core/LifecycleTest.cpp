/*
 * Steps an engine by hand, one short frame at a time, and compares the hook calls that components
 * receive with an exact expected sequence. Recorder writes a tag and hook name into one global
 * list, and its optional actions let a test create, destroy or throw from inside a hook. Make
 * builds such objects, and the fixture supplies an engine and an emptied list for each test. Other
 * tests use the same fixture for transforms, lookup, cloning, scenes and application
 * notifications, while the last one checks number codecs and needs no engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/codecs.h"
#include "platform/engine.h"

using namespace eng;

namespace {

// Shared by every Recorder, also those made inside hooks or by cloning, so the list shows the
// order between objects. A test that clears it midway sees just the later events.
std::vector<std::string> g_events;

// Records its hooks; optional actions run inside them.
class Recorder : public Component {
    ENG_COMPONENT(Recorder, Component)
public:
    // The clone test expects both listed fields to carry over to the copy. The std::function
    // actions are not listed.
    template <class B>
    static void Reflect(B& t) {
        t.Field("tag", &Recorder::tag);
        t.Field("target", &Recorder::target);
        t.Method("Ping", &Recorder::Ping);
    }
    // The placeholder makes a hook that runs too early visible: it would be recorded as "?:awake".
    std::string tag = "?";
    Ref<GameObject> target;
    // Calling an empty std::function throws, so the hooks test an action before they call it.
    std::function<void(Recorder&)> onUpdate, onStart, onDestroy;
    void Ping() { g_events.push_back(tag + ":ping"); }

    void Awake() override { g_events.push_back(tag + ":awake"); }
    void OnEnable() override { g_events.push_back(tag + ":enable"); }
    void Start() override {
        g_events.push_back(tag + ":start");
        if (onStart) onStart(*this);
    }
    // The event is recorded before the action runs, so whatever the action causes comes later in
    // the list: a:update, then b:awake.
    void Update() override {
        g_events.push_back(tag + ":update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { g_events.push_back(tag + ":disable"); }
    void OnDestroy() override {
        g_events.push_back(tag + ":destroy");
        if (onDestroy) onDestroy(*this);
    }
};
ENG_REGISTER(Recorder)

// Made inactive so the tag is set before the creation hook, then activated.
Recorder* Make(const std::string& tag, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(tag, parent);
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    // Awake and enable run inside this call, so both events are in the list when Make returns.
    // Start waits for the next frame.
    go->SetActive(true);
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    // The list is global and outlives the fixture, so events of an earlier test would otherwise
    // show up here.
    void SetUp() override { g_events.clear(); }
    // The delayed destroy test counts on this step: 60 frames make 0.5 seconds.
    void Frame() { engine.Frame(1.0f / 120.0f); }
    Engine engine;
};

}  // namespace

TEST_F(Lifecycle, CreationEnableFirstFrameUpdateInOrder) {
    Make("a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:awake", "a:enable"}));
    Frame();
    Frame();
    // The second frame adds just an update, because start runs once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
}

// Frame 1 starts and updates a, whose action makes b: b wakes and is enabled at once but gets no
// update in that frame. Frame 2 runs b:start ahead of the updates of both.
TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Recorder* a = Make("a");
    a->onUpdate = [](Recorder& self) {
        if (self.tag == "a") {
            Make("b");
            // Dropping the action keeps the second a:update from making another b. It must stay
            // the last statement, because the assignment destroys the lambda that is running.
            self.onUpdate = nullptr;
        }
    };
    Frame();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "b:awake", "b:enable",
                                                  "b:start", "a:update", "b:update"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationBeforeCreationHook) {
    GameObject* go = GameObject::Create("x");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->tag = "x";
    Frame();
    // A whole frame passes without a hook, so activation, not the frame, is what the creation hook
    // waits for.
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"x:awake", "x:enable", "x:start", "x:update"}));
    go->SetActive(false);
    // No frame runs in between: the disable hook is called within SetActive(false).
    EXPECT_EQ(g_events.back(), "x:disable");
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndRunsChildrenFirst) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    Make("g", &child->transform());
    Frame();
    g_events.clear();
    // These references do not keep their objects alive; they turn false once the objects are gone.
    Ref<Recorder> weakChild(child);
    Ref<GameObject> weakParent(&parent->gameObject());
    parent->onUpdate = [](Recorder& self) {
        Destroy(&self.gameObject());
        EXPECT_TRUE(Ref<GameObject>(&self.gameObject()));  // still there until the frame ends
    };
    Frame();
    // The child and grandchild still update after their root was marked in the same frame. At the
    // frame end the whole tree is disabled first, deepest object first, and only then do the
    // destroy hooks run in that same order.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:update", "c:update", "g:update", "g:disable", "c:disable",
                                                  "p:disable", "g:destroy", "c:destroy", "p:destroy"}));
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakParent);
    EXPECT_EQ(weakChild.get(), nullptr);
}

TEST_F(Lifecycle, CreatingAndDestroyingInsideHooksIsSafe) {
    // Every update makes one object and destroys the oldest other: the update list changes under the loop.
    std::vector<Ref<GameObject>> made;
    Recorder* spawner = Make("s");
    spawner->onUpdate = [&](Recorder&) {
        made.emplace_back(&Make("n")->gameObject());
        // Destroys the third newest object, so the two newest stay. With three entries the index
        // is 3 - 3 = 0, and the size test keeps the unsigned subtraction from wrapping.
        if (made.size() > 2) Destroy(made[made.size() - 3].get());
    };
    Recorder* killer = Make("k");
    // This object is created while the engine is already carrying out destruction, and it must
    // still end up in the scene.
    killer->onDestroy = [&](Recorder&) { Make("born-in-destroy"); };
    for (int i = 0; i < 20; ++i) Frame();
    Destroy(&killer->gameObject());
    Frame();
    int live = 0;
    for (auto& r : made) live += r ? 1 : 0;
    // 21 frames run, 20 in the loop and one after it, so 21 objects are made. Entries 0 to 18 are
    // destroyed, which leaves 2.
    EXPECT_EQ(live, 2);
    EXPECT_NE(engine.scenes.GetActiveScene()->FindRoot("born-in-destroy"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsItsTime) {
    Recorder* r = Make("d");
    Ref<GameObject> weak(&r->gameObject());
    Destroy(&r->gameObject(), 0.5f);
    // 59 frames come to about 0.492 seconds, just short of the delay, so the object must still
    // exist.
    for (int i = 0; i < 59; ++i) Frame();
    EXPECT_TRUE(weak);
    Frame();  // t = 0.5
    EXPECT_FALSE(weak);
}

TEST_F(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    std::vector<std::string> exceptions;
    int key = 0;
    // The address of key identifies the subscription for Remove. The handler refers to a local
    // vector, so it has to be removed before the test returns. Other log types are ignored.
    Log::messageReceived().Add(&key, [&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception) exceptions.push_back(m);
    });
    Recorder* bad = Make("bad");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Make("good");
    Frame();
    Log::messageReceived().Remove(&key);
    EXPECT_EQ(exceptions, (std::vector<std::string>{"boom"}));
    // The good object was made second and is updated after the bad one, so its update being last
    // shows that the throw did not end the loop.
    EXPECT_EQ(g_events.back(), "good:update");
}

TEST_F(Lifecycle, ReparentKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    a->transform().SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({10, 0, 5});
    // With true the world pose stays and the local values are recomputed. The offset (0,0,5) is
    // turned back by 90 degrees and halved, giving local (-2.5,0,0), and the scale becomes 1 / 2 =
    // 0.5.
    b->transform().SetParent(&a->transform(), true);
    const Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(b->transform().localScale().x, 0.5f, 1e-5);
    GameObject* c = GameObject::Create("c");
    c->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay, so the object jumps to wherever the new parent puts them.
    c->transform().SetParent(&a->transform(), false);
    // Local (1,0,0) under a yawed 90 degrees and scaled 2: world (10,0,-2) (+Z forward, +X right).
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().position().z, -2, 1e-4);
    EXPECT_EQ(a->transform().GetChild(0), &b->transform());
    // Children are kept in the order they were attached, so b was first until this call moves c
    // ahead of it.
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(a->transform().GetChild(0), &c->transform());
}

TEST_F(Lifecycle, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 0, 0}, {0, 270, 15}};
    for (const Vector3& e : cases) {
        const Vector3 back = EulerFromQuaternion(QuaternionFromEuler(e));
        const Quaternion q1 = QuaternionFromEuler(e), q2 = QuaternionFromEuler(back);
        // Rotations are compared, not angles, because different angles can name the same rotation.
        // 350 and -10 degrees about one axis give quaternions of opposite sign, so their dot
        // product is -1; hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw 90 turns forward (+Z) to +X.
    const Vector3 f = QuaternionFromEuler({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-6);
}

TEST_F(Lifecycle, FindComponentsOnParentsAndChildren) {
    Recorder* root = Make("root");
    Recorder* mid = Make("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    // The leaf now sits below an inactive object although it was not switched off itself.
    mid->gameObject().SetActive(false);
    // Without the flag the search upwards passes over the inactive mid and goes on to root; with
    // true it stops at mid, the nearest.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), root);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), mid);
    // The object's own component counts too: root alone gives 1, and root with the inactive mid
    // gives 2.
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The path starts below the object it is called on, and it also leads through the inactive
    // mid.
    EXPECT_EQ(root->gameObject().transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(Lifecycle, InstantiateClonesFieldsAndRemapsInnerReferences) {
    Recorder* root = Make("proto");
    Recorder* child = Make("kid", &root->transform());
    GameObject* outside = GameObject::Create("outside");
    root->target = &child->gameObject();
    child->target = outside;
    // Drops the hooks of the originals, so the list checked below holds just those of the clone.
    g_events.clear();
    GameObject* clone = Instantiate(root->gameObject());
    EXPECT_EQ(clone->name(), "proto(Clone)");
    auto* cr = clone->GetComponent<Recorder>();
    auto* ck = clone->transform().GetChild(0)->gameObject().GetComponent<Recorder>();
    // Asserted, not expected, because the lines below dereference both pointers.
    ASSERT_TRUE(cr && ck);
    EXPECT_EQ(cr->tag, "proto");
    EXPECT_EQ(cr->target.get(), &ck->gameObject());  // inside the clone: the clone's child
    EXPECT_EQ(ck->target.get(), outside);              // outside: unchanged
    // The tags show that fields are copied before awake runs, or the list would hold "?:awake".
    // The parent finishes awake and enable before its child begins.
    EXPECT_EQ(g_events, (std::vector<std::string>{"proto:awake", "proto:enable", "kid:awake", "kid:enable"}));
}

TEST_F(Lifecycle, SurvivorsMoveToThePersistentScene) {
    Recorder* r = Make("keeper");
    Recorder* child = Make("child", &r->transform());
    // Called on the child, yet the whole tree moves: the parent must be in the persistent scene as
    // well.
    DontDestroyOnLoad(&child->gameObject());
    EXPECT_EQ(r->gameObject().scene(), engine.scenes.persistentScene());
    EXPECT_EQ(child->gameObject().scene(), engine.scenes.persistentScene());
}

namespace {
// Keeps its calls in its own list instead of the global one, so the active and the inactive object
// can be checked apart.
class Note : public Component {
    ENG_COMPONENT(Note, Component)
public:
    template <class B>
    static void Reflect(B&) {}
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};
ENG_REGISTER(Note)
}  // namespace

TEST_F(Lifecycle, ApplicationNotificationsReachComponentsOfActiveObjects) {
    Note* live = GameObject::Create("live")->AddComponent<Note>();
    GameObject* off = GameObject::Create("off");
    Note* sleeping = off->AddComponent<Note>();
    off->SetActive(false);
    // No frame has run yet, so the notifications reach a component before its first update.
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationFocus(false);
    engine.SendApplicationQuit();
    EXPECT_EQ(live->seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
    EXPECT_TRUE(sleeping->seen.empty());
}

TEST_F(Lifecycle, DestroyedFlagCoversTheSubtreeAtOnce) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    // Only marks the objects. No frame follows, so the flags must be set within this call, on the
    // child too.
    Destroy(&parent->gameObject());
    EXPECT_TRUE(parent->destroyed());
    EXPECT_TRUE(child->gameObject().destroyed());
    EXPECT_TRUE(child->destroyed());
    Recorder* other = Make("o");
    // Given a component instead of an object, Destroy marks that component and leaves its object
    // alone.
    Destroy(other);
    EXPECT_TRUE(other->destroyed());
    EXPECT_FALSE(other->gameObject().destroyed());
}

TEST(Codecs, NumbersOutsideTheFieldsRangeAreRefused) {
    // 10000000000 exceeds the int32 maximum 2147483647 but fits a float's range. 3.0 is whole and
    // passes as an integer, 3.5 does not. 1e39 parses as a double but exceeds the float maximum of
    // about 3.4e38. -2147483648 is the lowest int32, and "7" in quotes is a string, not a number.
    struct Case {
        const char* text;
        bool asInt32, asUInt8, asFloat;
    } cases[] = {
        {"10000000000", false, false, true}, {"-1", true, false, true},   {"255", true, true, true},
        {"3.0", true, true, true},           {"3.5", false, false, true}, {"1e39", false, false, false},
        {"-2147483648", true, false, true},  {"\"7\"", false, false, false},
    };
    for (const Case& c : cases) {
        const json j = json::parse(c.text);
        CodecContext ctx;
        int32_t i = 0;
        uint8_t u = 0;
        float f = 0;
        EXPECT_EQ(FieldCodec<int32_t>::Read(j, i, ctx), c.asInt32) << c.text;
        EXPECT_EQ(FieldCodec<uint8_t>::Read(j, u, ctx), c.asUInt8) << c.text;
        EXPECT_EQ(FieldCodec<float>::Read(j, f, ctx), c.asFloat) << c.text;
    }
}
