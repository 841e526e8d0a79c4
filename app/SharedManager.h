// The manager base: SharedManager<> is the abstract base of every manager, SharedManager<T> registers one
// static Instance per manager type.
#pragma once

#include <functional>
#include <utility>

#include "app/BaseObject.h"
#include "app/Utils.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

template <class T = void>
class SharedManager;

template <>
class SharedManager<void> : public BaseObject {
    ENG_COMPONENT(SharedManager<void>, BaseObject)
public:
    virtual void InitManager() = 0;
    // Called by the director on pause and quit.
    virtual void OnAppDeactivate() = 0;
};

template <class T>
class SharedManager : public SharedManager<> {
public:
    using Super = SharedManager<>;

    // The registered manager of type T; null when none is registered or it was destroyed.
    static T* Instance() { return instance_.get(); }

    // Registers this manager unless a live one is registered already.
    void InitManager() override {
        if (T* current = instance_.get(); current && !current->gameObject().destroyed()) return;
        instance_ = static_cast<T*>(this);
    }
    void OnAppDeactivate() override {}

    eng::Component::RoutineHandle PerformWithDelay(float delay, std::function<void()> func) {
        return StartCoroutine(Perform(delay, std::move(func)));
    }
    static eng::Routine Perform(float seconds, std::function<void()> func) {
        return Utils::Perform(seconds, std::move(func));
    }

private:
    static inline eng::Ref<T> instance_;
};

}  // namespace silicone
