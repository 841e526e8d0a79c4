/*
 * Checks when engine time lets work go on: coroutines, named delayed calls, time scaling, and also
 * the random generator and the Action subscriber list. Owner's routines write the frame number in
 * which they resume into resumedAt, and the tests compare it with seconds times 120, the frame
 * rate they step at. An engine has to exist before an Owner is made. The Action tests use plain
 * Listener objects, except the last, which subscribes a component and destroys it.
 */
#include <gtest/gtest.h>

#include "platform/codecs.h"
#include "platform/engine.h"

using namespace eng;

namespace {

class Owner : public Component {
    ENG_COMPONENT(Owner, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        // Listed because Invoke and its relatives get the method as the string "Tick". Tick2 is
        // passed as a member pointer instead.
        t.Method("Tick", &Owner::Tick);
    }
    int ticks = 0;
    std::vector<int64_t> resumedAt;
    void Tick2(int v) { ticks += v; }
    void Tick() {
        ++ticks;
        resumedAt.push_back(engine().time.frameCount);
    }

    Routine WaitThenMark(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(engine().time.frameCount);
    }
    // Waits before it records, so starting it writes nothing and n frames give n entries.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            resumedAt.push_back(engine().time.frameCount);
        }
    }
    Routine Child() {
        co_await WaitForSeconds{0.1f};
        // -1 cannot be a frame number, so it marks the child's end unmistakably.
        resumedAt.push_back(-1);
    }
    Routine Parent() {
        co_await Child();
        resumedAt.push_back(engine().time.frameCount);
    }
    // The predicate reads the caller's flag on each poll, so the flag must outlive the routine.
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        resumedAt.push_back(engine().time.frameCount);
    }
    Routine Throws() {
        // Puts the throw into a later frame instead of inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};
ENG_REGISTER(Owner)

class Schedule : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120.0f);
    }
    Owner* MakeOwner() { return GameObject::Create("owner")->AddComponent<Owner>(); }
    Engine engine;
};

}  // namespace

TEST_F(Schedule, SecondsWaitsResumeInFirstFrameAtLeastThatLate) {
    // At 120 fps: started before frame 1 (time 0), a wait of S resumes in frame round-up(S * 120).
    struct Case {
        float seconds;
        // 0.01 * 120 = 1.2 rounds up to 2. A wait of 0 still gives way once and resumes in frame
        // 1.
        int64_t frame;
    } cases[] = {{0.75f, 90}, {1.5f, 180}, {0.01f, 2}, {0.0f, 1}, {3.6f, 432}};
    for (const Case& c : cases) {
        // A new engine per case starts time and frame count at zero. Create has to pick it
        // although the fixture's engine is alive too.
        Engine e;
        Owner* o = GameObject::Create("o")->AddComponent<Owner>();
        o->StartCoroutine(o->WaitThenMark(c.seconds));
        // The limit lies above the longest case, 432, so a wait that is never resumed fails the
        // size check instead of looping on.
        for (int i = 0; i < 500 && o->resumedAt.empty(); ++i) e.Frame(1.0f / 120.0f);
        ASSERT_EQ(o->resumedAt.size(), 1u);
        EXPECT_EQ(o->resumedAt[0], c.frame) << c.seconds;
    }
}

