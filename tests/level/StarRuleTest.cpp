// The star rule on its own, and its shipped thresholds against every stage of the catalogue mixed by the
// level scene's real colour mixer: the exact recipe earns 3 stars, any mix one cube off earns fewer, and
// a level played with decoys only earns at most 1.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/SiliconeDirector.h"
#include "data/LevelData.h"
#include "data/LevelMeta.h"
#include "level/StarRule.h"
#include "level/StarSettings.h"
#include "mixing/ColorMixer.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {
namespace {

struct LogLines {
    LogLines() {
        eng::Log::SetEnabled(true);
        eng::Log::messageReceived().Add(this, [this](const std::string& m, const std::string&, eng::LogType) {
            lines.push_back(m);
        });
    }
    ~LogLines() { eng::Log::messageReceived().Remove(this); }
    std::vector<std::string> lines;
};

StarSettings Thresholds(float three, float two, float one) {
    StarSettings s;
    s._threeStarsAccuracy = three;
    s._twoStarsAccuracy = two;
    s._oneStarAccuracy = one;
    return s;
}

TEST(StarRule, TopNeedsEveryStageAndTheLowerCountsGoByTheMean) {
    const StarSettings settings = Thresholds(0.99f, 0.9f, 0.6f);
    const StarRule rule(&settings);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> accuracies;
        int32_t stars;
    };
    const Case cases[] = {
        {{1.0f}, 3},
        {{0.99f, 0.99f, 0.99f}, 3},        // each threshold is reached at equality
        {{1.0f, 1.0f, 0.98f}, 2},          // a mean of 0.993 does not hide the stage below the top
        {{1.0f, 0.8f}, 2},                 // mean 0.9
        {{0.95f, 0.84f}, 1},               // mean 0.895
        {{0.6f}, 1},
        {{0.59f, 0.6f}, 0},
        {{0.2f, 1.0f, 1.0f}, 1},
        {{}, 0},                           // no stages: nothing was mixed
        {{nan, 1.0f, 1.0f}, 1},            // a score that is not a number counts as 0
        {{nan}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.accuracies));
        EXPECT_EQ(rule.CalculateStars(c.accuracies), c.stars);
    }

    // The accuracies saved in a level's record.
    std::vector<Stage> two;
    for (int i = 1; i <= 2; ++i)
        two.emplace_back(static_cast<StageID>(i), eng::Color::white(), std::vector<ColorSettings>{},
                         std::vector<DamageSettings>{DamageSettings(DamageID::Damage_1)});
    LevelData data(LevelMeta("L", "L", std::move(two)));
    data.SetColorCorrection(StageID::Stage_1, 1.0f);
    data.SetColorCorrection(StageID::Stage_2, 0.85f);
    EXPECT_EQ(rule.CalculateStars(data), 2);
    data.SetColorCorrection(StageID::Stage_2, 0.995f);
    EXPECT_EQ(rule.CalculateStars(data), 3);
}

TEST(StarRule, ThresholdsThatDoNotRiseFallBackToTheDefaultsWithAWarning) {
    const StarSettings defaults;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const StarSettings bad[] = {Thresholds(0.9f, 0.95f, 0.7f), Thresholds(0.99f, 0.5f, 0.7f),
                                Thresholds(1.5f, 0.9f, 0.7f), Thresholds(0.99f, 0.9f, -0.1f),
                                Thresholds(nan, 0.9f, 0.7f)};
    for (const StarSettings& s : bad) {
        SCOPED_TRACE(fmt::format("{} {} {}", s._threeStarsAccuracy, s._twoStarsAccuracy, s._oneStarAccuracy));
        LogLines log;
        const StarRule rule(&s);
        EXPECT_EQ(rule.Settings().ThreeStarsAccuracy(), defaults.ThreeStarsAccuracy());
        EXPECT_EQ(rule.Settings().TwoStarsAccuracy(), defaults.TwoStarsAccuracy());
        EXPECT_EQ(rule.Settings().OneStarAccuracy(), defaults.OneStarAccuracy());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("StarSettings"), std::string::npos);
    }
    LogLines log;
    const StarRule none(nullptr);
    EXPECT_EQ(none.Settings().TwoStarsAccuracy(), defaults.TwoStarsAccuracy());
    EXPECT_TRUE(log.lines.empty());
}

// ---- the shipped thresholds over the catalogue ----------------------------------------------------

std::vector<eng::Asset<LevelMeta>> ListedLevels() {
    eng::json starter;
    std::string error;
    EXPECT_TRUE(eng::AssetDatabase::ReadJson("scenes/Starter.json", starter, error)) << error;
    std::vector<eng::Asset<LevelMeta>> levels;
    // The director's children: objects with components, and template instances without.
    for (const auto& child : starter["objects"][0]["children"])
        for (const auto& component : child.value("components", eng::json::array()))
            if (component.value("type", "") == "GameInfo")
                for (const auto& path : component["fields"]["_levelMetas"]) {
                    auto level = eng::Asset<LevelMeta>::Load(path.get<std::string>(), error);
                    EXPECT_TRUE(level) << error;
                    if (level) levels.push_back(level);
                }
    return levels;
}

void SetField(ColorMixer* mixer, const char* field, const eng::json& value) {
    const eng::TypeInfo& type = ColorMixer::StaticType();
    eng::CodecContext ctx;
    ASSERT_TRUE(type.FindField(field)->set(type.downcast(mixer), value, ctx)) << field;
}

