/*
 * Marks its game object with DontDestroyOnLoad and forwards application pause and resume to
 * Attribution, if the engine has an Sdk.
 */
#include "platform/codecs.h"
#include "platform/sdk.h"

namespace eng {

ENG_REGISTER(AttributionComponent)

void AttributionComponent::Awake() { DontDestroyOnLoad(&gameObject()); }

void AttributionComponent::OnApplicationPause(bool paused) {
    if (Sdk* sdk = Sdk::Of(engine())) paused ? sdk->attribution().OnPause() : sdk->attribution().OnResume();
}

}  // namespace eng
