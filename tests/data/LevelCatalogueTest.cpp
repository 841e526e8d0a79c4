// The shipped level catalogue: every level the start-up scene lists loads, follows the designer rules of
// the level mode, and every target is exactly what the colour mixer makes of the stage's good cubes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

#include "app/SiliconeDirector.h"
#include "data/LevelMeta.h"
#include "mixing/ColorMixer.h"
#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/engine.h"

namespace silicone {
namespace {

// The rule the level scene mixes by: the weighted average of the white base and every cube so far.
constexpr MixType kLevelMixType = MixType::FullAvg;
constexpr float kLevelWhitePower = 0.33f;

std::vector<eng::Asset<LevelMeta>> ListedLevels() {
    eng::AssetDatabase::Clear();
    eng::AssetDatabase::SetRoot(SILICONE_SOURCE_DIR "/assets");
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

TEST(LevelCatalogue, TheListedLevelsFollowTheDesignRules) {
    const auto levels = ListedLevels();
    ASSERT_GE(levels.size(), 12u);
    std::set<std::string> names;
    size_t previousMost = 0;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->FileName());
        EXPECT_TRUE(names.insert(level->FileName()).second) << "listed twice";
        EXPECT_FALSE(level->LevelName().empty());
        ASSERT_GE(level->Stages().size(), 1u);
        ASSERT_LE(level->Stages().size(), 3u);
        size_t most = 0;
        for (const Stage& stage : level->Stages()) {
            size_t good = 0, decoys = 0;
            for (const ColorSettings& c : stage.GetColorSettings()) {
                (c.IsGoodColor() ? good : decoys)++;
                // A decoy is on offer but in no recipe: no cubes of it, so the HUD shows no tip for it.
                if (c.IsGoodColor()) {
                    EXPECT_GE(c.Amount(), 1);
                    EXPECT_LE(c.Amount(), 9);
                } else {
                    EXPECT_EQ(c.Amount(), 0);
                }
                // Each colour on offer is told apart from the others by the stage's lookups.
                EXPECT_EQ(stage.GetAmount(c.Color()), c.Amount());
            }
            EXPECT_GE(good, 2u);
            EXPECT_LE(good, 4u);
            EXPECT_GE(decoys, 1u);
            EXPECT_LE(decoys, 2u);
            EXPECT_GE(stage.GetDamageSettingsList().size(), 1u);
            EXPECT_LE(stage.GetDamageSettingsList().size(), 3u);
            most = std::max(most, good);
        }
        // Later levels never ask for fewer colours in their hardest stage.
        EXPECT_GE(most, previousMost);
        previousMost = most;
    }
    EXPECT_EQ(previousMost, 4u);
}

TEST(LevelCatalogue, EveryTargetIsWhatItsRecipeMixesTo) {
    const auto levels = ListedLevels();
    ASSERT_FALSE(levels.empty());
    eng::Engine engine;
    SiliconeDirector::SetColorErrorRate(0.001f);
    ColorMixer* mixer = eng::GameObject::Create("Mixer")->AddComponent<ColorMixer>();
    SetField(mixer, "_mixType", static_cast<int>(kLevelMixType));
    SetField(mixer, "_whitePower", kLevelWhitePower);
    SetField(mixer, "_isTest", true);
    for (const auto& level : levels) {
        for (const Stage& stage : level->Stages()) {
            SCOPED_TRACE(fmt::format("{} stage {}", level->FileName(), static_cast<int>(stage.GetStageID())));
            // The player's road: fresh white silicone, every good cube in its amount, in the listed order.
            mixer->Setup(stage.TargetColor());
            eng::Color silicone = eng::Color::white();
            for (const ColorSettings& c : stage.GetColorSettings())
                if (c.IsGoodColor())
                    for (int i = 0; i < c.Amount(); ++i) silicone = mixer->AddColor(silicone, c.Color());
            const eng::Color target = stage.TargetColor();
            EXPECT_TRUE(silicone == target)
                << fmt::format("mixed ({}, {}, {}, {}), target ({}, {}, {}, {})", silicone.r, silicone.g,
                               silicone.b, silicone.a, target.r, target.g, target.b, target.a);
            EXPECT_NEAR(mixer->ResultPercent(), 1.0f, 1e-5f);
            EXPECT_TRUE(mixer->IsCorrectColor());

            // A decoy dropped in as well spoils the mix.
            for (const ColorSettings& c : stage.GetColorSettings())
                if (!c.IsGoodColor()) {
                    mixer->AddColor(silicone, c.Color());
                    EXPECT_LT(mixer->ResultPercent(), 0.999f);
                    EXPECT_FALSE(mixer->IsCorrectColor());
                    break;
                }
        }
    }
    eng::AssetDatabase::Clear();
}

}  // namespace
}  // namespace silicone
