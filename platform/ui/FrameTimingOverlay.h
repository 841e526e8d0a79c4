// A debug overlay in the window's bottom-left corner: frames per second and the 95th-percentile frame
// time of the render system's last frame-timing period. Survives scene changes.
#pragma once

#include "platform/scene.h"

namespace eng {

class Engine;
class Text;

class FrameTimingOverlay final : public Component {
    ENG_COMPONENT(FrameTimingOverlay, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("label", &FrameTimingOverlay::label);
    }

    std::string label;  // what it shows

    // Makes the overlay (a canvas above every other) in the engine's active scene; null without a
    // render system that times its frames.
    static FrameTimingOverlay* Create(Engine& engine);

    void Update() override;

private:
    Ref<Text> text_;
    int shownFrames_ = -1;
    double shownSeconds_ = -1.0;
};

}  // namespace eng
