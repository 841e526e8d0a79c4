// The visible lump of silicone in one rolling machine: feeding, rolling, colour sweeps and swirls,
// stopping and twisting into the product.
#pragma once

#include <cstdint>
#include <vector>

#include "mixing/RollingSettings.h"
#include "platform/assets.h"
#include "platform/math.h"
#include "platform/render/Renderer.h"
#include "platform/scene.h"
#include "platform/schedule.h"
#include "platform/tween.h"

namespace eng {
class Prefab;  // platform/prefab.h, in the files that make templates
}

namespace silicone {

class SiliconeInclusion;
class VertexAnimationPlayer;

class RollingSilicone final : public eng::Component {
    ENG_COMPONENT(RollingSilicone, eng::Component)
public:
    template <class B>
    static void Reflect(B& t);

    static constexpr int kFirstInclusionOrder = 3000;

    // Raised with true at the start of every rolling step and with false at every added colour.
    eng::Action<bool> _checkCheckmarkEvent;

    // Cleared by the first completed feeding of machine 0 (the cube row is laid out then); set again by
    // every new run (a new engine) and by every machine 0 made (a shop scene loaded again).
    static inline bool isFirst = true;

    bool IsRolling() const { return _isRolling; }
    eng::Color MixedColor() const { return _mixedColor; }
    eng::Color AddedColor() const { return _addedColor; }
    int InclussionOrder() const { return _inclussionOrder; }
    // Swirls still running.
    int RunningInclusions() const;
    eng::GameObject* SiliconInclusion() const { return siliconInclusion.get(); }
    eng::GameObject* SiliconeModel() const { return _siliconeModel.get(); }
    eng::Material* MainMaterial() const { return _mainMaterial.get(); }
    eng::Material* WallMaterial() const { return _wallMaterial.get(); }
    bool SweepRunning() const { return _blurColorTW.IsActive(); }

    void Setup();
    void ShowUnwind();
    void RollingAnimation();
    // color: the new mixed colour; preMixedColor: the cube colour.
    void AddColor(eng::Color color, eng::Color preMixedColor);
    void ResetColor();
    void SetStopTrigger(bool value) { _stopTrigger = value; }
    void StopRotation();
    void TwistSilicone();
    void OnUnwindAnimationComplete(int32_t machineID);
    void OnFullCompleteUnwind(int32_t machineID);
    void OnTwisted(int32_t machineID);
    void OnInclusionHide(SiliconeInclusion* inclusion);
    void CheckColors(float rotateTime);
    void SetRandomTexture();

    void Awake() override;

private:
    eng::Routine TwistRolling();
    // The end of a twist cycle: the hum fades, mixing-finished, the tutorial's throw hint. Runs once
    // per twist, also when the product is served or thrown before it has slid out.
    void EndTwist();
    void TakeMaterials();
    void RollingStepDone();
    void FirstFeedingDone(int32_t machineID);
    eng::Transform* Turning() const;
    const RollingSettings& Settings() const;

    eng::Asset<RollingSettings> _settings;
    eng::Ref<eng::GameObject> _rollingSilicone;
    int32_t machineID = 0;
    eng::Ref<VertexAnimationPlayer> _rollUnwind;
    eng::Ref<eng::GameObject> _siliconeModel;
    eng::Ref<VertexAnimationPlayer> _rollTwist;
    eng::Ref<eng::Renderer> _rollTwistRenderer;
    eng::Ref<eng::GameObject> _rollTwistTransform;
    eng::Ref<eng::Renderer> _siliconRenderer;
    eng::Ref<eng::Renderer> _siliconWallRenderer;
    eng::Asset<eng::Prefab> _inclusionPrefab;
    eng::Quaternion _startRotation = eng::QuaternionIdentity();
    eng::Quaternion _unwindStartRotation = eng::QuaternionIdentity();
    eng::Vector3 _twistStartPosition{-1.03f, -0.499f, 0.006f};
    bool _isRolling = false;
    eng::Color _addedColor = eng::Color::white();
    eng::Color _mixedColor = eng::Color::white();
    std::vector<eng::Ref<SiliconeInclusion>> _colors;
    int _inclussionOrder = kFirstInclusionOrder;
    eng::Tween _rotateTW, _blurProgrwssTW, _blurColorTW, _wallColorTW;
    bool _stopTrigger = false;
    bool _twisting = false;
    eng::Ref<eng::Material> _mainMaterial, _wallMaterial;
    eng::Ref<eng::GameObject> siliconInclusion;
};

template <class B>
void RollingSilicone::Reflect(B& t) {
    using S = RollingSilicone;
    t.Field("_settings", &S::_settings);
    t.Field("_rollingSilicone", &S::_rollingSilicone);
    t.Field("machineID", &S::machineID);
    t.Field("_rollUnwind", &S::_rollUnwind);
    t.Field("_siliconeModel", &S::_siliconeModel);
    t.Field("_rollTwist", &S::_rollTwist);
    t.Field("_rollTwistRenderer", &S::_rollTwistRenderer);
    t.Field("_rollTwistTransform", &S::_rollTwistTransform);
    t.Field("_siliconRenderer", &S::_siliconRenderer);
    t.Field("_siliconWallRenderer", &S::_siliconWallRenderer);
    t.Field("_inclusionPrefab", &S::_inclusionPrefab);
    t.Property(
        "_startRotation", [](const S& s) { return eng::EulerFromQuaternion(s._startRotation); },
        [](S& s, eng::Vector3 v) { s._startRotation = eng::QuaternionFromEuler(v); });
    t.Property(
        "_unwindStartRotation", [](const S& s) { return eng::EulerFromQuaternion(s._unwindStartRotation); },
        [](S& s, eng::Vector3 v) { s._unwindStartRotation = eng::QuaternionFromEuler(v); });
    t.Field("_twistStartPosition", &S::_twistStartPosition);
    t.Field("_isRolling", &S::_isRolling);
    t.Field("_addedColor", &S::_addedColor);
    t.Field("_mixedColor", &S::_mixedColor);
    t.Field("_colors", &S::_colors);
    t.Field("_inclussionOrder", &S::_inclussionOrder);
    // Tween handles read as whether they run.
    t.Property(
        "_rotateTW", [](const S& s) { return s._rotateTW.IsActive(); }, [](S&, bool) {});
    t.Property(
        "_blurProgrwssTW", [](const S& s) { return s._blurProgrwssTW.IsActive(); }, [](S&, bool) {});
    t.Property(
        "_blurColorTW", [](const S& s) { return s._blurColorTW.IsActive(); }, [](S&, bool) {});
    t.Property(
        "_wallColorTW", [](const S& s) { return s._wallColorTW.IsActive(); }, [](S&, bool) {});
    t.Field("_stopTrigger", &S::_stopTrigger);
    t.Field("_twisting", &S::_twisting);
    t.Field("_mainMaterial", &S::_mainMaterial);
    t.Field("_wallMaterial", &S::_wallMaterial);
    t.Field("siliconInclusion", &S::siliconInclusion);
    t.Property(
        "isFirst", [](const S&) { return S::isFirst; }, [](S&, bool v) { S::isFirst = v; });
}

}  // namespace silicone
