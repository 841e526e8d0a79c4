// The shaders of the level scene's own objects. Registered with the renderer at program start, so
// materials can name them.
#pragma once

namespace silicone {

class LevelShaders {
public:
    LevelShaders() = delete;

    // "Level/CutLine": a dashed guide of "_Color" along a plane's x axis, filled with "_FillColor" from
    // the plane's +x end over "_Progress" (0 empty, 1 the whole line); "_Dashes" dashes along the line.
    static constexpr const char* kCutLine = "Level/CutLine";

    // Registers them (again, if already registered).
    static void Register();
};

}  // namespace silicone
