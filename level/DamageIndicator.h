// One damaged place in the restoring HUD's row: an icon whose fill shows when the place is done,
// tinted with its stage's target colour; a change of state punches the icon. The current place wears a
// halo, and its progress image rises with the place's fill while it is being rubbed.
#pragma once

#include "data/DamageID.h"
#include "data/StageID.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace silicone {

class DamageIndicator final : public eng::Component {
    ENG_COMPONENT(DamageIndicator, eng::Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_scaleTime", &DamageIndicator::_scaleTime);
        t.Field("_scale", &DamageIndicator::_scale);
        t.Field("_fill", &DamageIndicator::_fill);
        t.Field("_iconRT", &DamageIndicator::_iconRT);
        t.Field("_progress", &DamageIndicator::_progress);
        t.Field("_current", &DamageIndicator::_current);
        t.Field("_isFilled", &DamageIndicator::_isFilled);
        t.Field("_isCurrent", &DamageIndicator::isCurrent_);
        t.Field("_stageID", &DamageIndicator::stageID_);
        t.Field("_damageID", &DamageIndicator::damageID_);
        t.Field("_punchCount", &DamageIndicator::punchCount_);
    }

    silicone::StageID StageID() const { return stageID_; }
    void SetStageID(silicone::StageID v) { stageID_ = v; }
    silicone::DamageID DamageID() const { return damageID_; }
    void SetDamageID(silicone::DamageID v) { damageID_ = v; }
    bool IsFilled() const { return _isFilled; }
    bool IsCurrent() const { return isCurrent_; }
    // Punches started since creation.
    int PunchCount() const { return punchCount_; }

    void SetFillColor(eng::Color color);
    void FillState(bool isFilled);
    void Popup();
    // Halo on (the place the player works on) or off.
    void SetCurrent(bool isCurrent);
    // The current place's fill, 0 to 1.
    void SetProgress(float fill);

    void OnDestroy() override;

private:
    float _scaleTime = 0.3f;
    eng::Vector3 _scale{0.25f, 0.25f, 0.25f};
    eng::Ref<eng::Image> _fill;
    eng::Ref<eng::RectTransform> _iconRT;
    eng::Ref<eng::Image> _progress;
    eng::Ref<eng::Image> _current;
    bool _isFilled = false;
    bool isCurrent_ = false;
    silicone::StageID stageID_ = silicone::StageID::None;
    silicone::DamageID damageID_ = silicone::DamageID::None;
    int punchCount_ = 0;
    eng::Tween punch_;
};

}  // namespace silicone
