// A damaged silicone toy of the restoring phase. Its places (DamagePlace children) are dents in its
// mesh; a press held on the toy (a Draggable in Hold mode on the same object) that rubs over the
// current place fills it with the mixed colour: the dent rises and takes the colour as the fill goes
// from 0 to 1. Squish sounds follow the rubbing finger (one per _squishInterval while it rubs); the fill is saved as it changes, at most once
// per _saveInterval (and at release and at 1); at 1 the toy punches, a chime plays and onPlaceFilled
// runs. A marker pulses over the current place until it is full.
#pragma once

#include <vector>

#include "data/DamageID.h"
#include "data/StageID.h"
#include "level/DamagePlace.h"
#include "platform/audio.h"
#include "platform/input/Draggable.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"

namespace silicone {

class LevelMeta;

class DamagedToy final : public eng::Component {
    ENG_COMPONENT(DamagedToy, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_draggable", &DamagedToy::_draggable);
        t.Field("_squishSource", &DamagedToy::_squishSource);
        t.Field("_squishInterval", &DamagedToy::_squishInterval).Range(0.02, 2.0);
        t.Field("_saveInterval", &DamagedToy::_saveInterval).Range(0.0, 10.0);
        t.Field("_rubHold", &DamagedToy::_rubHold).Range(0.0, 1.0);
        t.Field("_turnTime", &DamagedToy::_turnTime).Range(0.0, 5.0);
        t.Field("_flashTime", &DamagedToy::_flashTime).Range(0.0, 5.0);
        t.Field("_doneScale", &DamagedToy::_doneScale);
        t.Field("_doneTime", &DamagedToy::_doneTime).Range(0.0, 5.0);
        t.Field("_holeShade", &DamagedToy::_holeShade).Range(0.0, 1.0);
        t.Field("_fillColor", &DamagedToy::_fillColor);
        t.Field("_marker", &DamagedToy::_marker);
        t.Field("_camera", &DamagedToy::_camera);
        t.Field("_currentStage", &DamagedToy::_currentStage);
        t.Field("_currentDamage", &DamagedToy::_currentDamage);
        t.Field("_isRubbing", &DamagedToy::_isRubbing);
        t.Field("_savedFill", &DamagedToy::_savedFill);
        t.Field("_saveCount", &DamagedToy::_saveCount);
    }

    // Reads the places' rates and areas from the level and their fills from its save record
    // (a stored fill outside 0..1 is clamped and logged); without a level they keep their own.
    void Setup(const LevelMeta* levelMeta);
    // The colour the silicone fills with.
    void SetFillColor(eng::Color color);
    eng::Color FillColor() const { return _fillColor; }
    // Makes a place current and turns the toy to show it; false (and logged) when the toy has no such place.
    bool SetCurrentPlace(StageID stageID, DamageID damageID);
    DamagePlace* CurrentPlace() const { return current_.get(); }
    // A finger is on the toy.
    bool IsHeld() const { return _draggable && _draggable->isHeld(); }
    DamagePlace* FindPlace(StageID stageID, DamageID damageID) const;
    const std::vector<eng::Ref<DamagePlace>>& Places() const { return places_; }
    // Sets a place's fill and redraws its dent (no save).
    void SetPlaceFill(DamagePlace& place, float fill);
    // One rub step at a world point: fills the current place when the point is within its area and
    // the finger moved within the last _rubHold seconds. Returns the fill gained.
    float RubAt(const eng::Vector3& worldPoint, float dt);
    // The current place's glow pulses quick and wide for a moment (Next refused).
    void FlashMarker();
    bool IsFlashing() const;
    // Saves the current place's fill now when it changed since the last save; true when it did.
    bool SaveFill();
    int SaveCount() const { return _saveCount; }

    // The dent's depth at a distance from the place's centre, for fill 0..1 (positive: inward).
    static float DentDepth(float distance, float radius, float depth, float fill);
    // How much of the silicone colour a point at that distance shows at that fill (0..1).
    static float Coverage(float distance, float radius, float fill);

    // (stage, damage) of the place that reached 1.
    eng::Action<StageID, DamageID> onPlaceFilled;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // A pause, a lost focus or a quit with the finger still rubbing keeps the fill reached: the store is
    // written for the last time before the scene goes away.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnHold(eng::Vector3 worldPoint);
    void OnRelease();
    void CaptureMesh();
    void Redraw();
    void PlaySquish();
    void OnFilled(DamagePlace& place);

    eng::Ref<eng::Draggable> _draggable;
    eng::Ref<eng::AudioSource> _squishSource;
    float _squishInterval = 0.16f;
    float _saveInterval = 0.5f;
    float _rubHold = 0.12f;
    float _turnTime = 0.6f;
    float _flashTime = 1.2f;
    eng::Vector3 _doneScale{0.12f, 0.12f, 0.12f};
    float _doneTime = 0.45f;
    float _holeShade = 0.45f;
    eng::Color _fillColor{0.95f, 0.35f, 0.55f, 1.0f};
    // A soft glow that pulses over the current place while it waits for the finger; it faces _camera
    // (the main camera when not set).
    eng::Ref<eng::Transform> _marker;
    eng::Ref<eng::Camera> _camera;
    StageID _currentStage = StageID::None;
    DamageID _currentDamage = DamageID::None;
    bool _isRubbing = false;
    float _savedFill = 0.0f;
    int _saveCount = 0;

    const LevelMeta* levelMeta_ = nullptr;
    std::vector<eng::Ref<DamagePlace>> places_;
    eng::Ref<DamagePlace> current_;
    eng::Ref<eng::Mesh> mesh_;
    std::vector<eng::Vector3> baseVertices_, baseNormals_;
    std::vector<eng::Color> baseColors_;
    std::vector<uint32_t> weld_;  // vertex -> first vertex at the same position (seams stay closed)
    std::vector<eng::Vector3> scratchNormals_;
    eng::Vector3 lastHit_{0.0f};
    bool hasLastHit_ = false;
    double lastMove_ = -1e9;
    double lastSquish_ = -1e9;
    double lastSave_ = -1e9;
    double flashUntil_ = -1e9;
    eng::Tween turnTween_, punchTween_;
    eng::Vector3 restScale_{1.0f};
};

}  // namespace silicone
