/*
 * Switches scene objects on and off, or destroys them.
 */
#include "app/BaseObject.h"

#include "platform/codecs.h"

namespace silicone {

ENG_REGISTER(BaseObject)

void BaseObject::OnDisable() {
    if (isDeactivating_) SetActive(false);
}

void BaseObject::SetActive(bool isActive) {
    // Cleared first, so that an OnDisable set off by the next line does not call back into
    // SetActive.
    isDeactivating_ = false;
    gameObject().SetActive(isActive);
}

void BaseObject::DestroyObject() {
    eng::Destroy(&gameObject());
}

}  // namespace silicone
