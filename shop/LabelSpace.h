// Where the shop's effect labels (the "Match %" label, the floating numbers) may show: the picture less
// everything a player needs to see or tap. Customers walk, so the whole band they walk and wait in is
// kept out, down to the feet of the front-most place; then price tags, hints, the money panel and the
// Levels button, the machines, cubes and the bin, and the boxes other labels hold for their whole drift.
// A label that finds no room waits for one (labels show one after another, never on top of each other).
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/Bounds.h"

namespace eng {
class Camera;
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace silicone {

class LabelSpace {
public:
    // Gathers the keep-outs of the scene as cam sees them now; `self` (a label's own object) holds no
    // keep-out against itself.
    LabelSpace(const eng::Engine& engine, const eng::Scene& scene, const eng::Camera& cam,
               const eng::GameObject* self = nullptr);

    // The centre nearest `preferred` (screen pixels) at which a box of half extents `half`, and the same
    // box moved by `sweep` (its drift), and everything between, lie inside the picture and clear of
    // every keep-out by `clearance` pixels. False when there is none.
    bool Find(eng::Vector2 preferred, eng::Vector2 half, eng::Vector2 sweep, float clearance,
              eng::Vector2& out) const;

    // The screen y (pixels) below which no customer ever walks: the lower edge of the kept-out band.
    float LaneFloor() const { return laneFloor_; }
    const std::vector<eng::Rect>& KeepOuts() const { return keepOuts_; }

    // The box a label centred at `at` with half extents `half` sweeps on its way to at + sweep.
    static eng::Rect Swept(eng::Vector2 at, eng::Vector2 half, eng::Vector2 sweep);
    // The screen box of the meshes drawn under an object; false when none is drawn.
    static bool MeshBox(const eng::Camera& cam, const eng::GameObject& go, eng::Rect& out);

private:
    std::vector<eng::Rect> keepOuts_;
    eng::Rect picture_;
    float laneFloor_ = 0.0f;
};

}  // namespace silicone
