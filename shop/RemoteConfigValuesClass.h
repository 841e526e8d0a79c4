// One entry of the remote-configuration settings table: a key, its declared type and its default
// written as text.
#pragma once

#include <string>

namespace silicone {

class RemoteConfigValuesClass {
public:
    enum class myEnum : int { Int_ = 0, Float_ = 1, Bool_ = 2, Long_ = 3, Double_ = 4, String_ = 5 };

    template <class B>
    static void Reflect(B& t) {
        t.Field("AdsExperimentVar", &RemoteConfigValuesClass::AdsExperimentVar);
        t.Field("varType", &RemoteConfigValuesClass::varType);
        t.Field("defaultValue", &RemoteConfigValuesClass::defaultValue);
    }

    std::string AdsExperimentVar;
    myEnum varType = myEnum::Int_;
    std::string defaultValue;
};

}  // namespace silicone
