// An axis-aligned box (centre and half-size), and a ray.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math.h"
#include "platform/reflect.h"

namespace eng {

// Plain geometry values for rendering: a ray, an axis-aligned box and a 2D rectangle. The box
// stores its centre and half-size; operations that work on corners derive them with min and max,
// and growing the box converts back through FromMinMax. IntersectRay takes a Ray and relies on its
// unit direction to report a true distance.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    template <class B>
    static void Reflect(B& t) {
        t.Field("center", &Bounds::center);
        t.Field("extents", &Bounds::extents);
    }

    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        // Corners 2 and 6 on an axis give centre 4 and extent 2. mn must not exceed mx, or the
        // extents turn negative and Contains fails for every point.
        return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    // A default box is a point at the origin, so growing one keeps the origin inside. Start from
    // the first point to get a tight box.
    void Encapsulate(const Vector3& p) {
        const Vector3 mn = glm::min(min(), p), mx = glm::max(max(), p);
        *this = FromMinMax(mn, mx);
    }
    void Encapsulate(const Bounds& b) {
        const Vector3 mn = glm::min(min(), b.min()), mx = glm::max(max(), b.max());
        *this = FromMinMax(mn, mx);
    }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Distance along the ray to the box (0 when the origin is inside); false when missed.
    bool IntersectRay(const Ray& ray, float& distance) const {
        // Starting at 0 limits the test to what lies ahead: a box behind the origin ends with tmax
        // below tmin.
        float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
        const Vector3 mn = min(), mx = max();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces would divide by almost zero; it can only hit if
            // its origin already lies between them.
            if (std::fabs(ray.direction[i]) < 1e-12f) {
                if (ray.origin[i] < mn[i] || ray.origin[i] > mx[i]) return false;
                continue;
            }
            const float inv = 1.0f / ray.direction[i];
            float t0 = (mn[i] - ray.origin[i]) * inv, t1 = (mx[i] - ray.origin[i]) * inv;
            // With a negative direction component the ray meets the max face first, so the two
            // distances are put in order.
            if (t0 > t1) std::swap(t0, t1);
            tmin = std::max(tmin, t0);
            tmax = std::min(tmax, t1);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        return true;
    }
    // The box that holds this one after a transform.
    Bounds Transformed(const Matrix4& m) const {
        const Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e{0.0f};
        // Sums the absolute contribution of each old axis, m[j][i] being column j, row i. A unit
        // half-size box turned 45 degrees about z gets x and y extents of about 1.414. The result
        // is right for affine matrices only, since w is not divided out.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * extents[j];
        return {c, e};
    }
};

// A rectangle (x, y of the lower-left corner, width and height).
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("x", &Rect::x);
        t.Field("y", &Rect::y);
        t.Field("width", &Rect::width);
        t.Field("height", &Rect::height);
    }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        // The upper edges are excluded, unlike in Bounds, so a point on the border of two
        // adjoining rectangles belongs to one: x 0 and width 10 hold 0 but not 10.
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace eng
