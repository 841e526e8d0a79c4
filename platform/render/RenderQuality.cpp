/*
 * Holds the process-wide render quality: the levels from designer data and the index of the one in
 * force. LoadShipped hands the parsed file to Configure, which checks it and clears any earlier
 * choice. Choose then sets the index from a given name or from the renderer string, and StepDown
 * moves it on. Configure leaves no level in force, so Choose has to follow it before level()
 * returns one.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/assets.h"
#include "platform/codecs.h"

namespace eng {
namespace {

struct Choice {
    RenderQualityAsset asset;
    int current = -1;
    bool automatic = false;
};

Choice& Chosen() {
    static Choice s;
    return s;
}

// The first match wins when names repeat. A miss gives -1, which Choose can store as it is,
// because there it means no level.
int IndexOf(std::string_view name) {
    const auto& levels = Chosen().asset.levels;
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
    for (const auto& l : Chosen().asset.levels) out += (out.empty() ? "" : ", ") + l.name;
    return out.empty() ? "none" : out;
}

}  // namespace

bool RenderQuality::LoadShipped(std::string& error) {
    constexpr const char* kPath = "settings/RenderQuality.json";
    const std::filesystem::path file = AssetDatabase::Resolve(kPath);
    std::error_code ec;
    // With no file an empty asset is configured; it names no levels, so this succeeds.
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
    // Both names are checked against the new asset before the stored state is touched, so a
    // failure leaves the earlier levels and choice in place.
    for (const std::string* named : {&asset.hardwareLevel, &asset.softwareLevel}) {
        if (named->empty()) continue;
        const bool known = std::any_of(asset.levels.begin(), asset.levels.end(),
                                       [&](const RenderQualityLevel& l) { return l.name == *named; });
        if (!known) {
            error = "no quality level named \"" + *named + "\"";
            return false;
        }
    }
    Chosen() = Choice{};
    Chosen().asset = asset;
    return true;
}

const RenderQualityAsset& RenderQuality::asset() {
    return Chosen().asset;
}

// Substring test that ignores case. Empty entries are skipped because an empty string is found in
// any text and would match whatever the renderer is called.
bool RenderQuality::IsSoftwareRenderer(std::string_view renderer) {
    const std::string r = Lower(renderer);
    for (const std::string& s : Chosen().asset.softwareRenderers)
        if (!s.empty() && r.find(Lower(s)) != std::string::npos) return true;
    return false;
}

bool RenderQuality::Choose(std::string_view renderer, std::string_view name, std::string& why,
                           std::string& error) {
    Choice& s = Chosen();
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
    // When the lookup finds no level the index is -1 and automatic becomes false, yet the call
    // still succeeds.
    s.current = IndexOf(software ? s.asset.softwareLevel : s.asset.hardwareLevel);
    s.automatic = s.current >= 0;
    why = std::string(software ? "software renderer" : "renderer") + " \"" + std::string(renderer) + "\"";
    return true;
}

const RenderQualityLevel* RenderQuality::level() {
    const Choice& s = Chosen();
    return s.current >= 0 && s.current < int(s.asset.levels.size()) ? &s.asset.levels[size_t(s.current)]
                                                                      : nullptr;
}

bool RenderQuality::automatic() {
    return Chosen().automatic;
}

bool RenderQuality::StepDown() {
    Choice& s = Chosen();
    // With three levels, index 1 moves to 2; at 2 the next would be 3, so nothing changes and the
    // call returns false.
    if (s.current < 0 || s.current + 1 >= int(s.asset.levels.size())) return false;
    ++s.current;
    return true;
}

void RenderQuality::Clear() {
    Chosen().current = -1;
    Chosen().automatic = false;
}

std::vector<std::string> RenderQuality::names() {
    std::vector<std::string> out;
    for (const auto& l : Chosen().asset.levels) out.push_back(l.name);
    return out;
}

}  // namespace eng
