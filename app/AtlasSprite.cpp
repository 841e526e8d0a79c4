/*
 * Resolves a tag and a sprite name to a sprite when the object awakes, and puts it on the image
 * beside it. The catalogue's list has to be chosen before GetAtlas is called, because the lookup
 * searches the current list alone.
 */
#include "app/AtlasSprite.h"

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace silicone {

ENG_REGISTER(AtlasSprite)

void AtlasSprite::EnsureChosen(const AtlasesMeta& atlases) {
    // The choice is stored in the shared catalogue, so the first caller decides for the later
    // ones; a filled list is kept even if the screen changes.
    if (!atlases.CurrentAtlases().empty()) return;
    atlases.SetupAtlases(AtlasesMeta::WantsHd(eng::Screen::width(), eng::Screen::height(),
                                              eng::QualitySettings::renderPipeline().renderScale));
}

void AtlasSprite::Awake() {
    const AtlasesMeta* atlases = _atlases.get();
    eng::Image* image = gameObject().GetComponent<eng::Image>();
    if (!atlases || !image) return;
    EnsureChosen(*atlases);
    const eng::SpriteAtlas* atlas = atlases->GetAtlas(_tag);
    eng::Sprite* sprite = atlas ? atlas->GetSprite(_spriteName) : nullptr;
    // A missing atlas and a missing sprite both end here, and the image keeps the sprite it had.
    if (!sprite) {
        eng::Log::Error("AtlasSprite " + name() + ": no sprite \"" + _spriteName +
                        "\" in an atlas tagged \"" + _tag + "\"");
        return;
    }
    image->sprite = sprite;
}

}  // namespace silicone
