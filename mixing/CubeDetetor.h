// A trigger volume at a machine: tells a cube that touches it what to do.
#pragma once

#include <cstdint>

#include "mixing/ZoneType.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace silicone {

class CubeDetetor final : public eng::Component {
    ENG_COMPONENT(CubeDetetor, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_zoneType", &CubeDetetor::_zoneType);
        t.Field("_changeX", &CubeDetetor::_changeX);
        t.Field("machineID", &CubeDetetor::machineID);
    }

    int32_t machineID = -1;

    ZoneType Zone() const { return _zoneType; }

    void OnTriggerEnter(eng::Collider* other) override;

private:
    ZoneType _zoneType = ZoneType::Color;
    bool _changeX = true;
};

}  // namespace silicone
