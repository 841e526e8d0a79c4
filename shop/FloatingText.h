// A floating plus or minus number for a leaving customer; destroys itself when done. It shows at the free
// place nearest below the customer (see LabelSpace), with as much of its rise or fall as there is room
// for, and waits for room when there is none.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/render/Bounds.h"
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

    static constexpr float kLifeTime = 2.2f;
    static constexpr float kClearance = 8.0f;  // canvas units kept free around the number
    static constexpr float kMaxWait = 4.0f;    // seconds a number waits for room before it gives up

    eng::Ref<eng::Text> valueText;
    eng::Vector3 spawnPos{0.0f};
    float screenMiddleCord = 0.0f;
    float movePosY = 0.0f;

    // Shows value for the customer at the world position: at once when there is room, else as soon as
    // there is.
    void Begin(int32_t value, const eng::Vector3& worldPosition);
    // The screen box (pixels) the number holds over its whole travel; false before it shows.
    bool Reserved(eng::Rect& out) const;
    bool Waiting() const { return waiting_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool TryShow();

    eng::Vector3 customerAt_{0.0f};
    bool waiting_ = false;
    bool shown_ = false;
    float waited_ = 0.0f;
    eng::Rect reserved_;
};

}  // namespace silicone
