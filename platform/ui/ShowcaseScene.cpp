/*
 * Builds a fixed demonstration scene as one object tree and stores pointers to its notable parts
 * in the caller's ShowcaseScene. Small helpers create a parented object and dress it as a coloured
 * mesh or a UI rectangle. BuildShowcaseScene uses them to add the camera and lights, the solids,
 * the particles, a world-space tag and finally the screen canvas. The button's listener writes
 * back into the caller's record, which ties the scene to that record after the build.
 */
#include "platform/ui/ShowcaseScene.h"

#include "platform/highlight.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace eng {
namespace {

GameObject* Child(const char* name, GameObject* parent) {
    return GameObject::Create(name, &parent->transform());
}

// Returns the renderer so the caller can go on to rotate the object or add components to it.
MeshRenderer* Solid(GameObject* parent, const char* name, const char* primitive, const Vector3& pos,
                    const Color& color, const Vector3& scale = Vector3(1.0f)) {
    GameObject* go = Child(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh(primitive));
    auto* r = go->AddComponent<MeshRenderer>();
    Material* m = r->material();
    m->SetColor(color);
    m->SetFloat("_Glossiness", 0.35f);
    return r;
}

// With equal anchors, size is the rectangle's own size; with stretched anchors it is added to the
// anchored span, so negative values leave a margin.
RectTransform* UiChild(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pos, Vector2 size, Vector2 pivot = Vector2(0.5f)) {
    GameObject* go = Child(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

}  // namespace

// Sets the pointers in s but leaves s.clicks as it was, so a reused record goes on counting from
// its old value.
void BuildShowcaseScene(ShowcaseScene& s) {
    GameObject* root = GameObject::Create("Showcase");
    s.root = root;

    GameObject* camGo = Child("Main Camera", root);
    camGo->transform().SetLocalPosition({0.0f, 5.2f, -9.0f});
    // The pitch aims the view at the solids: 9 units ahead it drops 9 * tan(26°), about 4.4, from
    // height 5.2 to about 0.8.
    camGo->transform().SetLocalEulerAngles({26.0f, 0.0f, 0.0f});
    s.camera = camGo->AddComponent<Camera>();
    s.camera->fieldOfView = 50.0f;
    s.camera->clearFlags = CameraClearFlags::SolidColor;
    s.camera->backgroundColor = Color(0.62f, 0.80f, 0.93f, 1.0f);

    GameObject* sun = Child("Sun", root);
    sun->transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>()->intensity = 0.85f;
    Child("Render Settings", root)->AddComponent<RenderSettings>()->ambientLight =
        Color(0.38f, 0.38f, 0.42f, 1.0f);

    Solid(root, "Floor", "Plane", {0, 0, 4}, Color(0.93f, 0.86f, 0.76f, 1.0f), {4.0f, 1.0f, 4.0f});
    // Height 0.6 is half the 1.2 scale, which rests a one-unit mesh on the floor at y = 0.
    MeshRenderer* box = Solid(root, "Rounded Box", "RoundedBox", {-1.5f, 0.6f, 0.0f},
                              Color(0.96f, 0.45f, 0.62f, 1.0f), Vector3(1.2f));
    box->transform().SetLocalEulerAngles({0.0f, 25.0f, 0.0f});
    s.outlined = &box->gameObject();
    s.highlight = s.outlined->AddComponent<HighlightEffect>();
    s.highlight->outlineColor = Color(0.1f, 0.1f, 0.12f, 1.0f);
    s.highlight->outlineWidth = 2.0f;
    s.highlight->SetHighlighted(true);
    Solid(root, "Sphere", "Sphere", {1.4f, 0.6f, 0.2f}, Color(0.25f, 0.72f, 0.70f, 1.0f), Vector3(1.2f));
    Solid(root, "Cylinder", "Cylinder", {0.0f, 0.6f, 2.4f}, Color(0.98f, 0.80f, 0.25f, 1.0f),
          {0.9f, 0.6f, 0.9f});
    Solid(root, "Capsule", "Capsule", {2.3f, 1.0f, 3.4f}, Color(0.60f, 0.45f, 0.85f, 1.0f), Vector3(1.0f));
    MeshRenderer* torus =
        Solid(root, "Torus", "Torus", {-2.3f, 0.45f, 3.2f}, Color(0.98f, 0.55f, 0.25f, 1.0f), Vector3(1.8f));
    torus->transform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});

    // Confetti over the middle: a seeded burst that repeats every 2.5 seconds.
    GameObject* fx = Child("Confetti", root);
    fx->transform().SetLocalPosition({0.0f, 1.2f, 0.8f});
    // Turns the emitter's forward axis upwards, so the cone throws the confetti into the air.
    fx->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    s.burst = fx->AddComponent<ParticleSystem>();
    s.burst->randomSeed = 7;
    s.burst->duration = 2.5f;
    // With no steady rate, the particles come from the bursts entry alone.
    s.burst->rateOverTime = 0.0f;
    s.burst->bursts = {{0.0f, 60, 1, 0.01f}};
    // The longest life, 2.4, is shorter than the 2.5 duration, so one burst is gone before the
    // next starts.
    s.burst->startLifetime = {1.6f, 2.4f};
    s.burst->startSpeed = {2.5f, 4.0f};
    s.burst->startSize = {0.12f, 0.22f};
    s.burst->startRotation = {0.0f, 360.0f};
    s.burst->angularVelocity = {-360.0f, 360.0f};
    s.burst->startColor = Color(1.0f, 0.25f, 0.35f, 1.0f);
    s.burst->startColor2 = Color(0.25f, 0.55f, 1.0f, 1.0f);
    s.burst->gravityModifier = 0.6f;
    s.burst->shapeAngle = 35.0f;
    s.burst->shapeRadius = 0.2f;
    s.burst->look = ParticleLook::Square;
    s.burst->simulationSpace = ParticleSimulationSpace::World;

