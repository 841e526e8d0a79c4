// The shaders of the restoring phase's toys. Registered with the renderer at program start, so
// materials can name them.
#pragma once

namespace silicone {

class ToyShaders {
public:
    ToyShaders() = delete;

    // "Level/SiliconeToy": lit like the shop's toys ("_Color", "_Glossiness"), times the mesh's
    // vertex colours (the toy's own colours, its dents and the silicone filled into them).
    static constexpr const char* kSiliconeToy = "Level/SiliconeToy";

    // Registers them (again, if already registered).
    static void Register();
};

}  // namespace silicone
