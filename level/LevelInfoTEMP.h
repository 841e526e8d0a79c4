// The info label of the provisional select panel: emptied for a chosen level without stages.
#pragma once

#include "app/UIElement.h"
#include "platform/ui.h"

namespace silicone {

class LevelMeta;

class LevelInfoTEMP final : public UIElement {
    ENG_COMPONENT(LevelInfoTEMP, UIElement)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_infoTMP", &LevelInfoTEMP::_infoTMP);
    }

    void OnLevelChoosed(const LevelMeta* levelMeta);
    void UpdateInfo() {}
    void OnStageChanged() {}
    void OnRestoringFinished() {}

    const LevelMeta* Level() const { return _levelMeta; }

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Text> _infoTMP;
    const LevelMeta* _levelMeta = nullptr;
};

}  // namespace silicone
