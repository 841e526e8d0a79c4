// The catalogue of UI sprite atlases in two qualities; the game picks one list for the screen it has.
//
// Asset file (JSON): {"hdAtlases": ["atlases/UI_HD.json", ...], "sdAtlases": ["atlases/UI_SD.json", ...]}
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Assets.h"

namespace silicone {

class AtlasesMeta {
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("hdAtlases", &AtlasesMeta::hdAtlases);
        t.Field("sdAtlases", &AtlasesMeta::sdAtlases);
    }

    // The high-quality list pays off once the 9:16 picture is drawn wider than this many pixels.
    static constexpr float kHdMinPictureWidth = 720.0f;

    const std::vector<eng::Ref<eng::SpriteAtlas>>& HdAtlases() const { return hdAtlases; }
    const std::vector<eng::Ref<eng::SpriteAtlas>>& SdAtlases() const { return sdAtlases; }
    const std::vector<eng::Ref<eng::SpriteAtlas>>& CurrentAtlases() const { return currentAtlases; }

    // The designer lists are read only; the choice between them is run-time state, so it may be made
    // on the shared, loaded asset.
    void SetupAtlases(bool _isHd) const { currentAtlases = _isHd ? hdAtlases : sdAtlases; }
    // The first atlas of the current list with that tag; null when none carries it.
    eng::SpriteAtlas* GetAtlas(std::string_view _tag) const;

    // HD for a screen whose letterboxed picture, at that render scale, is wider than the threshold.
    static bool WantsHd(int screenWidth, int screenHeight, float renderScale);

    std::vector<eng::Ref<eng::SpriteAtlas>> hdAtlases;
    std::vector<eng::Ref<eng::SpriteAtlas>> sdAtlases;

private:
    mutable std::vector<eng::Ref<eng::SpriteAtlas>> currentAtlases;
};

}  // namespace silicone