// The mixer's score after the cubes go one by one into fresh white silicone.
float Score(ColorMixer& mixer, const Stage& stage, const std::vector<eng::Color>& cubes) {
    mixer.Setup(stage.TargetColor());
    eng::Color silicone = eng::Color::white();
    for (const eng::Color& c : cubes) silicone = mixer.AddColor(silicone, c);
    return mixer.ResultPercent();
}

// Every multiset of 1 to most cubes drawn from the colours, each handed to visit.
template <class F>
void ForEachMix(const std::vector<eng::Color>& colours, size_t most, std::vector<eng::Color>& mix, size_t from,
                F&& visit) {
    if (!mix.empty()) visit(mix);
    if (mix.size() == most) return;
    for (size_t i = from; i < colours.size(); ++i) {
        mix.push_back(colours[i]);
        ForEachMix(colours, most, mix, i, visit);
        mix.pop_back();
    }
}

struct StageScores {
    float exact = 0;
    // One extra cube of each colour on offer, one good cube swapped for a decoy, one good cube left out.
    std::vector<float> oneOff;
    float bestDecoysOnly = 0;
};

StageScores ScoreStage(ColorMixer& mixer, const Stage& stage) {
    StageScores out;
    std::vector<eng::Color> recipe, offered, good, decoys;
    for (const ColorSettings& c : stage.GetColorSettings()) {
        offered.push_back(c.Color());
        (c.IsGoodColor() ? good : decoys).push_back(c.Color());
        if (c.IsGoodColor())
            for (int i = 0; i < c.Amount(); ++i) recipe.push_back(c.Color());
    }
    out.exact = Score(mixer, stage, recipe);
    for (const eng::Color& extra : offered) {
        std::vector<eng::Color> mix = recipe;
        mix.push_back(extra);
        out.oneOff.push_back(Score(mixer, stage, mix));
    }
    for (const eng::Color& out_ : good)
        for (const eng::Color& decoy : decoys) {
            std::vector<eng::Color> mix = recipe;
            *std::find(mix.begin(), mix.end(), out_) = decoy;
            out.oneOff.push_back(Score(mixer, stage, mix));
        }
    for (const eng::Color& left : good) {
        std::vector<eng::Color> mix = recipe;
        mix.erase(std::find(mix.begin(), mix.end(), left));
        out.oneOff.push_back(Score(mixer, stage, mix));
    }
    std::vector<eng::Color> mix;
    ForEachMix(decoys, recipe.size(), mix, 0, [&](const std::vector<eng::Color>& m) {
        out.bestDecoysOnly = std::max(out.bestDecoysOnly, Score(mixer, stage, m));
    });
    return out;
}

TEST(StarRule, TheShippedThresholdsRewardTheRecipeOnEveryLevelOfTheCatalogue) {
    eng::AssetDatabase::Clear();
    eng::AssetDatabase::SetRoot(SILICONE_SOURCE_DIR "/assets");
    std::string error;
    const auto settings = eng::Asset<StarSettings>::Load("settings/StarSettings.json", error);
    ASSERT_TRUE(settings) << error;
    LogLines log;
    const StarRule rule(settings.get());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    const auto levels = ListedLevels();
    ASSERT_EQ(levels.size(), 12u);

    // The level scene's mixer: the weighted average of the white base and every cube so far.
    eng::Engine engine;
    SiliconeDirector::SetColorErrorRate(0.001f);
    ColorMixer* mixer = eng::GameObject::Create("Mixer")->AddComponent<ColorMixer>();
    SetField(mixer, "_mixType", static_cast<int>(MixType::FullAvg));
    SetField(mixer, "_whitePower", 0.33f);
    SetField(mixer, "_isTest", true);

    std::string table = fmt::format("{:<10} {:>8} {:>8} {:>8}\n", "level", "exact", "one-off", "decoys");
    for (const auto& level : levels) {
        SCOPED_TRACE(level->FileName());
        std::vector<StageScores> stages;
        for (const Stage& stage : level->Stages()) stages.push_back(ScoreStage(*mixer, stage));

        std::vector<float> exact, decoysOnly;
        float worstExact = 1, bestOneOff = 0, bestDecoys = 0;
        for (const StageScores& s : stages) {
            exact.push_back(s.exact);
            decoysOnly.push_back(s.bestDecoysOnly);
            worstExact = std::min(worstExact, s.exact);
            bestDecoys = std::max(bestDecoys, s.bestDecoysOnly);
            // The second threshold lies above every decoys-only mix of the stage.
            EXPECT_LT(s.bestDecoysOnly, rule.Settings().TwoStarsAccuracy());
        }
        EXPECT_EQ(rule.CalculateStars(exact), 3);
        // Any one stage one cube off, the others exact.
        for (size_t i = 0; i < stages.size(); ++i)
            for (float off : stages[i].oneOff) {
                std::vector<float> accuracies = exact;
                accuracies[i] = off;
                EXPECT_LT(rule.CalculateStars(accuracies), 3) << "stage " << i + 1 << " scored " << off;
                bestOneOff = std::max(bestOneOff, off);
            }
        EXPECT_LE(rule.CalculateStars(decoysOnly), 1);
        table += fmt::format("{:<10} {:>8.5f} {:>8.5f} {:>8.5f}\n", level->FileName(), worstExact, bestOneOff,
                             bestDecoys);
    }
    std::fputs(table.c_str(), stdout);
    eng::AssetDatabase::Clear();
}

}  // namespace
}  // namespace silicone
