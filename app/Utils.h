// Stateless helpers: formatting, randomness, list shuffling, scene switching, screen-ratio scaling, logging.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/LogText.h"
#include "app/UnixTime.h"
#include "platform/app.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schedule.h"

namespace silicone {

class Utils {
public:
    Utils() = delete;

    // The same value type as UnixTime, under the name the callers of Utils use.
    using UNIXTime = UnixTime;

    // Created once, seeded from the clock; Shuffle draws from it.
    static eng::Random rand;

    static std::string GetMoneyStringValue(int32_t value);
    static std::string FormatTime(int32_t value);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; anything else gives (0, 0, 0, 0).
    static eng::Color ColorHexToRGB(std::string_view hexColor);

    // True when value lies within min and max, both included.
    static bool Clamp(float value, float min, float max);
    static bool Clamp(int32_t value, int32_t min, int32_t max);

    static int32_t RandomValue(int32_t a, int32_t b);
    static float RandomValue(float a, float b);
    // An element chosen uniformly at random; an empty list gives 0.
    static int32_t RandomValue(std::span<const int32_t> values);
    static float RandomValue(std::span<const float> values);
    static bool RandomBool();

    template <class T>
    static void Shuffle(std::span<T> list) {
        for (size_t n = list.size(); n > 1; --n) {
            const size_t k = static_cast<size_t>(rand.Range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }

    // Rotates right: the element at i moves to (i + shiftValue) mod count. An empty list stays empty.
    template <class T>
    static void RightShit(std::vector<T>& list, int32_t shiftValue) {
        const size_t count = list.size();
        if (count == 0 || shiftValue < 0) return;
        std::vector<T> shifted(count);
        for (size_t i = 0; i < count; ++i)
            shifted[(i + static_cast<size_t>(shiftValue)) % count] = std::move(list[i]);
        list = std::move(shifted);
    }

    // Every descendant of root (not root), depth first.
    static std::vector<eng::Transform*> AllChilds(eng::Transform& root);
    // Appends root, then depth first all its descendants.
    static void Searcher(std::vector<eng::Transform*>& list, eng::Transform& root);

    // Logs the screen size as "height x width" and scales the object after height / width.
    static void ScaleAdaptive(eng::Transform& transform);
    // The scale ScaleAdaptive sets for a height / width ratio; false outside 0.57 to 0.9.
    static bool AdaptiveScale(float ratio, float& scale);

    // Loads name added to the open scenes, makes it active and unloads the scene that was active.
    static void GoToScene(std::string_view name);

    static eng::Component::RoutineHandle PerformWithDelay(eng::Component& obj, float delay,
                                                          std::function<void()> func);
    static eng::Routine Perform(float seconds, std::function<void()> func);

    static void DebugPoint();
    static void DebugPoint(std::string_view log);

    // Logs objectName, ": " and the text of the first argument.
    template <class First, class... Rest>
    static void Log(std::string_view objectName, const First& first, const Rest&...) {
        eng::Log::Info(std::string(objectName) + ": " + LogText::Of(first));
    }
};

}  // namespace silicone
