/*
 * Finds atlases by tag in the chosen list and decides which list suits a screen.
 */
#include "app/AtlasesMeta.h"

#include <algorithm>

#include "app/CameraResolution.h"

namespace silicone {

eng::SpriteAtlas* AtlasesMeta::GetAtlas(std::string_view _tag) const {
    for (const auto& ref : currentAtlases)
        if (eng::SpriteAtlas* atlas = ref.get(); atlas && atlas->tag() == _tag) return atlas;
    return nullptr;
}

bool AtlasesMeta::WantsHd(int screenWidth, int screenHeight, float renderScale) {
    const eng::Rect r = CameraResolution::LetterboxRect(screenWidth, screenHeight);
    // At scale 1 a 1080x1920 screen gives 1080 pixels, so HD; 1920x1080 gives about 0.316 * 1920 =
    // 607.5, so SD.
    const float pictureWidth = r.width * float(std::max(0, screenWidth)) * std::max(0.0f, renderScale);
    return pictureWidth > kHdMinPictureWidth;
}

}  // namespace silicone
