// Easing curves of a parameter t, normally 0 to 1.
#pragma once

namespace silicone {

class EaseUtils {
public:
    EaseUtils() = delete;

    static float EaseIn(float a, float b);             // a to the power b
    static float NotSlowAtInEaseIn(float a, float b);  // a to the power b
    static float EaseInOutCubic(float t);
    static float EaseInOutQuart(float t);
    static float EaseInOutQuint(float t);
    static float EaseInExpo(float t);
    static float EaseInCirc(float t);
};

}  // namespace silicone
