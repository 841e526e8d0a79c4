/*
 * Checks how ColorMixer mixes a cube's colour into the silicone, scores the result and keeps its
 * state. Most tests choose a rule through the declared fields, call Setup with a target, feed
 * colours to AddColor and then read the returned colour, the score, the pass flag or the history.
 * Setup has to come first, because it puts the current colour back to white and the history back
 * to its white base. The static helpers for scores, hue and weighted picks are tested with tables
 * of worked values. The director's error rate is shared static state that Setup copies into the
 * mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/SiliconeDirector.h"
#include "mixing/ColorMixer.h"
#include "platform/codecs.h"
#include "platform/engine.h"

using namespace silicone;
using eng::Color;

namespace {

// Wide enough for expected values written to five decimals: 0.33333 stands for 1/3 and is off by
// about 3e-6.
constexpr float kTol = 2e-5f;

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Alpha is compared too, because the rules differ in it: ByColor sets it to 1 while ByChanel keeps
// the current one.
void ExpectColorNear(const Color& got, const Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, kTol) << what;
    EXPECT_NEAR(got.g, want.g, kTol) << what;
    EXPECT_NEAR(got.b, want.b, kTol) << what;
    EXPECT_NEAR(got.a, want.a, kTol) << what;
}

class ColorMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rate is static and one test lowers it to 0.001, so it is put back here before each
        // test rather than left to the order in which they run.
        SiliconeDirector::SetColorErrorRate(0.15f);
        mixer = eng::GameObject::Create("Mixer")->AddComponent<ColorMixer>();
    }

    // Designer fields are set the way a scene sets them: through the declared fields.
    void Set(const char* field, const eng::json& value) {
        // A misspelt field name gives null here. The ASSERT leaves only this helper, not the
        // calling test, which runs on with the failure recorded.
        const eng::FieldInfo* f = ColorMixer::StaticType().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        eng::CodecContext ctx;
        ASSERT_TRUE(f->set(ColorMixer::StaticType().downcast(mixer), value, ctx))
            << field << ": " << ctx.error;
    }
    // Reads a declared field as JSON: an enum comes back as its integer, a colour as an object
    // with r, g, b and a, and the history as an array.
    eng::json Get(const char* field) {
        const eng::FieldInfo* f = ColorMixer::StaticType().FindField(field);
        eng::CodecContext ctx;
        return f->get(ColorMixer::StaticType().downcast(mixer), ctx);
    }
    // Writes both fields each time, so a blend of 0.5 from one table row does not carry over into
    // the next.
    void UseRule(MixType type, float blend = 1.0f) {
        Set("_mixType", static_cast<int>(type));
        Set("_colorBlend", blend);
    }

    // As a member it exists before SetUp creates the mixer's object, and each test gets an engine
    // of its own.
    eng::Engine engine;
    ColorMixer* mixer = nullptr;
};

// Reads the fields before any Setup call, so current and target are still transparent black rather
// than white.
TEST_F(ColorMixerTest, NewMixerHasTheDesignDefaults) {
    EXPECT_FLOAT_EQ(Get("_colorBlend").get<float>(), 1.0f);
    EXPECT_EQ(Get("_mixType").get<int>(), 0);
    EXPECT_FALSE(Get("_debugLogging").get<bool>());
    EXPECT_FALSE(Get("_isTest").get<bool>());
    EXPECT_FLOAT_EQ(Get("_whitePower").get<float>(), 0.33f);
    EXPECT_FLOAT_EQ(Get("_errorPercent").get<float>(), 0.15f);
    EXPECT_FLOAT_EQ(Get("_resultPercent").get<float>(), 0.0f);
    EXPECT_TRUE(Get("_colors").empty());
    ExpectColorNear(mixer->CurrentColor(), Color(0, 0, 0, 0), "current");
    ExpectColorNear(mixer->TargetColor(), Color(0, 0, 0, 0), "target");
}

// The first cube into white replaces the colour instead of mixing with it. The channels are
// therefore compared exactly, with no tolerance, and the result has to be the same whichever rule
// is set.
TEST_F(ColorMixerTest, FirstCubeIntoFreshWhiteGivesTheCubeColourUnderEveryRule) {
    for (int rule = 0; rule <= 4; ++rule) {
        UseRule(static_cast<MixType>(rule));
        mixer->Setup(kWhite);
        const Color out = mixer->AddColor(kWhite, kRed);
        const std::string what = "rule " + std::to_string(rule);
        EXPECT_EQ(out.r, 1.0f) << what;
        EXPECT_EQ(out.g, 0.0f) << what;
        EXPECT_EQ(out.b, 0.0f) << what;
        EXPECT_EQ(out.a, 1.0f) << what;
        EXPECT_TRUE(mixer->CurrentColor() == kRed) << what;
    }
}

// One mixing example: the colour already in the machine, the cube added to it, and the expected
// result under the given rule and blend.
struct RuleCase {
    const char* name;
    MixType type;
    float blend;
    Color current;
    Color added;
    Color want;
};

// ByColor moves all of the colour toward the cube by the blend. ByChanel moves only the channels
// that are full in the cube: yellow into blue at 0.5 gives (0.5, 0.5, 1). ByColorAndMainChanel
// raises the first full channel and averages the others: (0.4, 1, 0) into blue gives red (0 + 0.4)
// / 2 = 0.2, green 1 and blue (1 + 0) / 2 = 0.5. Murky has no full channel, so those two rules
// leave blue as it was. Pure black and white are blended as whole colours.
TEST_F(ColorMixerTest, RulesMixANonWhiteSilicone) {
    const Color yellow{1, 1, 0, 1};
    const Color murky{0.5f, 0.2f, 0.3f, 1};
    const RuleCase cases[] = {
        {"ByColor blend 1 takes the cube", MixType::ByColor, 1.0f, kBlue, kRed, kRed},
        {"ByColor blend 0.5 halves", MixType::ByColor, 0.5f, kBlue, kRed, {0.5f, 0, 0.5f, 1}},
        {"ByColor sets alpha 1", MixType::ByColor, 0.5f, {0, 0, 1, 0.2f}, kRed, {0.5f, 0, 0.5f, 1}},
        {"ByChanel red into blue", MixType::ByChanel, 1.0f, kBlue, kRed, {1, 0, 1, 1}},
        {"ByChanel pulls toward 1 by the blend", MixType::ByChanel, 0.5f, kBlue, yellow, {0.5f, 0.5f, 1, 1}},
        {"ByChanel without a full channel leaves it", MixType::ByChanel, 1.0f, kBlue, murky, kBlue},
        {"ByChanel keeps alpha", MixType::ByChanel, 1.0f, {0, 0, 1, 0.4f}, kRed, {1, 0, 1, 0.4f}},
        {"ByChanel blends toward black", MixType::ByChanel, 0.5f, kBlue, {0, 0, 0, 1}, {0, 0, 0.5f, 1}},
        {"ByChanel blends toward white", MixType::ByChanel, 0.5f, kBlue, kWhite, {0.5f, 0.5f, 1, 1}},
        {"ByColorAndMainChanel red into blue",
         MixType::ByColorAndMainChanel,
         1.0f,
         kBlue,
         kRed,
         {1, 0, 0.5f, 1}},
        {"ByColorAndMainChanel yellow: red is main",
         MixType::ByColorAndMainChanel,
         1.0f,
         kBlue,
         yellow,
         {1, 0.5f, 0.5f, 1}},
        {"ByColorAndMainChanel green is main",
         MixType::ByColorAndMainChanel,
         1.0f,
         kBlue,
         {0.4f, 1, 0, 1},
         {0.2f, 1, 0.5f, 1}},
        {"ByColorAndMainChanel without a full channel", MixType::ByColorAndMainChanel, 1.0f, kBlue, murky,
         kBlue},
        {"ByColorAndMainChanel toward white",
         MixType::ByColorAndMainChanel,
         0.5f,
         kBlue,
         kWhite,
         {0.5f, 0.5f, 1, 1}},
        {"ByFerrenAlgorithm red into blue",
         MixType::ByFerrenAlgorithm,
         1.0f,
         kBlue,
         kRed,
         {0.49951f, 0, 0.49951f, 1}},
        {"ByFerrenAlgorithm same colour", MixType::ByFerrenAlgorithm, 1.0f, kBlue, kBlue, kBlue},
    };
    for (const RuleCase& c : cases) {
        UseRule(c.type, c.blend);
        // Takes the history back to its white base, so the colours of earlier rows cannot enter a
        // rule that records them. The row's own current colour is passed to AddColor and is not
        // white, which keeps the first-cube case out.
        mixer->Setup(kWhite);
        ExpectColorNear(mixer->AddColor(c.current, c.added), c.want, c.name);
        // The mixer has to store the same colour that it returns, since later steps read it from
        // there.
        ExpectColorNear(mixer->CurrentColor(), c.want, c.name);
    }
}

TEST_F(ColorMixerTest, MixColors6IsTheRootMeanRuleToo) {
    ExpectColorNear(ColorMixer::MixColors6(kBlue, kRed), {0.49951f, 0, 0.49951f, 1}, "6");
    ExpectColorNear(ColorMixer::MixColors6(kRed, kGreen), ColorMixer::MixColors5(kRed, kGreen), "5 = 6");
}

// This rule averages the recorded cubes together with the white base that Setup puts in the
// history, so the result depends on all cubes so far and not just on the last two colours.
TEST_F(ColorMixerTest, FullAvgAveragesTheSharedHistoryWithTheWhiteBase) {
    UseRule(MixType::FullAvg);
    mixer->Setup(kWhite);
    const Color first = mixer->AddColor(kWhite, kRed);
    EXPECT_TRUE(first == kRed);
    // The score came from the rule's result (1, 0.24812, 0.24812), not from the returned red.
    EXPECT_NEAR(mixer->ResultPercent(), ColorMixer::CheckColor({1, 0.24812f, 0.24812f, 1}, kWhite), kTol);
    // Against white a channel's error is its distance from 1, so the score is the mean channel: (1
    // + 0.24812 + 0.24812) / 3 = 0.49875. The returned red would have scored 0.33333.
    EXPECT_NEAR(mixer->ResultPercent(), 0.49875f, kTol);

    const Color second = mixer->AddColor(first, kBlue);
    // Red and blue come out equal because each is full in the white base and in one cube. Green is
    // full in the base alone, so it ends lower.
    ExpectColorNear(second, {0.57082f, 0.14163f, 0.57082f, 1}, "second");
    const eng::json history = Get("_colors");
    // The history holds the base and the cubes as they were added, not the mixed results; a
    // recorded mix would be counted again in the next average.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0], (eng::json{{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}));
    EXPECT_EQ(history[1], (eng::json{{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}}));
    EXPECT_EQ(history[2], (eng::json{{"r", 0.0}, {"g", 0.0}, {"b", 1.0}, {"a", 1.0}}));
}

TEST_F(ColorMixerTest, FullAvgOfOnlyTheWhiteBaseIsWhite) {
    UseRule(MixType::FullAvg);
    mixer->Setup(kWhite);
    // The two arguments do not enter the average: with only the base recorded, red and blue still
    // give white.
    EXPECT_TRUE(mixer->MixColors4(kRed, kBlue) == kWhite);
}

// Setup leaves one entry, the white base. Two cubes bring it to 3 under the rules that record and
// leave it at 1 under the others.
TEST_F(ColorMixerTest, OnlyFullAvgAndFerrenRecordTheHistory) {
    const std::pair<MixType, size_t> cases[] = {{MixType::ByColor, 1},
                                                {MixType::ByChanel, 1},
                                                {MixType::ByColorAndMainChanel, 1},
                                                {MixType::FullAvg, 3},
                                                {MixType::ByFerrenAlgorithm, 3}};
    for (auto [type, size] : cases) {
        UseRule(type);
        mixer->Setup(kWhite);
        mixer->AddColor(kWhite, kRed);
        mixer->AddColor(kRed, kBlue);
        EXPECT_EQ(Get("_colors").size(), size) << static_cast<int>(type);
    }
}

struct ScoreCase {
    const char* name;
    Color current;
    Color target;
    float want;
};

TEST_F(ColorMixerTest, ScoreIsOneMinusTheMeanChannelError) {
    const ScoreCase cases[] = {
        {"grey against white", {0.5f, 0.5f, 0.5f, 1}, kWhite, 0.5f},
        {"red against white", kRed, kWhite, 0.33333f},
        {"identical", {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}, 1.0f},
        {"alpha is ignored", {1, 1, 1, 0}, kWhite, 1.0f},
        {"excess is relative", {0.75f, 0.75f, 0.75f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0.5f},
        {"excess is capped at 1", {1, 0.5f, 0.5f, 1}, {0.25f, 0.5f, 0.5f, 1}, 0.66667f},
        {"a zero target channel above 0 errs 1", {1, 0.5f, 0, 1}, kRed, 0.66667f},
        {"a zero target channel at 0 errs 0", kRed, kRed, 1.0f},
        {"black against black", {0, 0, 0, 1}, {0, 0, 0, 1}, 1.0f},
    };
    for (const ScoreCase& c : cases) {
        const float got = ColorMixer::CheckColor(c.current, c.target);
        // A target channel of 0 would make the relative error 0 / 0 for black against black, so
        // NaN is checked by name before the value.
        EXPECT_FALSE(std::isnan(got)) << c.name;
        EXPECT_NEAR(got, c.want, kTol) << c.name;
    }
}

// The same error for single channels: 0.6 against 0.5 gives 0.1 / 0.5 = 0.2. A zero target cannot
// be divided by, so any amount above it errs 1 and an exact 0 errs 0.
TEST_F(ColorMixerTest, CalculateErrorTable) {
    const struct {
        float current, target, want;
    } cases[] = {{0, 1, 1},          {0.25f, 1, 0.75f}, {1, 1, 0}, {1, 0.5f, 1},
                 {0.6f, 0.5f, 0.2f}, {0.3f, 0, 1},      {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(ColorMixer::CalculateError(c.current, c.target), c.want, kTol)
            << c.current << " vs " << c.target;
}

// The flag asks for a score of at least about 1 minus the tolerance: with 0.15 the limit is 0.85,
// so 0.9 passes and 0.8 fails. ByColor at blend 1 returns the added grey, which makes the score
// against white equal to the grey level.
TEST_F(ColorMixerTest, PassFlagFollowsTheTolerance) {
    UseRule(MixType::ByColor);
    mixer->Setup(kWhite);
    EXPECT_FLOAT_EQ(Get("_errorPercent").get<float>(), 0.15f);
    const Color grey{0.5f, 0.5f, 0.5f, 1};

    mixer->AddColor(grey, {0.9f, 0.9f, 0.9f, 1});
    EXPECT_NEAR(mixer->ResultPercent(), 0.9f, kTol);
    EXPECT_TRUE(mixer->IsCorrectColor());

    mixer->AddColor(grey, {0.8f, 0.8f, 0.8f, 1});
    EXPECT_NEAR(mixer->ResultPercent(), 0.8f, kTol);
    EXPECT_FALSE(mixer->IsCorrectColor());

    // Moves the limit down to 0.75. The same mix is then repeated, because the flag is worked out
    // when a colour is added.
    mixer->SetErrorPercent(0.25f);
    mixer->AddColor(grey, {0.8f, 0.8f, 0.8f, 1});
    EXPECT_TRUE(mixer->IsCorrectColor());
}

// A second Setup starts a new toy: new target, white current colour, cleared flag, history back to
// the base and the tolerance read again from the director. The last score is the one value that
// stays.
TEST_F(ColorMixerTest, SetupTakesTheToleranceFromTheDirectorAndKeepsTheScore) {
    UseRule(MixType::ByColor);
    mixer->Setup(kWhite);
    mixer->AddColor(kBlue, kRed);
    const float score = mixer->ResultPercent();

    SiliconeDirector::SetColorErrorRate(0.001f);
    mixer->Setup(kRed);
    EXPECT_FLOAT_EQ(Get("_errorPercent").get<float>(), 0.001f);
    EXPECT_TRUE(mixer->TargetColor() == kRed);
    EXPECT_TRUE(mixer->CurrentColor() == kWhite);
    EXPECT_FALSE(mixer->IsCorrectColor());
    EXPECT_EQ(mixer->ResultPercent(), score);
    EXPECT_EQ(Get("_colors").size(), 1u);
}

// Unlike Setup, this reset restarts only the mixing. The tolerance of 0.7 differs from the
// director's 0.15, so reading the director's rate again would show up below.
TEST_F(ColorMixerTest, ResetCurrentColorKeepsTargetToleranceAndScore) {
    UseRule(MixType::FullAvg);
    mixer->Setup(kRed);
    mixer->SetErrorPercent(0.7f);
    mixer->AddColor(kWhite, kRed);
    mixer->AddColor(kRed, kRed);
    ASSERT_EQ(Get("_colors").size(), 3u);
    // The flag has to be true here, or finding it false after the reset would prove nothing.
    ASSERT_TRUE(mixer->IsCorrectColor());
    const float score = mixer->ResultPercent();

    mixer->ResetCurrentColor();
    EXPECT_TRUE(mixer->CurrentColor() == kWhite);
    EXPECT_FALSE(mixer->IsCorrectColor());
    EXPECT_EQ(Get("_colors").size(), 1u);
    EXPECT_TRUE(mixer->TargetColor() == kRed);
    EXPECT_FLOAT_EQ(Get("_errorPercent").get<float>(), 0.7f);
    EXPECT_EQ(mixer->ResultPercent(), score);
}

struct MatchCase {
    const char* name;
    Color color;
    float want;
};

// The rate falls with the hue distance along the shorter arc, in turns. Orange is 1/12 from red:
// 100 * (1 - 1/12) = 91.6667. Magenta at 5/6 is 1/6 away the other way round: 83.3333. A
// difference in saturation alone (pink, white) or value alone (dark red) costs nothing; when both
// differ, as in the last row, a little is taken off.
TEST_F(ColorMixerTest, MatchRateAgainstRed) {
    const MatchCase cases[] = {
        {"orange", {1, 0.5f, 0, 1}, 91.6667f},
        {"green", kGreen, 66.6667f},
        {"blue", kBlue, 66.6667f},
        {"cyan", {0, 1, 1, 1}, 50.0f},
        {"magenta takes the shorter arc", {1, 0, 1, 1}, 83.3333f},
        {"white", kWhite, 100.0f},
        {"dark red", {0.5f, 0, 0, 1}, 100.0f},
        {"pink", {1, 0.5f, 0.5f, 1}, 100.0f},
        {"saturation and value both differ", {0.5f, 0.25f, 0.25f, 1}, 99.5f},
    };
    for (const MatchCase& c : cases) {
        // Neither the isNew flag nor the order of the two colours may change the rate in these
        // cases.
        for (const bool isNew : {false, true}) {
            EXPECT_NEAR(ColorMixer::CheckColor(kRed, c.color, isNew), c.want, 1e-4f) << c.name;
            EXPECT_NEAR(ColorMixer::CheckColor(c.color, kRed, isNew), c.want, 1e-4f)
                << c.name << " (swapped)";
        }
    }
}

// Hue is a fraction of a full turn. For (0.2, 0.4, 0.8) blue is largest and the spread is 0.6, so
// hue is (4 - 0.2 / 0.6) / 6 = 0.6111 and saturation is 0.6 / 0.8 = 0.75. Greys have no spread and
// black has no value to divide by; there hue and saturation are 0.
TEST_F(ColorMixerTest, HexconeHsv) {
    const struct {
        Color c;
        float h, s, v;
    } cases[] = {
        {kRed, 0, 1, 1},
        {{1, 0.5f, 0, 1}, 1.0f / 12, 1, 1},
        {{0, 1, 1, 1}, 0.5f, 1, 1},
        {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
        {{0.5f, 0.25f, 0.25f, 1}, 0, 0.5f, 0.5f},
        {{0.3f, 0.3f, 0.3f, 1}, 0, 0, 0.3f},
        {{0, 0, 0, 1}, 0, 0, 0},
        {{0.2f, 0.4f, 0.8f, 1}, (4.0f + (0.2f - 0.4f) / 0.6f) / 6, 0.75f, 0.8f},
    };
    for (const auto& c : cases) {
        // No expected value is negative, so an output that is left unwritten fails.
        float h = -1, s = -1, v = -1;
        ColorMixer::RGBToHSV(c.c, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

// The weights lie end to end along the drawn number: weight 1 covers 0 and weight 3 covers 1 to 3.
// An entry of weight 0 covers nothing and is passed over even for a draw of 0. An empty table or a
// total weight of 0 gives white.
TEST_F(ColorMixerTest, WeightedPickByDrawnNumber) {
    const Color first{0.1f, 0.2f, 0.3f, 1}, second{0.7f, 0.8f, 0.9f, 1};
    const std::vector<ColorAndChance> table = {{first, 1}, {second, 3}};
    EXPECT_TRUE(ColorMixer::PickByChance(table, 0) == first);
    for (int r : {1, 2, 3}) EXPECT_TRUE(ColorMixer::PickByChance(table, r) == second) << r;
    EXPECT_TRUE(ColorMixer::PickByChance({}, 0) == kWhite);
    EXPECT_TRUE(ColorMixer::PickByChance({{first, 0}, {second, 0}}, 0) == kWhite);
    EXPECT_TRUE(ColorMixer::PickByChance({{first, 0}, {second, 2}}, 0) == second);
}

// A second generator with the same seed predicts each pick. One extra draw, or a range other than
// the weight total 1 + 3 = 4, would put the two out of step.
TEST_F(ColorMixerTest, GetRandomColorDrawsOnceFromTheEngineGenerator) {
    const Color first{0.1f, 0.2f, 0.3f, 1}, second{0.7f, 0.8f, 0.9f, 1};
    mixer->colorAndChances = {{first, 1}, {second, 3}};
    engine.random.Seed(1234);
    eng::Random reference(1234);
    int firstCount = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const Color got = mixer->GetRandomColor();
        const Color want = reference.Range(0, 4) == 0 ? first : second;
        ASSERT_TRUE(got == want) << "draw " << i;
        firstCount += got == first ? 1 : 0;
    }
    // A weight of 1 in 4 should give about 1000 of the 4000 draws; 200 either way is allowed.
    EXPECT_NEAR(firstCount, draws / 4, draws / 20);

    mixer->colorAndChances.clear();
    EXPECT_TRUE(mixer->GetRandomColor() == kWhite);
    mixer->colorAndChances = {{first, 0}};
    EXPECT_TRUE(mixer->GetRandomColor() == kWhite);
}

// Four calls, two lines: nothing before _debugLogging is set, "Result: 0.5" once it is, nothing
// again under _isTest, and then the direct DebugResult call, which prints -0.25 without its sign.
TEST_F(ColorMixerTest, DebugLoggingWritesTheScoreUnlessTesting) {
    std::vector<std::string> lines;
    int key = 0;
    eng::Log::messageReceived().Add(
        &key, [&](const std::string& m, const std::string&, eng::LogType) { lines.push_back(m); });
    UseRule(MixType::ByColor);
    mixer->Setup(kWhite);
    mixer->AddColor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(lines.empty());

    Set("_debugLogging", true);
    mixer->AddColor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1});
    Set("_isTest", true);
    mixer->AddColor({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1});
    ColorMixer::DebugResult(-0.25f);
    // The listener holds references to locals of this test, so it is removed before they go out of
    // scope.
    eng::Log::messageReceived().Remove(&key);
    EXPECT_EQ(lines, (std::vector<std::string>{"Result: 0.5", "Result: 0.25"}));
}

// It is Setup that registers a mixer, not its creation, and a registered mixer is not replaced by
// a later one.
TEST_F(ColorMixerTest, SetupRegistersTheFirstMixerAndANewOneAfterItIsDestroyed) {
    mixer->Setup(kWhite);
    EXPECT_EQ(ColorMixer::Instance(), mixer);

    auto* second = eng::GameObject::Create("Mixer2")->AddComponent<ColorMixer>();
    second->Setup(kWhite);
    EXPECT_EQ(ColorMixer::Instance(), mixer);

    eng::Destroy(&mixer->gameObject());
    // The destruction is carried out during a frame, so the instance is checked only after one has
    // run.
    engine.Frame(1.0f / 120);
    EXPECT_EQ(ColorMixer::Instance(), nullptr);
    // The surviving mixer does not take over by itself; it has to go through Setup once more.
    second->Setup(kWhite);
    EXPECT_EQ(ColorMixer::Instance(), second);
}

}  // namespace
