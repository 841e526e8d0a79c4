// The shaders of the silicone lump, its swirls and the product, under the property names the lump and
// swirl drive. Registered with the renderer at program start, so materials can name them.
#pragma once

namespace silicone {

class SiliconeShaders {
public:
    SiliconeShaders() = delete;

    // "Silicone/Lump": "_MainColor" settled colour, a sweep of "_BlurColor" patterned by "_BlurTexture"
    // that spreads round the lump from "_Angle" (0..1 of a turn) as "_ProgressBlur" goes 0 to 1.
    static constexpr const char* kLump = "Silicone/Lump";
    // "Silicone/Solid": a lit "_MainColor" (the lump's side wall, the product).
    static constexpr const char* kSolid = "Silicone/Solid";
    // "Silicone/Swirl": a band of "_Color" patterned by "_Texture", from "_Angle" over "_Progress" of a
    // turn, at opacity "_Alpha"; drawn after the lump (render queue set per swirl).
    static constexpr const char* kSwirl = "Silicone/Swirl";
    // "Silicone/SwirlWall": "_Color" at opacity "_Alpha" over the side wall.
    static constexpr const char* kSwirlWall = "Silicone/SwirlWall";

    // Registers the four (again, if already registered).
    static void Register();
};

}  // namespace silicone
