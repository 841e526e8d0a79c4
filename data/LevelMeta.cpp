/*
 * Finds stages and damages of a loaded level and turns a level's JSON file into a LevelMeta.
 * Loading has a fixed order: the JSON is read, then Validate checks it, and only then does the
 * field codec fill the object, so JSON that breaks a rule never becomes a level. LevelChecker
 * walks down from the level to its stages and on to their colours and damages, passing the
 * location text along. Each check returns false on the first broken rule, which stops the whole
 * walk.
 */
#include "data/LevelMeta.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/codecs.h"

namespace silicone {

const Stage* LevelMeta::GetStage(StageID stageID) const {
    // On the level, _damageSettings holds the stages; the damages sit one step deeper, in the
    // member of the same name inside each stage.
    for (const Stage& s : _damageSettings)
        if (s.GetStageID() == stageID) return &s;
    return nullptr;
}

// The two misses differ: an unknown stage throws, while a known stage without that damage gives
// null, so callers still have to test the result.
const DamageSettings* LevelMeta::GetDamageSettings(StageID stageID, DamageID damageID) const {
    const Stage* stage = GetStage(stageID);
    if (!stage)
        throw std::invalid_argument("level " + fileName_ + " has no stage " +
                                    std::to_string(static_cast<int>(stageID)));
    return stage->GetDamageSettings(damageID);
}

namespace {

// Walks a level's JSON; the first broken rule is kept as "<location>: expected <what>".
class LevelChecker {
public:
    // Stays empty as long as no rule is broken; Validate hands it out as the result.
    std::string error;

    // Callers run this before they read j[member], because j is const and indexing cannot add a
    // missing member.
    bool Require(const eng::json& j, const std::string& where, const char* member, const char* what) {
        if (!j.is_object() || !j.contains(member)) return Fail(where + "/" + member, what);
        return true;
    }
    // Returns false in every case so that a check can end with "return Fail(...)". The empty
    // location stands for the root: Fail("", "object") gives "/: expected object".
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = (where.empty() ? std::string("/") : where) + ": expected " + what;
        return false;
    }

    // An enumerator 1 to 3 that no earlier entry of the same list used.
    bool Identifier(const eng::json& j, const std::string& where, const char* kind, std::set<int64_t>& seen) {
        const std::string what = std::string(kind) + " identifier 1 to 3, unique within its list";
        if (!j.is_number_integer()) return Fail(where, what);
        const int64_t id = j.get<int64_t>();
        // The insert runs only once the range has passed, and its second result is false for a
        // value already in the set. For the identifiers 1, 2, 1 the third entry fails; 0, the None
        // enumerator, fails on the range.
        if (id < 1 || id > 3 || !seen.insert(id).second) return Fail(where, what);
        return true;
    }

