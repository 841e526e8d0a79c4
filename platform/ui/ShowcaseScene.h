// A small scene that shows what the renderer and the screen UI draw: lit primitives, a particle burst,
// an outlined object, a world-space label and a screen panel with a filled bar. Used by the render tests,
// the benchmark and as a smoke test of a fresh machine.
#pragma once

#include "platform/scene.h"

namespace eng {

class Camera;
class Image;
class Text;
class HighlightEffect;
class ParticleSystem;
class Button;

struct ShowcaseScene {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    GameObject* outlined = nullptr;  // the rounded box with the outline
    HighlightEffect* highlight = nullptr;
    ParticleSystem* burst = nullptr;
    Text* worldLabel = nullptr;
    Image* bar = nullptr;  // horizontal fill
    Text* title = nullptr;
    Button* button = nullptr;
    int clicks = 0;  // button presses seen
};

// Builds the showcase under a new root object "Showcase" of the engine's active scene. The particle
// burst is seeded, so frames repeat exactly. The returned record must outlive the button's presses.
void BuildShowcaseScene(ShowcaseScene& out);

}  // namespace eng
