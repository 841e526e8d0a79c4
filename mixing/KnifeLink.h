// What the game manager asks of the level-mode knife (KnifeSystem implements it).
#pragma once

#include "platform/scene.h"

namespace silicone {

class KnifeLink {
public:
    virtual ~KnifeLink() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    static KnifeLink* Of(eng::Component* c) { return dynamic_cast<KnifeLink*>(c); }
};

}  // namespace silicone
