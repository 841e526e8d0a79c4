// A floating plus or minus number over a leaving customer; destroys itself when done.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui/Text.h"

namespace silicone {

class FloatingText final : public eng::Component {
    ENG_COMPONENT(FloatingText, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("valueText", &FloatingText::valueText);
        t.Field("spawnPos", &FloatingText::spawnPos);
        t.Field("screenMiddleCord", &FloatingText::screenMiddleCord);
        t.Field("movePosY", &FloatingText::movePosY);
    }

    static constexpr float kSpawnAbove = 700.0f;
    static constexpr float kLifeTime = 2.2f;

    eng::Ref<eng::Text> valueText;
    eng::Vector3 spawnPos{0.0f};
    float screenMiddleCord = 0.0f;
    float movePosY = 0.0f;

    // Shows value over the world position and starts the rise (or fall) and fade.
    void Begin(int32_t value, const eng::Vector3& worldPosition);

    void OnDestroy() override;
};

}  // namespace silicone
