// Base of the game's scene components: active-flag helpers and deactivation on the next disable.
#pragma once

#include <string>

#include "platform/scene.h"

namespace silicone {

class BaseObject : public eng::Component {
    ENG_COMPONENT(BaseObject, eng::Component)
public:
    // Set by a caller that wants the object's next disable to switch the whole object off.
    bool IsDeactivating() const { return isDeactivating_; }
    void SetIsDeactivating(bool value) { isDeactivating_ = value; }
    bool IsActive() const { return gameObject().activeSelf(); }
    const std::string& ObjectName() const { return name(); }

    void OnEnable() override {}
    void OnDisable() override;
    // Clears IsDeactivating, then sets the object's own active flag.
    virtual void SetActive(bool isActive);
    void DestroyObject();

private:
    bool isDeactivating_ = false;
};

}  // namespace silicone
