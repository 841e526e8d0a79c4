// Quality levels by name, each with a render-pipeline asset (multisample count, render scale).
#pragma once

#include <string>
#include <vector>

#include "platform/reflect.h"

namespace eng {

// How a quality level renders the world: samples per pixel (1, 2, 4 or 8) and the size of the
// world's render target relative to the screen (the screen UI is always drawn at full size).
struct RenderPipelineAsset {
    int msaaSampleCount = 1;
    float renderScale = 1.0f;
    // From the render quality chosen for the machine (RenderQuality), not from this asset.
    bool fxaa = false;
    bool simpleLighting = false;

    template <class B>
    static void Reflect(B& t) {
        t.Field("msaaSampleCount", &RenderPipelineAsset::msaaSampleCount);
        t.Field("renderScale", &RenderPipelineAsset::renderScale);
    }
};

struct QualityLevel {
    std::string name;
    RenderPipelineAsset renderPipeline;

    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &QualityLevel::name);
        t.Field("renderPipeline", &QualityLevel::renderPipeline);
    }
};

// The quality settings asset: {"levels": [{"name": "Menu", "renderPipeline": {...}}, ...], "current": 1}.
struct QualitySettingsAsset {
    std::vector<QualityLevel> levels;
    int current = 0;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levels", &QualitySettingsAsset::levels);
        t.Field("current", &QualitySettingsAsset::current);
    }
};

class QualitySettings {
public:
    // Without an asset there are two levels, "Menu" and "Game", both at 1 sample and scale 1, "Game" current.
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // An index outside the levels is ignored.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // The current level's pipeline (clamped: samples to 1, 2, 4 or 8; scale to 0.1..2); a render
    // quality chosen for the machine replaces its samples and scale.
    static RenderPipelineAsset renderPipeline();
    // Replaces the levels; an empty list gives back the defaults.
    static void Configure(const QualitySettingsAsset& asset);
    // The shipped levels from the asset file "settings/QualitySettings.json" (defaults when there is
    // none); false with a reason when the file is malformed.
    static bool LoadShipped(std::string& error);
    // A render scale that wins over every level's (--render-scale); 0 gives the levels' back.
    static void SetRenderScaleOverride(float scale);
};

}  // namespace eng
