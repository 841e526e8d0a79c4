// The tap zone of one machine: a press on it reaches the game manager with the machine's number.
#pragma once

#include <cstdint>

#include "platform/scene.h"

namespace silicone {

class KnifeDetector final : public eng::Component {
    ENG_COMPONENT(KnifeDetector, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("machineID", &KnifeDetector::machineID);
    }

    int32_t machineID = 0;

    void OnMouseDown() override;
};

}  // namespace silicone
