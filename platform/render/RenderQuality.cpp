#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/assets.h"
#include "platform/codecs.h"

namespace eng {
namespace {

struct State {
    RenderQualityAsset asset;
    int current = -1;
    bool automatic = false;
};

State& S() {
    static State s;
    return s;
}

int IndexOf(std::string_view name) {
    const auto& levels = S().asset.levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return int(i);
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string NameList() {
    std::string out;
    for (const auto& l : S().asset.levels) out += (out.empty() ? "" : ", ") + l.name;
    return out.empty() ? "none" : out;
}

}  // namespace

bool RenderQuality::LoadShipped(std::string& error) {
    constexpr const char* kPath = "settings/RenderQuality.json";
    const std::filesystem::path file = AssetDatabase::Resolve(kPath);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return Configure({}, error);
    auto asset = AssetDatabase::Load<RenderQualityAsset>(kPath, error);
    if (!asset) return false;
    if (!Configure(*asset, error)) {
        error = std::string(kPath) + ": " + error;
        return false;
    }
    return true;
}

bool RenderQuality::Configure(const RenderQualityAsset& asset, std::string& error) {
    for (const std::string* named : {&asset.hardwareLevel, &asset.softwareLevel}) {
        if (named->empty()) continue;
        const bool known = std::any_of(asset.levels.begin(), asset.levels.end(),
                                       [&](const RenderQualityLevel& l) { return l.name == *named; });
        if (!known) {
            error = "no quality level named \"" + *named + "\"";
            return false;
        }
    }
    S() = State{};
    S().asset = asset;
    return true;
}

const RenderQualityAsset& RenderQuality::asset() {
    return S().asset;
}

bool RenderQuality::IsSoftwareRenderer(std::string_view renderer) {
    const std::string r = Lower(renderer);
    for (const std::string& s : S().asset.softwareRenderers)
        if (!s.empty() && r.find(Lower(s)) != std::string::npos) return true;
    return false;
}

bool RenderQuality::Choose(std::string_view renderer, std::string_view name, std::string& why,
                           std::string& error) {
    State& s = S();
    if (!name.empty()) {
        const int i = IndexOf(name);
        if (i < 0) {
            error = "no quality level named \"" + std::string(name) + "\" (known: " + NameList() + ")";
            return false;
        }
        s.current = i;
        s.automatic = false;
        why = "chosen by name";
        return true;
    }
    const bool software = IsSoftwareRenderer(renderer);
    s.current = IndexOf(software ? s.asset.softwareLevel : s.asset.hardwareLevel);
    s.automatic = s.current >= 0;
    why = std::string(software ? "software renderer" : "renderer") + " \"" + std::string(renderer) + "\"";
    return true;
}

const RenderQualityLevel* RenderQuality::level() {
    const State& s = S();
    return s.current >= 0 && s.current < int(s.asset.levels.size()) ? &s.asset.levels[size_t(s.current)]
                                                                      : nullptr;
}

bool RenderQuality::automatic() {
    return S().automatic;
}

bool RenderQuality::StepDown() {
    State& s = S();
    if (s.current < 0 || s.current + 1 >= int(s.asset.levels.size())) return false;
    ++s.current;
    return true;
}

void RenderQuality::Clear() {
    S().current = -1;
    S().automatic = false;
}

std::vector<std::string> RenderQuality::names() {
    std::vector<std::string> out;
    for (const auto& l : S().asset.levels) out.push_back(l.name);
    return out;
}

}  // namespace eng
