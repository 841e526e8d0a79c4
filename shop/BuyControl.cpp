#include "shop/BuyControl.h"

#include "platform/codecs.h"
#include "platform/prefs.h"

namespace silicone {

ENG_REGISTER(BuyControl)

const char* BuyControl::NameOf(ObjectName name) {
    switch (name) {
        case ObjectName::machine:
            return "machine";
        case ObjectName::queue:
            return "queue";
        case ObjectName::color:
            return "color";
    }
    return "machine";
}

std::string BuyControl::StorageKey() const {
    return std::string("Active_") + NameOf(objectName) + "_" + std::to_string(ObjectNum) +
           std::to_string(stageNumb);
}

void BuyControl::Awake() {
    AmountValue = 20.0f;
    const std::string key = StorageKey();
    if (eng::PlayerPrefs::HasKey(key))
        ActiveValue = eng::PlayerPrefs::GetFloat(key);
    else
        eng::PlayerPrefs::SetFloat(key, ActiveValue);
    if (ObjectNum == 0) return;
    // Remote prices, the tag's scale and its display come with the economy (price tags that sell).
}

}  // namespace silicone
