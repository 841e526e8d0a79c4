// The level label of the level scene: "Level N" for the current level (counted from 1).
#pragma once

#include <string>

#include "app/UIElement.h"
#include "platform/ui.h"

namespace silicone {

class LevelMeta;

class LevelNumberUIE final : public UIElement {
    ENG_COMPONENT(LevelNumberUIE, UIElement)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("_levelNumberTMP", &LevelNumberUIE::_levelNumberTMP);
    }

    // "Level {0}" with the level index counted from 1.
    static std::string LevelText(int32_t levelIndex);
    void UpdateInfo();
    void OnLevelChoosed(const LevelMeta* levelMeta);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Text> _levelNumberTMP;
};

}  // namespace silicone
