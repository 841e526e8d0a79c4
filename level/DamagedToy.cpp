/*
 * Keeps an untouched copy of the toy's mesh and rebuilds the visible one from it on a redraw,
 * pushing vertices in where places are unfilled and tinting them where they are filled. Awake must
 * collect the places and the mesh before Setup can load the level's settings and stored fills into
 * them. SetCurrentPlace then picks the one place that rubbing acts on; holds reach RubAt, which
 * raises that place's fill, redraws and saves at intervals. Saving compares with the last saved
 * fill, so release, pause, lost focus and quit can all ask for it without writing twice.
 */
#include "level/DamagedToy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <fmt/format.h>

#include "data/GameInfo.h"
#include "data/LevelMeta.h"
#include "mixing/SoundManagerLink.h"
#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace silicone {

ENG_REGISTER(DamagedToy)

namespace {

// Eases from 0 at e0 to 1 at e1 with flat ends. The two edges must differ, since their difference
// is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

eng::Color Mix(const eng::Color& a, const eng::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float DamagedToy::DentDepth(float distance, float radius, float depth, float fill) {
    if (radius <= 0.0f || distance >= radius) return 0.0f;
    const float q = distance / radius;
    // This falloff reaches zero with zero slope at the rim, so the dent meets the surface without
    // a crease. Halfway out, q = 0.5 leaves 0.75 * 0.75 = 0.5625 of the depth.
    const float w = (1.0f - q * q) * (1.0f - q * q);
    return depth * w * (1.0f - std::clamp(fill, 0.0f, 1.0f));
}

float DamagedToy::Coverage(float distance, float radius, float fill) {
    if (fill <= 0.0f || radius <= 0.0f) return 0.0f;
    // The silicone spreads from the dent's middle: at 1 it covers the whole dent and its rim.
    const float reach = radius * (0.45f + 0.8f * std::min(fill, 1.0f));
    // With radius 0.1 and fill 0.5 the reach is 0.085: full colour up to 0.05, fading to none at
    // 0.085.
    return 1.0f - Smooth(reach - 0.35f * radius, reach, distance);
}

void DamagedToy::Awake() {
    places_.clear();
    for (DamagePlace* place : gameObject().GetComponentsInChildren<DamagePlace>(true)) places_.emplace_back(place);
    // OnFilled returns to this scale before each punch, so it has to be read before any punch
    // runs.
    restScale_ = transform().localScale();
    CaptureMesh();
    Redraw();
}

void DamagedToy::Start() {
    if (!_draggable) _draggable = gameObject().GetComponent<eng::Draggable>();
    if (eng::Draggable* drag = _draggable.get()) {
        drag->onHold.Add(this, &DamagedToy::OnHold);
        drag->onRelease.AddListener(this, [this] { OnRelease(); });
    }
}

void DamagedToy::LateUpdate() {
    eng::Transform* marker = _marker.get();
    if (!marker) return;
    DamagePlace* place = current_.get();
    // The marker hides while the toy turns, while the finger rubs and once the place is full.
    const bool show = place && !place->IsDone() && !_isRubbing && !turnTween_.IsActive();
    if (marker->gameObject().activeSelf() != show) marker->gameObject().SetActive(show);
    if (!show) return;
    eng::Camera* camera = _camera ? _camera.get() : eng::Camera::main();
    const eng::Vector3 toward = camera ? glm::normalize(camera->transform().position() - place->transform().position())
                                       : eng::Vector3(0.0f, 0.0f, -1.0f);
    marker->SetPosition(place->transform().position() + toward * 0.08f);
    if (camera) marker->SetRotation(camera->transform().rotation());
    const double now = engine().time.unscaledTime;
    // A flash swings the size between 1.2 and 1.5, the calm pulse between 0.85 and 1.15.
    const float pulse = now < flashUntil_ ? 1.2f + 0.3f * std::abs(std::sin(static_cast<float>(now) * 11.0f))
                                          : 1.0f + 0.15f * std::sin(static_cast<float>(now) * 5.0f);
    // The radius is in the toy's units, so the toy's world scale converts it. Only x is read,
    // which takes the toy to be scaled evenly.
    const float size = 2.6f * place->Radius() * pulse * transform().lossyScale().x;
    marker->SetLocalScale({size, size, size});
}

void DamagedToy::FlashMarker() {
    flashUntil_ = engine().time.unscaledTime + _flashTime;
}

bool DamagedToy::IsFlashing() const {
    return engine().time.unscaledTime < flashUntil_;
}

void DamagedToy::OnDestroy() {
    if (eng::Draggable* drag = _draggable.get()) {
        drag->onHold.Remove(this, &DamagedToy::OnHold);
        drag->onRelease.RemoveListener(this);
    }
    turnTween_.Kill();
    punchTween_.Kill();
}

void DamagedToy::CaptureMesh() {
    eng::MeshFilter* filter = gameObject().GetComponent<eng::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    eng::Mesh* mesh = filter->mesh();  // the toy's own copy
    mesh_ = mesh;
    baseVertices_ = mesh->vertices();
    // Redraw indexes these by vertex, so the mesh has to carry a normal for each one.
    baseNormals_ = mesh->normals();
    baseColors_ = mesh->colors();
    // A mesh with no colours, or too few, is padded with white, so Redraw finds a base colour for
    // each vertex.
    baseColors_.resize(baseVertices_.size(), eng::Color::white());
    // Vertices that share a position (the seams of the parametric parts) share their normal.
    std::map<std::tuple<float, float, float>, uint32_t> first;
    weld_.resize(baseVertices_.size());
    for (uint32_t i = 0; i < baseVertices_.size(); ++i) {
        const eng::Vector3& p = baseVertices_[i];
        // try_emplace keeps the index stored first: if vertices 0 and 7 share a point, both get 0.
        // Positions must compare equal; merely close ones stay apart.
        weld_[i] = first.try_emplace({p.x, p.y, p.z}, i).first->second;
    }
}

void DamagedToy::Setup(const LevelMeta* levelMeta) {
    levelMeta_ = nullptr;
    if (!levelMeta) return;
    const LevelData* record = GameInfo::Level::isInitialized ? GameInfo::Game::GetLevelData(levelMeta) : nullptr;
    // Saving needs both a record and an entry in LevelDatas. Without them the places are still set
    // up and can be rubbed, but SaveFill returns false because levelMeta_ stays null.
    if (record && GameInfo::Level::LevelDatas.count(levelMeta)) levelMeta_ = levelMeta;
    for (const auto& ref : places_) {
        DamagePlace* place = ref.get();
        if (!place) continue;
        const Stage* stage = levelMeta->GetStage(place->StageID());
        const DamageSettings* settings = stage ? stage->GetDamageSettings(place->DamageID()) : nullptr;
        place->SetUsed(settings != nullptr);
        if (!settings) continue;  // a place the level does not use stays whole
        place->Setup(*settings);
        place->SetColor(stage->TargetColor());
        float fill = 0.0f;
        if (const StageData* stageData = record ? record->GetStageData(place->StageID()) : nullptr)
            if (const DamageData* damage = stageData->GetDamageData(place->DamageID())) fill = damage->Fill();
        // The range test is negated so that NaN, which fails both comparisons, is caught too. It
        // becomes 0 below, while a fill such as 1.3 is clamped to 1.
        if (!(fill >= 0.0f && fill <= 1.0f)) {
            eng::Log::Warning(fmt::format("DamagedToy: stored fill {0} of stage {1} damage {2} is outside 0 to 1",
                                          fill, static_cast<int>(place->StageID()),
                                          static_cast<int>(place->DamageID())));
            fill = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
        }
        place->SetFill(fill);
    }
    Redraw();
}

void DamagedToy::SetFillColor(eng::Color color) {
    _fillColor = color;
    if (eng::Transform* marker = _marker.get())
        if (auto* renderer = marker->gameObject().GetComponent<eng::MeshRenderer>())
            if (eng::Material* m = renderer->material()) m->SetColor({color.r, color.g, color.b, 0.45f});
    // Finished places of the current stage are recoloured here as well, unlike in SetCurrentPlace,
    // which leaves them their colour.
    for (const auto& ref : places_)
        if (DamagePlace* place = ref.get(); place && place->StageID() == _currentStage) place->SetColor(color);
    Redraw();
}

DamagePlace* DamagedToy::FindPlace(StageID stageID, DamageID damageID) const {
    for (const auto& ref : places_)
        if (DamagePlace* place = ref.get();
            place && place->IsUsed() && place->StageID() == stageID && place->DamageID() == damageID)
            return place;
    return nullptr;
}

bool DamagedToy::SetCurrentPlace(StageID stageID, DamageID damageID) {
    // Must come first: SaveFill works on current_ and _savedFill, which still belong to the
    // outgoing place here.
    SaveFill();
    DamagePlace* place = FindPlace(stageID, damageID);
    current_ = place;
    _currentStage = stageID;
    _currentDamage = damageID;
    hasLastHit_ = false;
    lastMove_ = -1e9;
    _isRubbing = false;
    // current_ is already null in this case, so rubs and saves do nothing until a valid place is
    // chosen.
    if (!place) {
        eng::Log::Warning(fmt::format("DamagedToy: no place for stage {0} damage {1} on {2}",
                                      static_cast<int>(stageID), static_cast<int>(damageID), gameObject().name()));
        return false;
    }
    // The fill a place starts with counts as saved, so nothing is written until it changes.
    _savedFill = place->Fill();
    flashUntil_ = -1e9;
    for (const auto& ref : places_)
        if (DamagePlace* p = ref.get(); p && p->StageID() == stageID && !p->IsDone()) p->SetColor(_fillColor);
    Redraw();
    turnTween_.Kill();
    // RubAt refuses to fill while this turn runs.
    turnTween_ = eng::Tweens::By(*this).RotateLocal(transform(), place->ToyRotation(), _turnTime);
    return true;
}

void DamagedToy::SetPlaceFill(DamagePlace& place, float fill) {
    place.SetFill(fill);
    Redraw();
}

float DamagedToy::RubAt(const eng::Vector3& worldPoint, float dt) {
    DamagePlace* place = current_.get();
    // The last hit is forgotten during a turn because a still finger's point shifts in the toy's
    // space as the toy rotates, and would pass for a rub afterwards.
    if (!place || place->IsDone() || turnTween_.IsActive()) {
        hasLastHit_ = false;
        lastMove_ = -1e9;
        _isRubbing = false;
        return 0.0f;
    }
    // Both points go into the toy's space, where the radius is measured, so the toy's scale does
    // not change how far a rub reaches.
    const eng::Vector3 local = transform().InverseTransformPoint(worldPoint);
    const eng::Vector3 centre = transform().InverseTransformPoint(place->transform().position());
    const double now = engine().time.unscaledTime;
    // The first hit after a reset only sets the reference point, so a press without movement fills
    // nothing. With the default _rubHold of 0.12, a move 0.1 seconds ago still counts and one 0.15
    // seconds ago does not.
    if (hasLastHit_ && glm::length(local - lastHit_) > 1e-4f) lastMove_ = now;
    lastHit_ = local;
    hasLastHit_ = true;
    // A finger that moved within the last _rubHold seconds rubs (pointers report moves at their own
    // rate, not once a frame); a little beyond the dent still counts, as a finger is wider than the
    // point it reports.
    _isRubbing = now - lastMove_ <= _rubHold && glm::length(local - centre) <= place->Radius() * 1.25f;
    if (!_isRubbing) return 0.0f;
    const float gained = place->Rub(dt);
    Redraw();
    PlaySquish();
    // A finished place is saved without waiting for the interval, and before OnFilled, so
    // onPlaceFilled's listeners run after the last write.
    if (place->IsDone()) {
        SaveFill();
        OnFilled(*place);
    } else if (now - lastSave_ >= _saveInterval) {
        SaveFill();
    }
    return gained;
}

void DamagedToy::OnHold(eng::Vector3 worldPoint) {
    // Without a hit the reference point is dropped, so the jump to wherever the finger comes back
    // is not taken for a move. lastMove_ stays, so a return within _rubHold goes on rubbing.
    if (_draggable && !_draggable->hasHit()) {
        hasLastHit_ = false;
        _isRubbing = false;
        return;
    }
    RubAt(worldPoint, engine().time.deltaTime);
}

void DamagedToy::OnRelease() {
    hasLastHit_ = false;
    lastMove_ = -1e9;
    _isRubbing = false;
    SaveFill();
}

bool DamagedToy::SaveFill() {
    DamagePlace* place = current_.get();
    // The exact comparison works because _savedFill is a plain copy of the fill, not a value
    // worked out again.
    if (!place || !levelMeta_ || place->Fill() == _savedFill) return false;
    if (!levelMeta_->GetStage(place->StageID()) ||
        !levelMeta_->GetStage(place->StageID())->GetDamageSettings(place->DamageID()))
        return false;
    GameInfo::Level::SetDamageFill(levelMeta_, place->StageID(), place->DamageID(), place->Fill());
    _savedFill = place->Fill();
    ++_saveCount;
    lastSave_ = engine().time.unscaledTime;
    return true;
}

void DamagedToy::OnApplicationPause(bool paused) {
    if (paused && SaveFill()) eng::PlayerPrefs::Save();
}

void DamagedToy::OnApplicationFocus(bool focused) {
    if (!focused && SaveFill()) eng::PlayerPrefs::Save();
}

void DamagedToy::OnApplicationQuit() {
    SaveFill();  // the quit writes the store after every component has heard of it
}

void DamagedToy::PlaySquish() {
    const double now = engine().time.unscaledTime;
    // RubAt calls this on each step that rubs. At 60 frames a second the default 0.16 lets through
    // about six sounds a second.
    if (now - lastSquish_ < _squishInterval) return;
    lastSquish_ = now;
    SoundManagerLink* sounds = SoundManagerLink::Current();
    if (!sounds) return;
    if (eng::AudioSource* source = _squishSource.get()) {
        sounds->PlaySound(SoundManagerLink::kFillSquish, source, true);
    } else {
        sounds->PlayEffect(SoundManagerLink::kFillSquish, true, 0.0f);
    }
}

void DamagedToy::OnFilled(DamagePlace& place) {
    eng::Log::Info(fmt::format("Place filled: stage {0}, damage {1}", static_cast<int>(place.StageID()),
                               static_cast<int>(place.DamageID())));
    _isRubbing = false;
    SoundManagerLink::PlayEffectNow(SoundManagerLink::kPlaceFilled);
    // Ending a punch that still runs and restoring the rest scale keeps the next punch from
    // building on a half-punched size.
    punchTween_.Complete();
    transform().SetLocalScale(restScale_);
    punchTween_ = eng::Tweens::By(*this).PunchScale(transform(), _doneScale, _doneTime, 6, 0.6f);
    onPlaceFilled.Invoke(place.StageID(), place.DamageID());
}

void DamagedToy::Redraw() {
    eng::Mesh* mesh = mesh_.get();
    if (!mesh || baseVertices_.empty()) return;
    struct Dent {
        eng::Vector3 centre;
        float radius, depth, fill;
        eng::Color color;
    };
    std::vector<Dent> dents;
    for (const auto& ref : places_)
        if (const DamagePlace* place = ref.get(); place && place->IsUsed())
            dents.push_back({transform().InverseTransformPoint(place->transform().position()), place->Radius(),
                             place->Depth(), place->Fill(), place->Color()});
    std::vector<eng::Vector3>& vertices = mesh->EditVertices();
    std::vector<eng::Color>& colors = mesh->EditColors();
    // Starting from the base copies keeps repeated redraws from deepening the dents. Where places
    // overlap, their depths add up and their colours blend in the order of places_.
    vertices = baseVertices_;
    colors = baseColors_;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vector3 p = baseVertices_[i];
        for (const Dent& d : dents) {
            const float dist = glm::length(p - d.centre);
            // Between the radius and 1.1 times it only the colour applies, since DentDepth is zero
            // there. A place with radius 0 is skipped here too, which keeps the division below
            // from having a zero divisor.
            if (dist >= d.radius * 1.1f) continue;
            vertices[i] -= baseNormals_[i] * DentDepth(dist, d.radius, d.depth, d.fill);
            const float q = std::min(dist / d.radius, 1.0f);
            // The middle of an empty dent is darkest: the default _holeShade of 0.45 leaves 0.55
            // of the base colour, and at half fill 0.775.
            const float hole = (1.0f - q * q) * (1.0f - d.fill);
            eng::Color shaded = colors[i];
            const float k = 1.0f - _holeShade * hole;
            shaded = {shaded.r * k, shaded.g * k, shaded.b * k, shaded.a};
            colors[i] = Mix(shaded, d.color, Coverage(dist, d.radius, d.fill));
        }
    }
    // Normals from the bent surface, shared across seams.
    std::vector<eng::Vector3>& n = scratchNormals_;
    n.assign(vertices.size(), eng::Vector3(0.0f));
    const std::vector<uint32_t>& tris = mesh->triangles();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles weigh more in the shared normal.
        const eng::Vector3 f = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        n[weld_[a]] += f;
        n[weld_[b]] += f;
        n[weld_[c]] += f;
    }
    std::vector<eng::Vector3>& normals = mesh->EditNormals();
    normals.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const eng::Vector3 s = n[weld_[i]];
        const float len = glm::length(s);
        // A vertex in no triangle, or only in collapsed ones, sums to zero and keeps its base
        // normal instead of being divided by zero.
        normals[i] = len > 1e-12f ? s / len : baseNormals_[i];
    }
    mesh->RecalculateBounds();
}

}  // namespace silicone
