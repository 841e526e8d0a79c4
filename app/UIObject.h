// Base of the screen objects: logging under the object's name and delayed calls.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/BaseObject.h"
#include "app/LogText.h"
#include "app/Utils.h"
#include "platform/app.h"
#include "platform/schedule.h"

namespace silicone {

class UIObject : public BaseObject {
    ENG_COMPONENT(UIObject, BaseObject)
public:
    // One log line: "<b>", the object's name, "</b>: ", then every argument's text joined by ", ".
    template <class... Args>
    void print(const Args&... args) const {
        eng::Log::Info(PrintLine(name(), args...));
    }
    template <class... Args>
    static std::string PrintLine(const std::string& objectName, const Args&... args) {
        return "<b>" + objectName + "</b>: " + LogText::Join(args...);
    }

    eng::Component::RoutineHandle PerformWithDelay(float delay, std::function<void()> func) {
        return StartCoroutine(Perform(delay, std::move(func)));
    }
    static eng::Routine Perform(float seconds, std::function<void()> func) {
        return Utils::Perform(seconds, std::move(func));
    }
};

}  // namespace silicone
