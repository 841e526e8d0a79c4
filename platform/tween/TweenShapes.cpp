// Punch, shake, jump and path: pure functions of time over the values a tween read at its start.
#include <algorithm>
#include <cmath>

#include "platform/tween/TweenSlot.h"

namespace eng::tweenshape {

namespace {

float OutQuad(float t) {
    return -t * (t - 2.0f);
}

// Segment i of n; fade-out segments grow in proportion to i + 1, others are equal.
void FindSegment(int n, bool growing, float duration, float t, int& index, float& segStart,
                 float& segLength) {
    if (!growing) {
        segLength = duration / static_cast<float>(n);
        index = std::clamp(static_cast<int>(t / segLength), 0, n - 1);
        segStart = segLength * static_cast<float>(index);
        return;
    }
    // Durations d_i = duration * (i + 1) / (n (n + 1) / 2).
    const float unit = duration * 2.0f / (static_cast<float>(n) * static_cast<float>(n + 1));
    float start = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float len = unit * static_cast<float>(i + 1);
        if (t < start + len || i == n - 1) {
            index = i;
            segStart = start;
            segLength = len;
            return;
        }
        start += len;
    }
}

// Punch offset i as a multiple of the punch vector: full first, then alternating sides, shrinking.
float PunchFactor(int i, int n, float elasticity) {
    if (i < 0 || i >= n - 1) return 0.0f;
    if (i == 0) return 1.0f;
    const float left = 1.0f - static_cast<float>(i) / static_cast<float>(n);
    return (i % 2 != 0) ? -left * elasticity : left;
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A point at parameter x (segment = floor, fraction) of the path's control points.
Vector3 PathAt(const TweenSlot& s, float x) {
    const auto& p = s.points;
    const int segs = static_cast<int>(p.size()) - 1;
    if (segs <= 0) return p.empty() ? Vector3(0.0f) : p[0];
    int k = std::clamp(static_cast<int>(x), 0, segs - 1);
    const float f = std::clamp(x - static_cast<float>(k), 0.0f, 1.0f);
    if (f == 0.0f) return p[k];
    if (f == 1.0f) return p[k + 1];
    if (s.pathType == PathType::Linear) return p[k] + (p[k + 1] - p[k]) * f;
    // Ends get a mirrored neighbour, so the curve leaves and arrives along its first and last legs.
    const Vector3 before = k > 0 ? p[k - 1] : 2.0f * p[0] - p[1];
    const Vector3 after = k + 2 <= segs ? p[k + 2] : 2.0f * p[segs] - p[segs - 1];
    return CatmullRom(before, p[k], p[k + 1], after, f);
}

int SamplesPerSegment(const TweenSlot& s) {
    return s.pathType == PathType::Linear ? 1 : std::max(1, s.resolution);
}

}  // namespace

int SegmentCount(float vibrato, float duration) {
    const float n = vibrato * duration;
    if (!(n >= 2.0f)) return 2;
    return n > 10000.0f ? 10000 : static_cast<int>(n);
}

Vector3 Punch(const TweenSlot& s, float t) {
    const int n = s.segments;
    int i = 0;
    float start = 0.0f, len = 0.0f;
    FindSegment(n, true, s.duration, t, i, start, len);
    const float f = len > 0.0f ? std::clamp((t - start) / len, 0.0f, 1.0f) : 1.0f;
    const float a = PunchFactor(i - 1, n, s.elasticity);
    const float b = PunchFactor(i, n, s.elasticity);
    const Vector3 punch(s.to);
    return punch * (a + (b - a) * s.Eased(f));
}

void BuildShake(TweenSlot& s, Random& random) {
    const int n = s.segments;
    float magnitude = s.power;
    const float decay = magnitude / static_cast<float>(n);
    const float randomness = s.elasticity;
    s.points.clear();
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        const Quaternion tilt = QuaternionAngleAxis(random.Range(-randomness, randomness), Vector3(0, 1, 0));
        const float rad = glm::radians(angle);
        s.points.push_back(tilt * Vector3(magnitude * std::cos(rad), magnitude * std::sin(rad), 0.0f));
        if (s.fadeOut) magnitude -= decay;
    }
    s.points.push_back(Vector3(0.0f));
}

Vector3 Shake(const TweenSlot& s, float t) {
    const int n = static_cast<int>(s.points.size());
    if (n == 0) return Vector3(0.0f);
    int i = 0;
    float start = 0.0f, len = 0.0f;
    FindSegment(n, s.fadeOut, s.duration, t, i, start, len);
    const float f = len > 0.0f ? std::clamp((t - start) / len, 0.0f, 1.0f) : 1.0f;
    const Vector3 a = i > 0 ? s.points[i - 1] : Vector3(0.0f);
    const Vector3& b = s.points[i];
    return a + (b - a) * s.Eased(f);
}

Vector3 Jump(const TweenSlot& s, float u) {
    const Vector3 start(s.from), end(s.to);
    const int jumps = std::max(1, s.count);
    // Each jump rises (out-quad) and falls back (its mirror image); the height change is spread
    // over the whole jump with an out-quad curve, so the landing is exact.
    const float phase = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(2 * jumps);
    const int k = std::min(static_cast<int>(phase), 2 * jumps);
    const float f = phase - static_cast<float>(k);
    const float arc = (k % 2 == 0) ? OutQuad(f) : OutQuad(1.0f - f);
    Vector3 out = start + (end - start) * u;
    out.y = start.y + s.power * arc + (end.y - start.y) * OutQuad(std::clamp(u, 0.0f, 1.0f));
    return out;
}

void BuildPath(TweenSlot& s) {
    // s.points holds the start and the waypoints; lengths[j] is the length up to sample j.
    s.lengths.clear();
    const int segs = static_cast<int>(s.points.size()) - 1;
    if (segs <= 0) return;
    const int per = SamplesPerSegment(s);
    s.lengths.push_back(0.0f);
    Vector3 prev = s.points[0];
    float total = 0.0f;
    for (int k = 0; k < segs; ++k) {
        for (int j = 1; j <= per; ++j) {
            const Vector3 p =
                PathAt(s, static_cast<float>(k) + static_cast<float>(j) / static_cast<float>(per));
            total += glm::length(p - prev);
            s.lengths.push_back(total);
            prev = p;
        }
    }
}

Vector3 PathPoint(const TweenSlot& s, float u) {
    if (s.points.empty()) return Vector3(0.0f);
    const int segs = static_cast<int>(s.points.size()) - 1;
    if (segs <= 0 || s.lengths.size() < 2) return s.points[0];
    if (u >= 1.0f) return s.points.back();
    if (u <= 0.0f) return s.points.front();
    const float total = s.lengths.back();
    if (total <= 0.0f) return s.points.back();
    // Constant speed: find the sample span holding this distance along the path.
    const float d = u * total;
    const auto it = std::upper_bound(s.lengths.begin(), s.lengths.end(), d);
    const size_t j = std::clamp<size_t>(static_cast<size_t>(it - s.lengths.begin()), 1, s.lengths.size() - 1);
    const float l0 = s.lengths[j - 1], l1 = s.lengths[j];
    const float frac = l1 > l0 ? (d - l0) / (l1 - l0) : 0.0f;
    const int per = SamplesPerSegment(s);
    const float x = (static_cast<float>(j - 1) + frac) / static_cast<float>(per);
    return PathAt(s, x);
}

}  // namespace eng::tweenshape
