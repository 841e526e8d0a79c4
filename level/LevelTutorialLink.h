// What the level flow tells the level tutorial (TutorialManager implements it): the milestones of the
// first level, the cube presses, the lump's check marks and the end of the level. The tutorial lives
// above the level flow, so the flow reaches it through this seam on the object the scene names.
#pragma once

#include "level/TutorialStep.h"
#include "platform/scene.h"

namespace silicone {

class Stage;

class LevelTutorialLink {
public:
    virtual ~LevelTutorialLink() = default;

    // The first component of the object that implements the link, or null.
    static LevelTutorialLink* Of(eng::GameObject* go) {
        return go ? go->GetComponent<LevelTutorialLink>() : nullptr;
    }

    // The stage whose recipe is taught; set before OnTutorialStarted.
    virtual void SetStage(const Stage* stage) = 0;
    virtual void OnTutorialStarted() = 0;
    virtual void OnTutorialStepDone(TutorialStep step) = 0;
    virtual void OnSiliconeCubeSelected() = 0;
    virtual void OnSiliconeCubeDeselected() = 0;
    virtual void OnCheckDone(bool isCorrect) = 0;
    virtual void OnGameOver() = 0;
    virtual bool IsTutorialDone() const = 0;
};

}  // namespace silicone