    bool Channel(const eng::json& color, const std::string& where, const char* channel) {
        if (!Require(color, where, channel, "colour channel from 0 to 1")) return false;
        const eng::json& v = color[channel];
        // Written as "not inside the range" so that a NaN, for which each comparison is false, is
        // refused too. Both ends pass: 0 and 1 are accepted, 1.5 is not.
        if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0))
            return Fail(where + "/" + channel, "colour channel from 0 to 1");
        return true;
    }

    bool Color(const eng::json& j, const std::string& where) {
        if (!j.is_object()) return Fail(where, "colour {r,g,b,a}");
        return Channel(j, where, "r") && Channel(j, where, "g") && Channel(j, where, "b") &&
               Channel(j, where, "a");
    }

    bool ColorSetting(const eng::json& j, const std::string& where) {
        if (!j.is_object()) return Fail(where, "object");
        if (!Require(j, where, "_color", "colour {r,g,b,a}") || !Color(j["_color"], where + "/_color"))
            return false;
        if (!Require(j, where, "_amount", "integer from 0 to 9")) return false;
        const eng::json& amount = j["_amount"];
        // The type test comes first, so get<int64_t> is never applied to a text or to a fraction
        // such as 2.5.
        if (!amount.is_number_integer() || amount.get<int64_t>() < ColorSettings::kMinAmount ||
            amount.get<int64_t>() > ColorSettings::kMaxAmount)
            return Fail(where + "/_amount", "integer from 0 to 9");
        if (!Require(j, where, "_isGoodColor", "boolean")) return false;
        if (!j["_isGoodColor"].is_boolean()) return Fail(where + "/_isGoodColor", "boolean");
        return true;
    }

    bool Number(const eng::json& j, const std::string& where, const char* member) {
        if (!Require(j, where, member, "number")) return false;
        if (!j[member].is_number()) return Fail(where + "/" + member, "number");
        return true;
    }

    bool Damage(const eng::json& j, const std::string& where, std::set<int64_t>& seen) {
        if (!j.is_object()) return Fail(where, "object");
        if (!Require(j, where, "_damageID", "damage identifier 1 to 3, unique within its list") ||
            !Identifier(j["_damageID"], where + "/_damageID", "damage", seen))
            return false;
        // Radius and force only have to be numbers; no range is checked for them.
        return Number(j, where, "_siliconeRadius") && Number(j, where, "_siliconeForce");
    }

    bool List(const eng::json& j, const std::string& where, const char* member) {
        if (!Require(j, where, member, "list")) return false;
        if (!j[member].is_array()) return Fail(where + "/" + member, "list");
        return true;
    }

    // stageIDs belongs to Level and is shared by all stages of one level, which is how a repeated
    // stage is noticed.
    bool StageAt(const eng::json& j, const std::string& where, std::set<int64_t>& stageIDs) {
        if (!j.is_object()) return Fail(where, "object");
        if (!Require(j, where, "_stageID", "stage identifier 1 to 3, unique within its list") ||
            !Identifier(j["_stageID"], where + "/_stageID", "stage", stageIDs))
            return false;
        if (!Require(j, where, "_targetColor", "colour {r,g,b,a}") ||
            !Color(j["_targetColor"], where + "/_targetColor"))
            return false;
        if (!List(j, where, "_colorSettings")) return false;
        const eng::json& colors = j["_colorSettings"];
        // The index becomes part of the location, so a bad amount in the second colour of the
        // first stage is reported at /_damageSettings/0/_colorSettings/1/_amount. An empty list
        // passes.
        for (size_t i = 0; i < colors.size(); ++i)
            if (!ColorSetting(colors[i], where + "/_colorSettings/" + std::to_string(i))) return false;
        if (!List(j, where, "_damageSettings")) return false;
        const eng::json& damages = j["_damageSettings"];
        // A new set for each stage: damage 1 may appear in two different stages, but not twice in
        // the same one.
        std::set<int64_t> damageIDs;
        for (size_t i = 0; i < damages.size(); ++i)
            if (!Damage(damages[i], where + "/_damageSettings/" + std::to_string(i), damageIDs)) return false;
        return true;
    }

    bool Level(const eng::json& j) {
        if (!j.is_object()) return Fail("", "object");
        if (!Require(j, "", "_levelName", "text")) return false;
        if (!j["_levelName"].is_string()) return Fail("/_levelName", "text");
        if (!Require(j, "", "_reward", "integer")) return false;
        if (!j["_reward"].is_number_integer()) return Fail("/_reward", "integer");
        if (!List(j, "", "_damageSettings")) return false;
        const eng::json& stages = j["_damageSettings"];
        std::set<int64_t> stageIDs;
        for (size_t i = 0; i < stages.size(); ++i)
            if (!StageAt(stages[i], "/_damageSettings/" + std::to_string(i), stageIDs)) return false;
        return true;
    }
};

}  // namespace

std::string LevelMeta::Validate(const eng::json& j) {
    LevelChecker checker;
    // The returned bool can be dropped, since each failing path goes through Fail and leaves a
    // text in error.
    checker.Level(j);
    return checker.error;
}

}  // namespace silicone

namespace eng {

std::shared_ptr<silicone::LevelMeta> AssetTraits<silicone::LevelMeta>::Load(const std::filesystem::path& file,
                                                                            std::string& error) {
    json j;
    const std::string rel = AssetDatabase::PathOf(file);
    if (!AssetDatabase::ReadJson(rel, j, error)) return nullptr;
    if (std::string broken = silicone::LevelMeta::Validate(j); !broken.empty()) {
        error = rel + ": " + broken;
        return nullptr;
    }
    auto level = std::make_shared<silicone::LevelMeta>();
    CodecContext ctx;
    // Read fills the level in place. If it fails, the partly filled object is released with the
    // shared pointer and the caller gets null.
    if (!FieldCodec<silicone::LevelMeta>::Read(j, *level, ctx)) {
        error = rel + ": " + ctx.Describe();
        return nullptr;
    }
    // The file name is not among the reflected fields, so it has to be set here after decoding:
    // Level_03.json becomes "Level_03".
    level->SetFileName(file.stem().string());
    return level;
}

}  // namespace eng
