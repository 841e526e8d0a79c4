// An engine with its tween manager, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/tween.h"

// Gives each test its own engine and steps that engine's tween manager directly, passing one dt as
// both of Animate's times, so tweens advance by exact amounts without a whole engine frame
// running.
class TweenFixture : public ::testing::Test {
public:
    eng::Engine engine;
    eng::TweenManager& tweens = eng::TweenManager::Of(engine);

    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) tweens.Animate(dt, dt);
    }
    eng::GameObject* Make(const char* name, eng::Transform* parent = nullptr) {
        return eng::GameObject::Create(name, parent);
    }
};

inline void ExpectNear(const eng::Vector3& a, const eng::Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
