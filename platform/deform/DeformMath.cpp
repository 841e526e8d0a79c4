/*
 * Moves vertices in place, outward from the vertical axis or along the line from a centre, and
 * leaves alone those with no direction to move in.
 */
#include <stb/stb_perlin.h>

#include <cmath>

#include "platform/deform.h"

namespace eng {

void RadialSkew(std::vector<Vector3>& vertices, float factor) {
    if (factor == 0.0f) return;
    for (Vector3& v : vertices) {
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r <= 1e-7f) continue;  // on the axis: no direction to move in
        // With factor 1 and r 0.5, height 0.5 gives 1 / 0.5 = 2, and height -0.5 gives 0, which
        // puts the vertex on the axis.
        const float scaled = std::max(0.0f, r + factor * v.y) / r;
        v.x *= scaled;
        v.z *= scaled;
    }
}

void PerlinDisplace(std::vector<Vector3>& vertices, const Vector3& centre, float magnitude, float frequency,
                    const Vector3& offset) {
    if (magnitude == 0.0f) return;
    for (Vector3& v : vertices) {
        const Vector3 p = v * frequency + offset;
        const float n = stb_perlin_noise3(p.x, p.y, p.z, 0, 0, 0);
        const Vector3 d = v - centre;
        const float len = glm::length(d);
        if (len <= 1e-7f) continue;
        v += d / len * (magnitude * n);
    }
}

}  // namespace eng
