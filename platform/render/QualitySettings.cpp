/*
 * Keeps one table of quality levels for the whole program and works out the render pipeline
 * settings from it. Settings start from the current level, then RenderQuality's level replaces
 * some of them, and the render scale override wins last.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets.h"
#include "platform/codecs.h"
#include "platform/render/RenderQuality.h"

namespace eng {
namespace {

struct LevelTable {
    QualitySettingsAsset asset;
    float renderScaleOverride = 0.0f;
    LevelTable() { Reset(); }
    // Leaves renderScaleOverride alone, so an override outlives a new configuration. Index 1
    // selects "Game".
    void Reset() {
        asset.levels = {{"Menu", {}}, {"Game", {}}};
        asset.current = 1;
    }
};

LevelTable& Levels() {
    static LevelTable s;
    return s;
}

}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : Levels().asset.levels) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return Levels().asset.current;
}

// An index outside the table is ignored and the current level stays.
void QualitySettings::SetQualityLevel(int index, bool) {
    if (index >= 0 && index < int(Levels().asset.levels.size())) Levels().asset.current = index;
}

RenderPipelineAsset QualitySettings::renderPipeline() {
    const auto& a = Levels().asset;
    RenderPipelineAsset p = a.levels.empty()
                                ? RenderPipelineAsset{}
                                : a.levels[std::clamp(a.current, 0, int(a.levels.size()) - 1)].renderPipeline;
    if (const RenderQualityLevel* q = RenderQuality::level()) {
        p.msaaSampleCount = q->msaaSampleCount;
        p.renderScale = q->renderScale;
        p.fxaa = q->fxaa;
        p.simpleLighting = q->simpleLighting;
    }
    const int s = p.msaaSampleCount;
    // Rounds down to 1, 2, 4 or 8 samples: 6 becomes 4, and 0 becomes 1.
    p.msaaSampleCount = s >= 8 ? 8 : s >= 4 ? 4 : s >= 2 ? 2 : 1;
    if (Levels().renderScaleOverride > 0.0f) p.renderScale = Levels().renderScaleOverride;
    // Comes after the override so that it is limited too: an override of 3.0 gives 2.0.
    p.renderScale = std::clamp(p.renderScale, 0.1f, 2.0f);
    return p;
}

// Zero or a negative scale removes the override.
void QualitySettings::SetRenderScaleOverride(float scale) {
    Levels().renderScaleOverride = scale > 0.0f ? scale : 0.0f;
}

bool QualitySettings::LoadShipped(std::string& error) {
    constexpr const char* kPath = "settings/QualitySettings.json";
    const std::filesystem::path file = AssetDatabase::Resolve(kPath);
    std::error_code ec;
    // A missing file counts as success. The error_code form keeps exists from throwing when the
    // file cannot be queried.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        Configure({});
        return true;
    }
    auto asset = AssetDatabase::Load<QualitySettingsAsset>(kPath, error);
    // On a failed load the table keeps its previous levels.
    if (!asset) return false;
    Configure(*asset);
    return true;
}

void QualitySettings::Configure(const QualitySettingsAsset& asset) {
    if (asset.levels.empty()) {
        Levels().Reset();
        return;
    }
    Levels().asset = asset;
    // Keeps the index inside the table: with two levels, 5 becomes 1.
    Levels().asset.current = std::clamp(asset.current, 0, int(asset.levels.size()) - 1);
}

}  // namespace eng
