// Gives the image on its object a sprite from the atlas catalogue's current list (HD or SD, chosen
// for the screen on first use), so that designer data names a sprite, not a quality.
#pragma once

#include <string>

#include "app/AtlasesMeta.h"
#include "platform/assets.h"
#include "platform/scene.h"

namespace silicone {

class AtlasSprite final : public eng::Component {
    ENG_COMPONENT(AtlasSprite, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_atlases", &AtlasSprite::_atlases);
        t.Field("_tag", &AtlasSprite::_tag);
        t.Field("_spriteName", &AtlasSprite::_spriteName);
    }

    // Chooses the catalogue's list for the current screen and render scale unless one is chosen.
    static void EnsureChosen(const AtlasesMeta& atlases);

    void Awake() override;

private:
    eng::Asset<AtlasesMeta> _atlases;
    std::string _tag = "UI";
    std::string _spriteName;
};

}  // namespace silicone
