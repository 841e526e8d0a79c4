// Render quality that fits the machine: levels from designer data (samples per pixel, screen-space
// antialiasing, render scale, lighter lighting), one chosen at start-up for the renderer (a software
// rasteriser gets the level named for it) or by name, and a step down to the next cheaper level when
// frames keep missing their budget. With no level chosen, the quality levels' pipeline holds as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace eng {

struct RenderQualityLevel {
    std::string name;
    int msaaSampleCount = 1;
    float renderScale = 1.0f;
    bool fxaa = false;            // screen-space antialiasing after the world is drawn
    bool simpleLighting = false;  // lighting per vertex, no specular highlight

    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &RenderQualityLevel::name);
        t.Field("msaaSampleCount", &RenderQualityLevel::msaaSampleCount);
        t.Field("renderScale", &RenderQualityLevel::renderScale);
        t.Field("fxaa", &RenderQualityLevel::fxaa);
        t.Field("simpleLighting", &RenderQualityLevel::simpleLighting);
    }
};

// Levels from the most expensive to the cheapest; a step down moves one place on.
struct RenderQualityAsset {
    std::vector<RenderQualityLevel> levels;
    std::string hardwareLevel;                // for a GPU
    std::string softwareLevel;                // for a renderer whose name holds one of softwareRenderers
    std::vector<std::string> softwareRenderers;
    float frameBudgetMs = 16.7f;              // a period whose 95th-percentile frame exceeds it misses
    float periodSeconds = 2.0f;
    int missedPeriods = 2;                    // periods in a row that step the level down

    template <class B>
    static void Reflect(B& t) {
        t.Field("levels", &RenderQualityAsset::levels);
        t.Field("hardwareLevel", &RenderQualityAsset::hardwareLevel);
        t.Field("softwareLevel", &RenderQualityAsset::softwareLevel);
        t.Field("softwareRenderers", &RenderQualityAsset::softwareRenderers);
        t.Field("frameBudgetMs", &RenderQualityAsset::frameBudgetMs);
        t.Field("periodSeconds", &RenderQualityAsset::periodSeconds);
        t.Field("missedPeriods", &RenderQualityAsset::missedPeriods);
    }
};

class RenderQuality {
public:
    // Loads "settings/RenderQuality.json" (no file: no levels); false with a reason when malformed
    // or when a named level does not exist.
    static bool LoadShipped(std::string& error);
    static bool Configure(const RenderQualityAsset& asset, std::string& error);
    static const RenderQualityAsset& asset();

    static bool IsSoftwareRenderer(std::string_view renderer);
    // Picks the level for this renderer, or the level called `name` when one is given. False (with
    // the known names in `error`) for an unknown name; `why` tells how the level was chosen.
    static bool Choose(std::string_view renderer, std::string_view name, std::string& why, std::string& error);
    // The chosen level (null: none, the quality levels' pipeline holds); chosen by name or automatic.
    static const RenderQualityLevel* level();
    static bool automatic();
    // One level cheaper; false at the cheapest (or with none chosen).
    static bool StepDown();
    // Forgets the choice (tests).
    static void Clear();
    static std::vector<std::string> names();
};

}  // namespace eng
