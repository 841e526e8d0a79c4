// Marks the object whose position is the customers' spawn point.
#pragma once

#include "platform/scene.h"

namespace silicone {

class CustomerPool final : public eng::Component {
    ENG_COMPONENT(CustomerPool, eng::Component)
public:
    template <class B>
    static void Reflect(B&) {}
};

}  // namespace silicone
