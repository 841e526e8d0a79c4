/*
 * Turns clip JSON into curves and samples them. Parse gives up at the first fault it finds, and
 * what it enforces is what Sample relies on: each curve has at least one key and its times
 * strictly ascend. A caller first maps a state's time with LocalTime and then passes the result to
 * each curve's Sample. Load reads the file and puts the asset path in front of a parse error.
 */
#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/codecs.h"

namespace eng {

namespace {

// Returning nullptr lets a caller set the error and leave in one statement; an empty where, the
// root, is written as /.
std::nullptr_t Fail(std::string& error, const std::string& where, const char* what) {
    error = (where.empty() ? "/" : where) + ": expected " + what;
    return nullptr;
}

bool ReadKey(const json& k, AnimationClip::Key& out) {
    if (!k.is_array() || k.size() != 4) return false;
    for (const auto& v : k)
        if (!v.is_number()) return false;
    out.time = k[0].get<float>();
    out.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
    // A JSON number can be too large for a float, so the converted values must be finite too.
    return std::isfinite(out.time) && std::isfinite(out.value.x) && std::isfinite(out.value.y) &&
           std::isfinite(out.value.z);
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const json& j, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object()) return Fail(error, "", "an object");
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) return Fail(error, "/loop", "boolean");
        clip->loop_ = it->get<bool>();
    }
    auto curves = j.find("curves");
    if (curves == j.end() || !curves->is_array()) return Fail(error, "/curves", "a list of curves");
    float last = 0.0f;
    for (size_t i = 0; i < curves->size(); ++i) {
        const json& c = (*curves)[i];
        const std::string at = "/curves/" + std::to_string(i);
        if (!c.is_object()) return Fail(error, at, "an object");
        Curve curve;
        auto path = c.find("path");
        if (path == c.end() || !path->is_string()) return Fail(error, at + "/path", "text");
        curve.path = path->get<std::string>();
        auto prop = c.find("property");
        // A missing or non-text property becomes an empty string and fails with the same error as
        // an unknown name.
        const std::string p = prop != c.end() && prop->is_string() ? prop->get<std::string>() : "";
        if (p == "position")
            curve.property = Property::Position;
        else if (p == "rotation")
            curve.property = Property::Rotation;
        else if (p == "scale")
            curve.property = Property::Scale;
        else
            return Fail(error, at + "/property", "\"position\", \"rotation\" or \"scale\"");
        if (auto in = c.find("interpolation"); in != c.end()) {
            const std::string m = in->is_string() ? in->get<std::string>() : "";
            if (m == "linear")
                curve.interpolation = Interpolation::Linear;
            else if (m == "smooth")
                curve.interpolation = Interpolation::Smooth;
            else if (m == "step")
                curve.interpolation = Interpolation::Step;
            else
                return Fail(error, at + "/interpolation", "\"linear\", \"smooth\" or \"step\"");
        }
        auto keys = c.find("keys");
        if (keys == c.end() || !keys->is_array() || keys->empty())
            return Fail(error, at + "/keys", "a list of keys [time, x, y, z]");
        for (size_t k = 0; k < keys->size(); ++k) {
            Key key;
            // Equal times are refused as well, because Sample divides by the gap between two keys.
            if (!ReadKey((*keys)[k], key) || key.time < 0.0f ||
                (!curve.keys.empty() && key.time <= curve.keys.back().time))
                return Fail(error, at + "/keys/" + std::to_string(k),
                            "[time, x, y, z] with times ascending from 0");
            curve.keys.push_back(key);
        }
        last = std::max(last, curve.keys.back().time);
        clip->curves_.push_back(std::move(curve));
    }
    clip->length_ = last;
    if (auto it = j.find("length"); it != j.end()) {
        // The negated comparison also refuses NaN. A length below the last key cuts the clip
        // short; a longer one holds the last value.
        if (!it->is_number() || !(it->get<float>() >= 0.0f)) return Fail(error, "/length", "a number >= 0");
        clip->length_ = it->get<float>();
    }
    return clip;
}

float AnimationClip::LocalTime(float time) const {
    if (length_ <= 0.0f) return 0.0f;
    if (loop_) {
        // fmod keeps the sign of time: with length 2, 5 gives 1, and -0.5 gives -0.5, which is
        // then lifted to 1.5.
        const float t = std::fmod(time, length_);
        return t < 0.0f ? t + length_ : t;
    }
    return std::clamp(time, 0.0f, length_);
}

Vector3 AnimationClip::Curve::Sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above guarantee that it exists and has
    // a key before it.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float u = (time - a.time) / (b.time - a.time);
    switch (interpolation) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Smooth:
            // Eases in and out: u 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they are.
            u = u * u * (3.0f - 2.0f * u);
            break;
        case Interpolation::Linear:
            break;
    }
    // Rotations are still Euler degrees here, so keys of 0 and 360 make a full turn rather than
    // none.
    return a.value + (b.value - a.value) * u;
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(const std::filesystem::path& file,
                                                                std::string& error) {
    const std::string rel = AssetDatabase::PathOf(file);
    json j;
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    auto clip = AnimationClip::Parse(j, error);
    if (!clip) error = rel + ": " + error;
    return clip;
}

}  // namespace eng
