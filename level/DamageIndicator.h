// One damaged place in the restoring HUD's row: an icon whose fill shows when the place is done,
// tinted with its stage's target colour; a change of state punches the icon.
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
        t.Field("_isFilled", &DamageIndicator::_isFilled);
        t.Field("_stageID", &DamageIndicator::stageID_);
        t.Field("_damageID", &DamageIndicator::damageID_);
        t.Field("_punchCount", &DamageIndicator::punchCount_);
    }

    silicone::StageID StageID() const { return stageID_; }
    void SetStageID(silicone::StageID v) { stageID_ = v; }
    silicone::DamageID DamageID() const { return damageID_; }
    void SetDamageID(silicone::DamageID v) { damageID_ = v; }
    bool IsFilled() const { return _isFilled; }
    // Punches started since creation.
    int PunchCount() const { return punchCount_; }

    void SetFillColor(eng::Color color);
    void FillState(bool isFilled);
    void Popup();

    void OnDestroy() override;

private:
    float _scaleTime = 0.3f;
    eng::Vector3 _scale{0.25f, 0.25f, 0.25f};
    eng::Ref<eng::Image> _fill;
    eng::Ref<eng::RectTransform> _iconRT;
    bool _isFilled = false;
    silicone::StageID stageID_ = silicone::StageID::None;
    silicone::DamageID damageID_ = silicone::DamageID::None;
    int punchCount_ = 0;
    eng::Tween punch_;
};

}  // namespace silicone
