/*
 * These tests check the helpers of Utils, EaseUtils and UnixTime, mostly through tables of inputs
 * and expected results. The pure functions are called directly, while those that touch objects,
 * random numbers, delays or scenes get a local engine that is advanced by frames. Some tests
 * change state outside themselves, such as the screen metrics, the TZ variable or the log
 * listeners, and put it back at the end. LogCapture gathers log lines for the tests that check
 * messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "FakeScenes.h"
#include "app/EaseUtils.h"
#include "app/UnixTime.h"
#include "app/Utils.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/services.h"

using namespace silicone;

namespace {

// Records log messages for as long as it lives. Its own address is the listener key, so the
// destructor removes exactly this listener and the event is left with no pointer to a dead object.
struct LogCapture {
    LogCapture() {
        eng::Log::messageReceived().Add(this,
                                        [this](const std::string& m, const std::string&, eng::LogType t) {
                                            // The type name is put in front, so a comparison also
                                            // covers the level, as in "log: 650 x 1000".
                                            lines.push_back(std::string(eng::LogTypeName(t)) + ": " + m);
                                        });
    }
    ~LogCapture() { eng::Log::messageReceived().Remove(this); }
    std::vector<std::string> lines;
};

TEST(Utils, MoneyText) {
    // From 1000 up the value is shown in thousands with one decimal, and a trailing .0 is dropped.
    // Exact halves go to the even digit: 1250 is 1.25 and gives 1.2, while 1350 is 1.35 and gives
    // 1.4. So 15050 becomes 15K, and 9999 rounds up to 10K. There is no larger unit, which is why
    // a million reads 1000K.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1K"},
        {1049, "1K"},
        {1051, "1.1K"},
        {1234, "1.2K"},
        {1250, "1.2K"},
        {1350, "1.4K"},
        {1150, "1.2K"},
        {1450, "1.4K"},
        {1950, "2K"},
        {9999, "10K"},
        {15000, "15K"},
        {15050, "15K"},
        {1000000, "1000K"},
        {2147483647, "2147483.6K"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Utils::GetMoneyStringValue(value), text) << value;
}

TEST(Utils, TimeText) {
    // Negative input gives "00", one digit is padded to two, and longer numbers such as 125 are
    // not cut.
    const std::pair<int32_t, const char*> cases[] = {{-5, "00"}, {0, "00"},  {1, "01"},  {7, "07"},
                                                     {9, "09"},  {10, "10"}, {42, "42"}, {125, "125"}};
    for (auto [value, text] : cases) EXPECT_EQ(Utils::FormatTime(value), text) << value;
}

TEST(Utils, RightShitRotatesRight) {
    // A shift of 1 brings the last element to the front. Shifts wrap at the length: with 4
    // elements, 4 changes nothing and 5 acts like 1.
    const std::pair<int32_t, std::vector<std::string>> cases[] = {
        {0, {"a", "b", "c", "d"}}, {1, {"d", "a", "b", "c"}}, {2, {"c", "d", "a", "b"}},
        {4, {"a", "b", "c", "d"}}, {5, {"d", "a", "b", "c"}},
    };
    for (const auto& [shift, want] : cases) {
        std::vector<std::string> list = {"a", "b", "c", "d"};
        Utils::RightShit(list, shift);
        EXPECT_EQ(list, want) << shift;
    }
    std::vector<int> empty;
    // An empty list has no length to wrap by, so the call must return without taking a remainder
    // by zero.
    Utils::RightShit(empty, 3);
    EXPECT_TRUE(empty.empty());
}

TEST(Utils, ShuffleGivesEveryOrderAlike) {
    eng::Engine engine;
    // A fixed seed makes the counts below the same on each run.
    Utils::rand.Seed(7);
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> list = {1, 2, 3};
        Utils::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);  // a swap that skipped position n - 1 itself would miss orders
    // Three elements have 6 orders, so each is expected 1000 times in 6000 runs, with 200 allowed
    // either way.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, runs / 6, runs / 30);

    int array[] = {5, 6, 7, 8, 9, 10, 11};
    Utils::Shuffle(std::span<int>(array));
    // Sorting removes the random order, so the comparison shows that the shuffle neither lost nor
    // repeated an element.
    std::sort(std::begin(array), std::end(array));
    EXPECT_EQ(std::vector<int>(std::begin(array), std::end(array)),
              (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
}

TEST(Utils, ScaleAdaptiveRanges) {
    // Ratios of 0.56 and 0.95 lie outside the covered range and report false, so the caller keeps
    // its own scale.
    const struct {
        float ratio;
        bool set;
        float scale;
    } cases[] = {
        {0.56f, false, 0},  {0.57f, true, 0.9f},  {0.6f, true, 0.9f}, {0.65f, true, 0.8f},
        {0.7f, true, 0.8f}, {0.73f, true, 0.75f}, {0.8f, true, 0.7f}, {0.85f, true, 0.7f},
        {0.9f, true, 0.7f}, {0.95f, false, 0},
    };
    for (const auto& c : cases) {
        // A value no range yields, so a true result that left scale unwritten would be caught.
        float scale = -1.0f;
        EXPECT_EQ(Utils::AdaptiveScale(c.ratio, scale), c.set) << c.ratio;
        if (c.set) {
            EXPECT_EQ(scale, c.scale) << c.ratio;
        }
    }
}

TEST(Utils, ScaleAdaptiveLogsTheScreenAndScalesTheObject) {
    eng::Engine engine;
    // The metrics are static and outlast this engine, so they are saved here and restored at the
    // end.
    const eng::ScreenMetrics saved = eng::Screen::metrics();
    eng::Transform& t = eng::GameObject::Create("Panel")->transform();
    LogCapture log;

    // The ratio is the second number over the first: 650 / 1000 = 0.65, which gives 0.8. The z
    // scale is set to 0, not 0.8.
    eng::Screen::SetMetrics({1000, 650, 160});
    Utils::ScaleAdaptive(t);
    EXPECT_EQ(t.localScale(), eng::Vector3(0.8f, 0.8f, 0.0f));

    t.SetLocalScale({2, 2, 2});
    // 950 / 1000 = 0.95 is outside the ranges, so the scale of 2 must stay. The screen size is
    // logged all the same.
    eng::Screen::SetMetrics({1000, 950, 160});
    Utils::ScaleAdaptive(t);
    EXPECT_EQ(t.localScale(), eng::Vector3(2, 2, 2));

    EXPECT_EQ(log.lines, (std::vector<std::string>{"log: 650 x 1000", "log: 950 x 1000"}));
    eng::Screen::SetMetrics(saved);
}

TEST(EaseUtils, Curves) {
    // Two examples: the cubic curve at 0.25 is 4 * 0.25^3 = 0.0625, and the circular one at 0.6 is
    // 1 - sqrt(1 - 0.36) = 0.2. The exponential curve at 0.5 is 2^-5 = 0.03125. At 0 the bare
    // formula would give 2^-10, about 0.001, so the expected 0 needs a case of its own.
    const struct {
        const char* name;
        float (*f)(float);
        float t, want;
    } cases[] = {
        {"cubic", EaseUtils::EaseInOutCubic, 0, 0},
        {"cubic", EaseUtils::EaseInOutCubic, 0.5f, 0.5f},
        {"cubic", EaseUtils::EaseInOutCubic, 1, 1},
        {"cubic", EaseUtils::EaseInOutCubic, 0.25f, 0.0625f},
        {"cubic", EaseUtils::EaseInOutCubic, 0.75f, 0.9375f},
        {"quart", EaseUtils::EaseInOutQuart, 0.25f, 0.03125f},
        {"quart", EaseUtils::EaseInOutQuart, 0.75f, 0.96875f},
        {"quart", EaseUtils::EaseInOutQuart, 1, 1},
        {"quint", EaseUtils::EaseInOutQuint, 0.25f, 0.015625f},
        {"quint", EaseUtils::EaseInOutQuint, 0.75f, 0.984375f},
        {"expo", EaseUtils::EaseInExpo, 0, 0},
        {"expo", EaseUtils::EaseInExpo, 0.5f, 0.03125f},
        {"expo", EaseUtils::EaseInExpo, 1, 1},
        {"circ", EaseUtils::EaseInCirc, 0.6f, 0.2f},
        {"circ", EaseUtils::EaseInCirc, 1, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.want, 1e-6f) << c.name << " at " << c.t;
    EXPECT_FLOAT_EQ(EaseUtils::EaseIn(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(EaseUtils::NotSlowAtInEaseIn(2, 3), 8);
}

TEST(UnixTime, CalendarOfTheConstructedMoment) {
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned. Later oldTz is only
    // tested for null, to tell an unset variable from an empty one.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again, so local time follows the new zone.
    tzset();

    UnixTime t(1000000000);
    EXPECT_EQ(t.year(), 2001);
    EXPECT_EQ(t.month(), 9);
    EXPECT_EQ(t.day(), 9);
    EXPECT_EQ(t.hour(), 1);
    EXPECT_EQ(t.minute(), 46);
    EXPECT_EQ(t.second(), 40);
    EXPECT_EQ(t.dateTimeOffset.offsetSeconds, 0);
    EXPECT_EQ(t.ToString(), "09/09/2001 01:46:40");

    // AddDays returns the new number of seconds and also changes the object, as the ToInt check
    // after it shows.
    EXPECT_EQ(t.AddDays(2), 1000000000 + 2 * 86400);
    EXPECT_EQ(t.ToInt(), 1000000000 + 2 * 86400);
    EXPECT_EQ(t.day(), 9);  // the calendar keeps the constructed moment

    // In a POSIX TZ string the sign is reversed: a negative number lies east of UTC, so second 0
    // falls at 3 o'clock.
    setenv("TZ", "UTC-3", 1);  // three hours east of UTC
    tzset();
    UnixTime east(0);
    EXPECT_EQ(east.hour(), 3);
    EXPECT_EQ(east.dateTimeOffset.offsetSeconds, 3 * 3600);

    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(UnixTime, ConversionsAndNow) {
    EXPECT_EQ(UnixTime::DaysToSeconds(2), 172800);
    EXPECT_EQ(UnixTime::HoursToSeconds(3), 10800);
    EXPECT_EQ(UnixTime::MinutesToSeconds(4), 240);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The clock is read at two moments, so a difference of up to 2 seconds is accepted.
    EXPECT_NEAR(static_cast<double>(UnixTime::Now()), static_cast<double>(now), 2.0);
    EXPECT_EQ(UnixTime::CurrentUnixTimeSeconds(), UnixTime::Now());
    EXPECT_NEAR(static_cast<double>(Utils::UNIXTime::Today().ToInt()), static_cast<double>(now), 2.0);
}

TEST(Utils, DescendantsDepthFirst) {
    eng::Engine engine;
    eng::GameObject* root = eng::GameObject::Create("root");
    eng::GameObject* a = eng::GameObject::Create("a", &root->transform());
    eng::GameObject::Create("a1", &a->transform());
    eng::GameObject::Create("a2", &a->transform());
    eng::GameObject* b = eng::GameObject::Create("b", &root->transform());
    // Inactive on purpose: the list below must contain b1 as well.
    eng::GameObject::Create("b1", &b->transform())->SetActive(false);

    auto names = [](const std::vector<eng::Transform*>& list) {
        std::vector<std::string> out;
        for (auto* t : list) out.push_back(t->gameObject().name());
        return out;
    };
    // Each child is followed by its own descendants before the next sibling, and the root itself
    // is left out.
    EXPECT_EQ(names(Utils::AllChilds(root->transform())),
              (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
    std::vector<eng::Transform*> list = {&b->transform()};
    // Searcher appends to what the list already holds. Unlike AllChilds, it also adds the
    // transform it starts from.
    Utils::Searcher(list, *&a->transform());
    EXPECT_EQ(names(list), (std::vector<std::string>{"b", "a", "a1", "a2"}));
}

TEST(Utils, ClampIncludesBothEnds) {
    // Clamp answers whether the value lies within the limits. It does not return a limited value.
    EXPECT_TRUE(Utils::Clamp(1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(Utils::Clamp(2.0f, 1.0f, 2.0f));
    EXPECT_FALSE(Utils::Clamp(2.5f, 1.0f, 2.0f));
    EXPECT_FALSE(Utils::Clamp(0, 1, 2));
    EXPECT_TRUE(Utils::Clamp(2, 1, 2));
}

TEST(Utils, RandomChoicesFollowTheEngineGenerator) {
    eng::Engine engine;
    engine.random.Seed(99);
    // A second generator with the same seed runs in step with the engine's. Each helper must draw
    // exactly once and in the same way as its reference, or all later comparisons drift apart.
    eng::Random reference(99);
    const std::vector<int32_t> ints = {10, 20, 30};
    const std::vector<float> floats = {0.5f, 1.5f};
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Utils::RandomValue(1, 2), reference.value() > 0.5f ? 1 : 2);
        EXPECT_EQ(Utils::RandomValue(1.0f, 2.0f), reference.value() > 0.5f ? 1.0f : 2.0f);
        EXPECT_EQ(Utils::RandomBool(), reference.value() > 0.5f);
        // The upper end of Range is exclusive for integers, so 0 to 3 covers the three indices.
        EXPECT_EQ(Utils::RandomValue(std::span<const int32_t>(ints)), ints[reference.Range(0, 3)]);
        EXPECT_EQ(Utils::RandomValue(std::span<const float>(floats)), floats[reference.Range(0, 2)]);
    }
    // An empty span has nothing to choose from and gives 0.
    EXPECT_EQ(Utils::RandomValue(std::span<const int32_t>()), 0);
}

TEST(Utils, HtmlColourText) {
    EXPECT_TRUE(Utils::ColorHexToRGB("#FF0000") == eng::Color(1, 0, 0, 1));
    // In the short form each digit is doubled: 0, 0, F, 8 become 00, 00, FF, 88, so alpha is 136 /
    // 255.
    EXPECT_TRUE(Utils::ColorHexToRGB("#00F8") == eng::Color(0, 0, 1, 0x88 / 255.0f));
    EXPECT_TRUE(Utils::ColorHexToRGB("cyan") == eng::Color(0, 1, 1, 1));
    // Text that cannot be parsed gives fully transparent black.
    EXPECT_TRUE(Utils::ColorHexToRGB("not a colour") == eng::Color(0, 0, 0, 0));
}

TEST(Utils, DebugTexts) {
    LogCapture log;
    Utils::DebugPoint();
    Utils::DebugPoint("here");
    // The third argument must not show up in the line.
    Utils::Log("Shop", 42, "ignored");
    Utils::Log("Shop", "text");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"error: (；一_一)", "error: (ﾉ◕ヮ◕)ﾉ*･ﾟ✧ here",
                                                   "log: Shop: 42", "log: Shop: text"}));
}

// An empty component, needed only as the owner that a delayed call is tied to.
class Holder : public eng::Component {
    ENG_COMPONENT(Holder, eng::Component)
};
ENG_REGISTER(Holder)

TEST(Utils, PerformWithDelayCallsOnceAfterTheDelayAndStopsWithItsObject) {
    eng::Engine engine;
    Holder* h = eng::GameObject::Create("H")->AddComponent<Holder>();
    Holder* gone = eng::GameObject::Create("Gone")->AddComponent<Holder>();
    int calls = 0, goneCalls = 0;
    Utils::PerformWithDelay(*h, 0.5f, [&] { ++calls; });
    Utils::PerformWithDelay(*gone, 0.5f, [&] { ++goneCalls; });
    // Destroyed after its call was scheduled, so goneCalls can stay 0 only if the pending call is
    // dropped with the object.
    eng::Destroy(&gone->gameObject());
    const float dt = 0.1f;
    // Four frames make 0.4 s, still short of the delay of 0.5 s.
    for (int i = 0; i < 4; ++i) engine.Frame(dt);
    EXPECT_EQ(calls, 0);
    // Runs on to 1.4 s, more than twice the delay, so a call that repeated would be counted again.
    for (int i = 0; i < 10; ++i) engine.Frame(dt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(goneCalls, 0);
}

TEST(Utils, GoToSceneLoadsAddedMakesItActiveAndUnloadsThePrevious) {
    eng::Engine engine;
    auto& scenes = test::InstallFakeScenes(engine);
    scenes.Add("A", [](eng::Scene& s) { eng::GameObject::CreateInScene("inA", s); })
        .Add(
            "B", [](eng::Scene& s) { eng::GameObject::CreateInScene("inB", s); }, 3)
        .Add("Globals");
    engine.scenes.LoadScene("A");
    engine.scenes.ApplyRequests();
    ASSERT_EQ(engine.scenes.GetActiveScene()->name(), "A");
    // The number of handlers before any GoToScene call. Later checks compare with it rather than
    // with zero, so handlers that were there already do no harm.
    const size_t handlers = engine.scenes.sceneLoaded.Count();

    // "Globals" is in the list, yet this call must not leave a handler waiting either.
    Utils::GoToScene("Globals");
    Utils::GoToScene("Nowhere");  // not in the list: no load, and no handler left waiting
    EXPECT_EQ(engine.scenes.sceneLoaded.Count(), handlers);

    Utils::GoToScene("B");
    // "B" takes 3 load steps, and the remaining frames leave time for the switch and for unloading
    // "A".
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 120);
    ASSERT_NE(engine.scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "B");
    EXPECT_EQ(engine.scenes.GetSceneByName("A"), nullptr);
    EXPECT_EQ(engine.scenes.sceneLoaded.Count(), handlers);

    // The handler was one-time: a later load does not switch or unload anything.
    engine.scenes.LoadSceneAsync("Globals", eng::LoadSceneMode::Additive);
    // "B" must still be active after "Globals" has loaded, which it would not be if the handler
    // had stayed subscribed.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 120);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "B");
    EXPECT_NE(engine.scenes.GetSceneByName("Globals"), nullptr);
}

}  // namespace