    // A price tag over the sphere: a world-space canvas that faces the camera.
    GameObject* tag = Child("Price Tag", root);
    tag->transform().SetLocalPosition({1.4f, 1.75f, 0.2f});
    // Same pitch as the camera, which keeps the tag parallel to the view; change the two together.
    tag->transform().SetLocalEulerAngles({26.0f, 0.0f, 0.0f});
    // Shrinks canvas units to world units: the 160 x 64 rectangle below becomes 1.28 x 0.512.
    tag->transform().SetLocalScale(Vector3(0.008f));
    auto* tagCanvas = tag->AddComponent<Canvas>();
    tagCanvas->renderMode = RenderMode::WorldSpace;
    tag->AddComponent<RectTransform>()->SetSizeDelta({160.0f, 64.0f});
    RectTransform* bubble =
        UiChild("Bubble", tag, Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    bubble->gameObject().AddComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.92f);
    // Stretched over the tag but 12 units narrower, which leaves 6 on either side of the centred
    // pivot.
    RectTransform* price =
        UiChild("Price", tag, Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(-12.0f, 0.0f));
    s.worldLabel = price->gameObject().AddComponent<Text>();
    // Only the plus sign is bold; the label reads "+120".
    s.worldLabel->text = "<b>+</b>120";
    s.worldLabel->fontSize = 40.0f;
    s.worldLabel->alignment = TextAnchor::MiddleCenter;
    s.worldLabel->color = Color(0.10f, 0.55f, 0.20f, 1.0f);

    // The screen panel: a title, a filled bar and a button, on a canvas scaled from 720 x 1280.
    GameObject* ui = Child("Canvas", root);
    ui->AddComponent<Canvas>();
    auto* scaler = ui->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    // Zero matches the width alone: a screen 1080 pixels wide gives a scale of 1.5 whatever its
    // height.
    scaler->matchWidthOrHeight = 0.0f;
    ui->AddComponent<RectTransform>();
    // Spans the top edge: 720 - 60 = 660 units wide and 220 tall, hanging 30 below the top because
    // anchors and pivot sit at y = 1.
    RectTransform* panel =
        UiChild("Panel", ui, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -30.0f}, {-60.0f, 220.0f}, {0.5f, 1.0f});
    auto* panelImage = panel->gameObject().AddComponent<Image>();
    panelImage->color = Color(0.16f, 0.17f, 0.24f, 0.88f);
    panel->gameObject().AddComponent<CanvasGroup>();
    RectTransform* title = UiChild("Title", &panel->gameObject(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -20.0f},
                                   {-40.0f, 70.0f}, {0.5f, 1.0f});
    s.title = title->gameObject().AddComponent<Text>();
    // The short <#...> form pushes a colour like <color=...>, so it too is closed by </color>.
    s.title->text = "<b>Silicone</b> <#FFD24A>Shop</color>";
    s.title->fontSize = 52.0f;
    s.title->alignment = TextAnchor::MiddleCenter;
    s.title->raycastTarget = false;
    // Takes its width from the panel, 660 - 80 = 580 units, and sits 40 above the panel's bottom
    // edge.
    RectTransform* barBack = UiChild("Bar Back", &panel->gameObject(), {0.0f, 0.0f}, {1.0f, 0.0f},
                                     {0.0f, 40.0f}, {-80.0f, 44.0f}, {0.5f, 0.0f});
    barBack->gameObject().AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 1.0f);
    // Inset by 4 units on each side of the 580 x 44 back, giving 572 x 36 before the fill is
    // applied.
    RectTransform* bar =
        UiChild("Bar", &barBack->gameObject(), Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), {-8.0f, -8.0f});
    s.bar = bar->gameObject().AddComponent<Image>();
    s.bar->color = Color(0.35f, 0.85f, 0.40f, 1.0f);
    s.bar->type = Image::Type::Filled;
    s.bar->fillMethod = Image::FillMethod::Horizontal;
    s.bar->SetFillAmount(0.65f);
    s.bar->raycastTarget = false;
    RectTransform* label = UiChild("Bar Label", &barBack->gameObject(), Vector2(0.0f), Vector2(1.0f),
                                   Vector2(0.0f), Vector2(0.0f));
    // The caption is fixed text and is not kept in the record, so changing the fill through s.bar
    // does not update it.
    Text* pct = label->gameObject().AddComponent<Text>();
    pct->text = "65%";
    pct->fontSize = 30.0f;
    pct->alignment = TextAnchor::MiddleCenter;
    pct->raycastTarget = false;

    // Child of the canvas, not of the panel. Both anchors are the bottom centre, so 320 x 96 is
    // its full size, with its lower edge 90 units up.
    RectTransform* button =
        UiChild("Button", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {320.0f, 96.0f}, {0.5f, 0.0f});
    auto* buttonImage = button->gameObject().AddComponent<Image>();
    buttonImage->color = Color(0.96f, 0.45f, 0.62f, 1.0f);
    s.button = button->gameObject().AddComponent<Button>();
    // The listener keeps the address of s, so the record must also stay in place: after a copy or
    // move, presses still count in the original object.
    ShowcaseScene* self = &s;
    s.button->onClick.AddListener(self, [self] { ++self->clicks; });
    RectTransform* buttonText =
        UiChild("Label", &button->gameObject(), Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
    Text* bt = buttonText->gameObject().AddComponent<Text>();
    bt->text = "<b>Tap me</b>";
    bt->fontSize = 40.0f;
    bt->alignment = TextAnchor::MiddleCenter;
}

}  // namespace eng
