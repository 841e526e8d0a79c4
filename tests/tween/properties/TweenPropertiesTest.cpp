// The property helpers drive the real components and materials, and die with them.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/tween/TweenAudio.h"
#include "platform/tween/TweenRender.h"
#include "platform/tween/TweenUI.h"

using namespace eng;

namespace {

// Each test puts a component or material in a known state, starts helpers on it, steps the tween
// manager by hand and reads the value back from the object itself. Linear easing makes the value
// half way the plain average of start and end, so it can be stated outright. The manager reference
// is taken from the engine and so is declared after it. Step passes the same dt for both times,
// which keeps unscaled tweens level with the others.
class Properties : public ::testing::Test {
public:
    Engine engine;
    TweenManager& tweens = TweenManager::Of(engine);
    void Step(float dt) { tweens.Animate(dt, dt); }
};

TEST_F(Properties, AudioVolumeFadesAndStopsWithItsSource) {
    GameObject* go = GameObject::Create("hum");
    AudioSource* source = go->AddComponent<AudioSource>();
    source->SetVolume(0.0f);
    int done = 0;
    TweenFade(*source, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Step(0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(tweens.IsTweening(*source));
    Step(0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(done, 1);

    TweenFade(*source, 0.0f, 0.5f).OnComplete([&] { ++done; });
    // The source goes with its object before the second fade has run at all. The long step after
    // it must not call the callback, so done stays at 1, and no tween may remain counted.
    DestroyImmediate(go);
    Step(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Properties, CameraFieldOfViewAndSpriteColour) {
    GameObject* go = GameObject::Create("camera");
    Camera* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    TweenFieldOfView(*camera, 72.10477f, 1.5f);
    Step(1.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 72.10477f);

    GameObject* s = GameObject::Create("sprite");
    SpriteRenderer* sprite = s->AddComponent<SpriteRenderer>();
    sprite->color = Color(1.0f, 0.5f, 0.25f, 1.0f);
    TweenFade(*sprite, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(sprite->color, Color(1.0f, 0.5f, 0.25f, 0.5f));  // only alpha moves
    // The fade still has 0.5 s left towards alpha 0 when this starts. The single 2 s step finishes
    // both, and the colour tween's value must be the one that stands, alpha included.
    TweenColor(*sprite, Color::red(), 0.5f);
    Step(2.0f);
    EXPECT_EQ(sprite->color, Color::red());
}

TEST_F(Properties, MaterialColoursAndFloatsByPropertyName) {
    Material material("Unlit");
    material.SetColor("_BlurColor", Color::white());
    material.SetFloat("_ProgressBlur", 0.0f);
    TweenColor(material, "_BlurColor", Color(0.0f, 0.0f, 1.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    TweenFloat(material, "_ProgressBlur", 1.0f, 2.0f).SetEase(Ease::Linear);
    TweenFade(material, "_Tint", 0.5f, 0.0f);  // at once; an undeclared property still holds values
    EXPECT_FLOAT_EQ(material.GetColor("_Tint").a, 0.5f);
    Step(0.5f);
    EXPECT_EQ(material.GetColor("_BlurColor"), Color(0.5f, 0.5f, 1.0f, 1.0f));
    // The float runs for 2 s, twice as long as the colour, so after 0.5 s it is a quarter of the
    // way while the colour is half way.
    EXPECT_FLOAT_EQ(material.GetFloat("_ProgressBlur"), 0.25f);
    // Counts the colour and float tweens that are still running; the zero-length fade has already
    // finished and is not among them.
    EXPECT_EQ(tweens.KillTarget(material), 2);
}

TEST_F(Properties, UiFadesFillsAndAnchoredJumps) {
    GameObject* go = GameObject::Create("hud");
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    Image* image = go->AddComponent<Image>();
    RectTransform* rect = go->AddComponent<RectTransform>();
    group->alpha = 0.0f;
    image->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    image->SetFillAmount(1.0f);
    rect->SetAnchoredPosition(Vector2(10.0f, 20.0f));
    TweenFade(*group, 1.0f, 0.4f).SetEase(Ease::Linear).SetUnscaled();
    TweenFade(*image, 0.0f, 0.4f).SetEase(Ease::Linear);
    TweenFillAmount(*image, 0.5f, 0.4f).SetEase(Ease::Linear);
    // The jump ends where it starts, so only the arc moves the rect: 20 + 25 = 45 at the middle,
    // then back to 20.
    TweenJumpAnchorPos(*rect, Vector2(10.0f, 20.0f), 25.0f, 1, 0.4f).SetEase(Ease::Linear);
    Step(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    EXPECT_NEAR(rect->anchoredPosition().y, 45.0f, 1e-3f);  // the top of the jump in place
    Step(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, 20.0f, 1e-4f);
}

}  // namespace
