/*
 * Converts between Euler angles in degrees and quaternions, applying Z first, then X, then Y. Both
 * directions must use the same order, or angles would not survive a round trip.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "platform/math.h"

namespace eng {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which this turns into 0. An
    // ordinary -90 has already become 270.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Quaternion QuaternionAngleAxis(float degrees, const Vector3& axis) {
    // The axis must not be zero, since normalizing divides by its length.
    return glm::angleAxis(degrees * kDeg, glm::normalize(axis));
}

Quaternion QuaternionFromEuler(const Vector3& e) {
    const Quaternion qx = glm::angleAxis(e.x * kDeg, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(e.y * kDeg, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(e.z * kDeg, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] = m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the value just past 1, where asin returns NaN.
    const float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.9999995f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x at 90 or -90 degrees, Y and Z turn about the same line, so z is fixed at 0 and y
        // takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

}  // namespace eng
