/*
 * Checks how haptic pulses are recorded, logged and turned into patterns. Each test builds its own
 * Engine; most add a Haptics system by hand, and one lets InstallSystems choose it. The static
 * Pulse takes no engine and reaches the system of the running one, while Play is called on the
 * system itself. Both end up in the same record, which the tests read back through pulses() and
 * total().
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/haptics.h"

using namespace eng;

namespace {

// Collects message texts while it lives. The handler holds this object's address, and the same
// address is the key that removes it, so the object must not be copied or moved.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::messageReceived().Add(this, [this](const std::string& m, const std::string&, LogType) {
            lines.push_back(m);
        });
    }
    ~LogCapture() { Log::messageReceived().Remove(this); }
};

TEST(Haptics, PulsesAreRecordedInOrderWithDistinctStrengthAndLength) {
    Engine engine;
    // The first flag turns controllers on and the second turns logging on. The engine owns the
    // system, so the returned pointer is good only while the engine lives.
    Haptics* haptics = engine.AddSystem(std::make_unique<Haptics>(engine, HapticsSettings{false, true}));
    LogCapture log;
    // Running a frame first makes the pulse carry frame 1; the three after the next frame all
    // carry 2.
    engine.Frame(1.0f / 120);
    Haptics::Pulse(HapticType::MediumImpact);
    engine.Frame(1.0f / 120);
    Haptics::Pulse(HapticType::RigidImpact);
    Haptics::Pulse(HapticType::HeavyImpact);
    Haptics::Pulse(HapticType::RigidImpact);

    ASSERT_EQ(haptics->pulses().size(), 4u);
    EXPECT_EQ(haptics->pulses()[0].type, HapticType::MediumImpact);
    EXPECT_EQ(haptics->pulses()[0].frame, 1);
    EXPECT_EQ(haptics->pulses()[1].type, HapticType::RigidImpact);
    EXPECT_EQ(haptics->pulses()[1].frame, 2);
    EXPECT_EQ(haptics->pulses()[2].type, HapticType::HeavyImpact);
    EXPECT_FALSE(haptics->pulses()[0].rumbled) << "no controller is used";
    EXPECT_EQ(haptics->count(HapticType::RigidImpact), 2);
    EXPECT_EQ(haptics->total(), 4);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Haptic: MediumImpact", "Haptic: RigidImpact",
                                                    "Haptic: HeavyImpact", "Haptic: RigidImpact"}));

    // The set reaches three entries only if each pair of types differs in at least one of the two
    // strengths or the length.
    std::set<std::tuple<float, float, uint32_t>> patterns;
    for (HapticType t : {HapticType::MediumImpact, HapticType::RigidImpact, HapticType::HeavyImpact}) {
        const HapticPattern p = Haptics::PatternOf(t);
        EXPECT_GT(p.durationMs, 0u);
        EXPECT_GT(p.lowFrequency + p.highFrequency, 0.0f);
        patterns.insert({p.lowFrequency, p.highFrequency, p.durationMs});
    }
    EXPECT_EQ(patterns.size(), 3u);
    EXPECT_GT(Haptics::PatternOf(HapticType::HeavyImpact).durationMs,
              Haptics::PatternOf(HapticType::MediumImpact).durationMs);
    EXPECT_LT(Haptics::PatternOf(HapticType::RigidImpact).durationMs,
              Haptics::PatternOf(HapticType::MediumImpact).durationMs);
}

TEST(Haptics, RecordKeepsTheLatestPulsesAndCountsAll) {
    Engine engine;
    Haptics* haptics = engine.AddSystem(std::make_unique<Haptics>(engine, HapticsSettings{false, false}));
    // Limit + 10 medium pulses and one heavy make limit + 11 in total. The record drops the oldest
    // to stay at the limit, while the total goes on counting.
    for (size_t i = 0; i < Haptics::kRecordLimit + 10; ++i) haptics->Play(HapticType::MediumImpact);
    haptics->Play(HapticType::HeavyImpact);
    EXPECT_EQ(haptics->pulses().size(), Haptics::kRecordLimit);
    EXPECT_EQ(haptics->pulses().back().type, HapticType::HeavyImpact);
    EXPECT_EQ(haptics->total(), static_cast<int64_t>(Haptics::kRecordLimit) + 11);
    haptics->ClearRecord();
    EXPECT_EQ(haptics->total(), 0);
}

TEST(Haptics, ControllerSubsystemStartsWithoutADisplay) {
    Engine engine;
    Haptics* haptics = engine.AddSystem(std::make_unique<Haptics>(engine, HapticsSettings{true, false}));
    EXPECT_TRUE(haptics->controllersEnabled());
    // Read before the pulse so that the expectation fits machines with and without a controller.
    const bool connected = haptics->controllerConnected();  // none on CI machines
    haptics->Play(HapticType::HeavyImpact);
    ASSERT_EQ(haptics->pulses().size(), 1u);
    EXPECT_EQ(haptics->pulses()[0].rumbled, connected);
}

TEST(Haptics, PulseWithoutAHapticsSystemDoesNothing) {
    Engine engine;
    Haptics::Pulse(HapticType::MediumImpact);
    EXPECT_EQ(Haptics::Of(engine), nullptr);
}

TEST(Haptics, InstallerLogsPulsesInHeadlessRuns) {
    Engine engine;
    LaunchOptions options;
    options.headless = true;
    InstallSystems(engine, options);
    ASSERT_NE(Haptics::Of(engine), nullptr);
    EXPECT_FALSE(Haptics::Of(engine)->controllersEnabled());
    // Opened after InstallSystems, so only the pulse's own line can be in it.
    LogCapture log;
    Haptics::Pulse(HapticType::RigidImpact);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Haptic: RigidImpact"});
}

}  // namespace
