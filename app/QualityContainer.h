// A quality setting paired with a preset name; designer data only.
#pragma once

#include <string>

#include "app/QualitySettingsName.h"

namespace silicone {

class QualityContainer {
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_settingsName", &QualityContainer::_settingsName);
        t.Field("_presetName", &QualityContainer::_presetName);
    }

    QualitySettingsName SettingsName() const { return _settingsName; }
    const std::string& PresetName() const { return _presetName; }

private:
    QualitySettingsName _settingsName = QualitySettingsName::Menu;
    std::string _presetName;
};

}  // namespace silicone
