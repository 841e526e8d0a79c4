/*
 * A single test takes ScenesManager through showing and hiding an added scene and then through
 * StartGame, checking which scenes are loaded after each step. Requests finish over several
 * frames, so every call is followed by enough frames for the fake load steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeScenes.h"
#include "app/ScenesManager.h"
#include "platform/engine.h"

using namespace silicone;

namespace {

TEST(ScenesManager, ShowsAndHidesAddedScenesAndStartGameEndsOnTheMixingSceneAlone) {
    eng::Engine engine;
    auto& scenes = test::InstallFakeScenes(engine);
    scenes.Add("Menu")
        .Add(
            "Silicone_Mixing", [](eng::Scene& s) { eng::GameObject::CreateInScene("Mixing", s); }, 4)
        .Add(
            "Silicone_Deformation", [](eng::Scene& s) { eng::GameObject::CreateInScene("Deform", s); }, 2);
    engine.scenes.LoadScene("Menu");
    // Makes "Menu" active right away, before the manager is created in it.
    engine.scenes.ApplyRequests();
    auto* manager = eng::GameObject::Create("Scenes")->AddComponent<ScenesManager>();
    // StartGame ends with "Menu" unloaded, which would take the manager along if it stayed there.
    eng::DontDestroyOnLoad(&manager->gameObject());
    EXPECT_EQ(ScenesManager::Instance(), manager);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
    };

    manager->ShowDeformationScene();
    // The deformation scene needs 2 load steps, so 5 frames leave room for loading and activation.
    frames(5);
    EXPECT_NE(engine.scenes.GetSceneByName("Silicone_Deformation"), nullptr);
    EXPECT_NE(engine.scenes.GetSceneByName("Menu"), nullptr);
    manager->HideDeformationScene();
    frames(2);
    EXPECT_EQ(engine.scenes.GetSceneByName("Silicone_Deformation"), nullptr);

    manager->StartGame();
    // Covers both loads, of 4 and 2 steps, and the unloading that follows.
    frames(20);
    EXPECT_EQ(engine.scenes.GetSceneByName("Menu"), nullptr);
    EXPECT_NE(engine.scenes.GetSceneByName("Silicone_Mixing"), nullptr);
    EXPECT_EQ(engine.scenes.GetSceneByName("Silicone_Deformation"), nullptr);  // unloaded once both were done
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Silicone_Mixing");
}

}  // namespace
