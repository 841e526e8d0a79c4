/*
 * Counts a delay down on the fixed step and, once it has run out and the place is free, marks the
 * place taken and passes itself to the CustomerGenerator.
 */
#include "shop/QueueArea.h"

#include "platform/codecs.h"
#include "platform/engine.h"
#include "shop/CustomerGenerator.h"

namespace silicone {

ENG_REGISTER(QueueArea)

void QueueArea::Start() {
    dynamicDelay = delayTime;
}

void QueueArea::FixedUpdate() {
    // The count goes on while the place is taken, so a place freed after more than delayTime calls
    // again on the next step.
    dynamicDelay -= engine().time.fixedDeltaTime;
    if (!gameObject().activeInHierarchy() || !queue_free || dynamicDelay > 0.0f) return;
    CustomerGenerator* generator = CustomerGenerator::Instance();
    if (!generator) return;  // nothing to call yet; the place stays free
    queue_free = false;
    dynamicDelay = delayTime;
    generator->CustomerCaller(this);
}

}  // namespace silicone