TEST_F(Schedule, RoutineRunsAtOnceAndNextFrameResumesEachFrame) {
    Owner* o = MakeOwner();
    o->StartCoroutine(o->Frames(3));
    EXPECT_TRUE(o->resumedAt.empty());
    Frames(4);
    EXPECT_EQ(o->resumedAt, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(Schedule, AwaitedRoutineRunsInsideItsParent) {
    Owner* o = MakeOwner();
    o->StartCoroutine(o->Parent());
    Frames(12);
    // 0.1 * 120 = 12: the parent goes on in the very frame its child ends, without losing one.
    EXPECT_EQ(o->resumedAt, (std::vector<int64_t>{-1, 12}));
}

TEST_F(Schedule, WaitUntilPollsEachFrame) {
    Owner* o = MakeOwner();
    bool flag = false;
    o->StartCoroutine(o->Until(&flag));
    Frames(5);
    flag = true;
    Frames(1);
    // Frames 1 to 5 poll a false flag, and frame 6 is the first to see it set.
    EXPECT_EQ(o->resumedAt, (std::vector<int64_t>{6}));
}

TEST_F(Schedule, DeactivationAndDestroyStopRoutinesButDisablingTheComponentDoesNot) {
    Owner* o = MakeOwner();
    auto h = o->StartCoroutine(o->Frames(100));
    Frames(2);
    o->SetEnabled(false);
    Frames(2);
    // Two entries before disabling and two after it: the routine kept running.
    EXPECT_EQ(o->resumedAt.size(), 4u);
    EXPECT_TRUE(o->IsRoutineRunning(h));
    o->gameObject().SetActive(false);
    // No frame has run since the deactivation, so the routine ends within SetActive.
    EXPECT_FALSE(o->IsRoutineRunning(h));
    Frames(2);
    EXPECT_EQ(o->resumedAt.size(), 4u);

    Owner* p = MakeOwner();
    p->StartCoroutine(p->Frames(100));
    Destroy(&p->gameObject());
    Frames(3);
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(Schedule, StopOneRoutine) {
    Owner* o = MakeOwner();
    auto a = o->StartCoroutine(o->Frames(10));
    auto b = o->StartCoroutine(o->WaitThenMark(0.05f));
    o->StopCoroutine(a);
    Frames(10);
    // Only b writes: 0.05 * 120 = 6. Routine a was stopped before its first resume.
    EXPECT_EQ(o->resumedAt, (std::vector<int64_t>{6}));
    EXPECT_FALSE(o->IsRoutineRunning(b));
}

TEST_F(Schedule, ExceptionInRoutineIsLoggedAndEndsIt) {
    std::vector<std::string> ex;
    int key;
    // Only the address of key is used, to name the subscription for Remove.
    Log::messageReceived().Add(&key, [&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception) ex.push_back(m);
    });
    Owner* o = MakeOwner();
    o->StartCoroutine(o->Throws());
    Frames(3);
    Log::messageReceived().Remove(&key);
    EXPECT_EQ(ex, (std::vector<std::string>{"routine failed"}));
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}

TEST_F(Schedule, NamedDelayedCalls) {
    Owner* o = MakeOwner();
    o->Invoke("Tick", 0.5f);
    EXPECT_TRUE(o->IsInvoking("Tick"));
    Frames(59);
    EXPECT_EQ(o->ticks, 0);
    Frames(1);
    EXPECT_EQ(o->ticks, 1);
    EXPECT_FALSE(o->IsInvoking("Tick"));

    o->Invoke("Tick", 0.1f);
    o->CancelInvoke("Tick");
    // The cancelled call would have been due after 12 frames, so 20 are enough to show that it is
    // gone.
    Frames(20);
    EXPECT_EQ(o->ticks, 1);

    o->InvokeRepeating("Tick", 0.0f, 0.25f);
    Frames(61);  // frames 1, 31, 61
    // One call from the first part plus three repeats, 0.25 * 120 = 30 frames apart.
    EXPECT_EQ(o->ticks, 4);
    o->CancelInvoke();
    EXPECT_FALSE(o->IsInvoking());
}

TEST_F(Schedule, TimeIsCappedAndScaled) {
    engine.Frame(1.0f);
    // A one-second step is cut to a third of a second, while the unscaled value keeps the full
    // length.
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f);
    engine.time.timeScale = 0.0f;
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.0f);
    // A time scale of zero stops scaled time but not the frame count.
    EXPECT_EQ(engine.time.frameCount, 2);
}

TEST_F(Schedule, RandomIsSeededAndRespectsBounds) {
    Random a(7), b(7);
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        const float f = a.Range(3.6f, 5.0f);
        // The result is not needed; the draw keeps b in step with a, so that the next integers
        // match again.
        b.Range(3.6f, 5.0f);
        EXPECT_GE(f, 3.6f);
        EXPECT_LE(f, 5.0f);
        sawMax |= x == 2;
        sawMin |= x == 0;
    }
    EXPECT_TRUE(sawMax && sawMin);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

// ---- actions ------------------------------------------------------------------------------

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Action<int>* action = nullptr;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "o" + std::to_string(v)); }
    // Removes the OnValue subscription, not the one being run, so it is called again in the next
    // dispatch.
    void RemoveSelf(int) {
        log->push_back(name + "-removes");
        action->Remove(this, &Listener::OnValue);
    }
    void AddOther(int) { action->Add(this, &Listener::OnOther); }
};
}  // namespace

TEST(ActionTest, RemoveTakesTheSubscriptionOfThatObjectAndHandler) {
    std::vector<std::string> log;
    Action<int> act;
    Listener a{&log, "a"}, b{&log, "b"};
    act.Add(&a, &Listener::OnValue);
    act.Add(&b, &Listener::OnValue);
    act.Add(&a, &Listener::OnOther);
    act.Remove(&a, &Listener::OnValue);  // not a's OnOther, not b's OnValue
    act.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "ao1"}));
    // A subscription is matched by object and handler together, so the two left are b's OnValue
    // and a's OnOther.
    act.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    EXPECT_EQ(act.Count(), 2u);
}

TEST(ActionTest, ChangesDuringDispatchAreSafe) {
    std::vector<std::string> log;
    Action<int> act;
    Listener a{&log, "a", &act}, b{&log, "b", &act};
    act.Add(&a, &Listener::RemoveSelf);
    act.Add(&b, &Listener::OnValue);
    act.Add(&a, &Listener::OnValue);
    act.Add(&b, &Listener::AddOther);
    act.Invoke(1);
    // a removed its OnValue before reaching it; b's new OnOther waits for the next dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"a-removes", "b1"}));
    log.clear();
    act.Invoke(2);
    // AddOther runs again here and adds a second OnOther, which also waits; hence a single "bo2".
    EXPECT_EQ(log, (std::vector<std::string>{"a-removes", "b2", "bo2"}));
}

TEST(ActionTest, DestroyedComponentSubscribersAreSkipped) {
    Engine e;
    Action<int> act;
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    act.Add(o, &Owner::Tick2);
    act.Invoke(3);
    EXPECT_EQ(o->ticks, 3);
    Destroy(&o->gameObject());
    // Destroy only marks the object; this frame carries it out.
    e.Frame(0.01f);
    act.Invoke(4);  // must not touch the freed component
    // The entry of the dead component is passed over but stays in the list, so the count is still
    // 1.
    EXPECT_EQ(act.Count(), 1u);
}
