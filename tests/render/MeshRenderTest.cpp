/*
 * Draws small scenes offscreen through RenderTest and compares single pixels with colours worked
 * out by hand. The drawing tests build their objects, call Capture to fill the fixture's pixel
 * buffer and read it back with At or AtScreen, so a check after a change needs a new Capture
 * first. WorldToScreenPoint turns world points into the pixels to sample. Together the tests cover
 * lighting, material ownership, a shader registered at run time, blend order, mesh changes and
 * sprites.
 */
#include <numbers>

#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class MeshRenderTest : public RenderTest {
protected:
    GameObject* MakeBox(const Color& color, float yawDegrees) {
        GameObject* go = GameObject::Create("Box");
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
        auto* r = go->AddComponent<MeshRenderer>();
        // The colour goes into this renderer's own material copy, so boxes made here can differ in
        // colour without touching a shared material.
        r->material()->SetColor(color);
        go->transform().SetEulerAngles({0, yawDegrees, 0});
        return go;
    }
    Light* MakeLight(float intensity) {
        GameObject* go = GameObject::Create("Sun");
        Light* l = go->AddComponent<Light>();
        l->intensity = intensity;
        return l;  // forward +z: the light shines along the camera's view
    }
    // Ambient light is a neutral grey, which lets a test fold it into one brightness factor for
    // all three channels.
    void SetAmbient(float a) {
        GameObject::Create("Settings")->AddComponent<RenderSettings>()->ambientLight = Color(a, a, a, 1.0f);
    }
};

// Each visible face is albedo x (ambient + light x cos), with the light shining along +z.
TEST_F(MeshRenderTest, LitBoxFacesFollowLambert) {
    // The yaw is about 36.87 degrees, the angle of a 3-4-5 triangle. The front normal turns away
    // from the light by that angle (cos 0.8) and the side normal by the remaining 53.13 degrees
    // (cos 0.6).
    const float yaw = glm::degrees(std::atan2(3.0f, 4.0f));  // faces at cos 0.8 and 0.6 to the light
    Camera* cam = MakeCamera();
    const Color albedo(1.0f, 0.5f, 0.25f, 1.0f);
    GameObject* box = MakeBox(albedo, yaw);
    MakeLight(0.8f);
    SetAmbient(0.1f);
    Capture();

    struct Face {
        Vector3 localCentre;
        float cosine;
    } faces[] = {{{0, 0, -0.5f}, 0.8f}, {{0.5f, 0, 0}, 0.6f}};
    for (const Face& f : faces) {
        const Vector3 world = box->transform().TransformPoint(f.localCentre);
        // The front face gets 0.1 + 0.8 x 0.8 = 0.74, so about (189, 94, 47); the side face gets
        // 0.1 + 0.8 x 0.6 = 0.58, so about (148, 74, 37).
        const float k = 0.1f + 0.8f * f.cosine;
        const Pixel want = ToPixel({albedo.r * k, albedo.g * k, albedo.b * k, 1.0f});
        const Pixel got = AtScreen(cam->WorldToScreenPoint(world));
        EXPECT_TRUE(Near(got, want)) << "face cos " << f.cosine << ": got " << got << ", want " << want;
    }
    // Away from the box: the background.
    EXPECT_EQ(At(2, 2), ToPixel(cam->backgroundColor));
}

TEST_F(MeshRenderTest, MaterialCopiesAreOwnedAndSharedMaterialsAreShared) {
    Material* shared = Assets::Keep(std::make_unique<Material>("Lit"), "test:shared");
    GameObject* a = MakeBox(Color::white(), 0);
    GameObject* b = MakeBox(Color::white(), 0);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    // MakeBox has already given both renderers a white copy of their own. Setting the shared
    // material has to displace it, or the colour read back below would still be white.
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    shared->SetColor(Color::red());
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::red());

    // Asking for material() is what makes the copy. rb is read only through sharedMaterial() from
    // here on, so it stays on the shared one.
    Material* own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "a second call keeps the same copy";
    own->SetColor("_Color", Color::green());
    EXPECT_EQ(shared->color(), Color::red()) << "writing the copy leaves the shared material";
    EXPECT_EQ(rb->sharedMaterial(), shared);

    // A Ref turns false once its object is destroyed, so it can be tested where the raw pointer
    // would dangle. DestroyImmediate lets the check follow at once, without running a frame.
    Ref<Material> weak = own;
    DestroyImmediate(a);
    EXPECT_FALSE(weak) << "the copy dies with its renderer";
}

TEST_F(MeshRenderTest, GameShaderWithItsOwnPropertiesDraws) {
    ShaderDesc d;
    d.name = "Test/Progress";
    d.properties = {{"_MainColor", ShaderPropertyType::Color, Vector4(1.0f)},
                    {"_BlurColor", ShaderPropertyType::Color, Vector4(0.0f, 0.0f, 0.0f, 1.0f)},
                    {"_Progress", ShaderPropertyType::Float, Vector4(0.0f)}};
    d.mainColor = "_MainColor";
    // Left of u = _Progress shows _BlurColor, the rest _MainColor (unlit).
    d.fragmentSource = "void main() { fragColor = v_UV.x < _Progress ? _BlurColor : _MainColor; }";
    // Registration has to come before the Material below, which finds its shader by this name. The
    // fragment source declares neither its properties nor v_UV and fragColor, so those
    // declarations are supplied when the shader is built.
    Shader::Register(d);

    Camera* cam = MakeCamera();
    GameObject* quad = GameObject::Create("Quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Quad"));
    // Four units wide, the quad spans x from -2 to 2. The sample at x = -1 therefore has u = 0.25,
    // below the progress of 0.5, and the one at x = 1 has u = 0.75.
    quad->transform().SetLocalScale({4, 4, 1});
    auto* r = quad->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::Keep(std::make_unique<Material>("Test/Progress"), "test:progress"));
    Material* m = r->material();
    m->SetColor("_MainColor", Color(0, 0, 1, 1));
    m->SetColor("_BlurColor", Color(1, 1, 0, 1));
    m->SetFloat("_Progress", 0.5f);
    EXPECT_EQ(m->color(), Color(0, 0, 1, 1)) << "the shader names its main colour";
    Capture();
    const Pixel left = AtScreen(cam->WorldToScreenPoint({-1, 0, 0}));
    const Pixel right = AtScreen(cam->WorldToScreenPoint({1, 0, 0}));
    EXPECT_EQ(left, (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(right, (Pixel{0, 0, 255, 255}));
}

TEST_F(MeshRenderTest, TransparentMaterialsDrawInRenderQueueOrder) {
    MakeCamera({0, 0, -5}, Color::black());
    auto quad = [&](const Color& c, float z, int queue) {
        GameObject* go = GameObject::Create("Quad");
        go->transform().SetPosition({0, 0, z});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Quad"));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Assets::DefaultMaterial("Unlit/Transparent"));
        // Colour and queue are set on the renderer's own copy, since both quads start from the
        // same default material. The returned pointer is good only while that renderer lives.
        Material* m = r->material();
        m->SetColor(c);
        m->SetRenderQueue(queue);
        return m;
    };
    // The nearer quad has the lower queue: the queue, not the distance, decides.
    Material* nearer = quad(Color(1, 0, 0, 0.5f), -1.0f, 3001);
    Material* farther = quad(Color(0, 0, 1, 0.5f), 0.0f, 3002);
    // Red at half alpha over black gives (0.5, 0, 0); blue at half alpha over that gives (0.25, 0,
    // 0.5). Sorting by distance would draw the farther blue first and give (0.5, 0, 0.25) instead.
    Capture();
    // Red over black, then blue over that: blue on top.
    EXPECT_TRUE(Near(At(45, 80), ToPixel(Color(0.25f, 0.0f, 0.5f, 1.0f)))) << At(45, 80);
    // Blue now has the lower queue and is drawn first, so the two shares swap although neither
    // quad has moved.
    farther->SetRenderQueue(3000);
    Capture();
    EXPECT_TRUE(Near(At(45, 80), ToPixel(Color(0.5f, 0.0f, 0.25f, 1.0f)))) << At(45, 80);
    // A queue of -1 removes the material's override.
    nearer->SetRenderQueue(-1);
    EXPECT_EQ(nearer->renderQueue(), RenderQueue::Transparent) << "back to the shader's";
}

TEST_F(MeshRenderTest, SwappedAndEditedMeshesAreDrawnAsTheyAreNow) {
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* go = MakeBox(Color::white(), 0);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Assets::DefaultMaterial("Unlit"));
    auto* filter = go->GetComponent<MeshFilter>();
    const Camera* cam = Camera::main();
    // Near the corner of the box's front face, inside the box but outside a sphere of the same size.
    const Vector3 corner = cam->WorldToScreenPoint({0.45f, 0.45f, -0.5f});
    Capture();
    EXPECT_EQ(AtScreen(corner), (Pixel{255, 255, 255, 255}));
    // The camera ray through the sampled pixel passes about 0.70 from the origin, so it misses a
    // sphere of radius 0.5 and shows the background.
    filter->SetSharedMesh(Assets::PrimitiveMesh("Sphere"));
    Capture();
    EXPECT_EQ(AtScreen(corner), (Pixel{0, 0, 0, 255}));

    // A deformer bends the filter's own copy; the shared sphere stays as it was.
    Mesh* own = filter->mesh();
    EXPECT_NE(own, Assets::PrimitiveMesh("Sphere"));
    // Doubling the vertices makes the radius 1, which the same ray does hit. No upload call
    // follows the edit: the next Capture and the renderer's bounds have to pick it up by
    // themselves.
    for (Vector3& v : own->EditVertices()) v *= 2.0f;
    Capture();
    EXPECT_EQ(AtScreen(corner), (Pixel{255, 255, 255, 255}));
    EXPECT_NEAR(Assets::PrimitiveMesh("Sphere")->bounds().size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(go->GetComponent<MeshRenderer>()->bounds().size().x, 2.0f, 1e-4f);
}

TEST_F(MeshRenderTest, SpritesDrawTheirRectangleOfTheTextureTintedAndFlipped) {
    MakeCamera({0, 0, -5}, Color::black());
    auto tex = std::make_unique<Texture>(2, 1);
    // Point filtering keeps the two texels from blending, so the exact comparisons below hold.
    // Settings and pixels are written before the move, after which tex is null.
    tex->filterMode = Texture::FilterMode::Point;
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::blue());
    Texture* t = Assets::Keep(std::move(tex), "test:sprite.png");
    // At one pixel per unit with a centred pivot, the sprite covers x from -1 to 1 and y from -0.5
    // to 0.5. Each texel is one unit wide, with its centre at x = -0.5 or 0.5.
    Sprite* sprite = Assets::Keep(Sprite::Create(t, {0, 0, 2, 1}, Vector2(0.5f), 1.0f), "test:sprite");
    GameObject* go = GameObject::Create("Sprite");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    const Camera* cam = Camera::main();
    const Vector3 left = cam->WorldToScreenPoint({-0.5f, 0, 0}),
                  right = cam->WorldToScreenPoint({0.5f, 0, 0});
    Capture();
    EXPECT_EQ(AtScreen(left), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(AtScreen(right), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(AtScreen(cam->WorldToScreenPoint({0, 0.7f, 0})), (Pixel{0, 0, 0, 255})) << "one unit high";
    // The flip swaps the texels about the pivot, and half alpha over black halves each to about
    // 128.
    r->flipX = true;
    r->color = Color(1, 1, 1, 0.5f);
    Capture();
    EXPECT_TRUE(Near(AtScreen(left), Pixel{0, 0, 128, 255})) << AtScreen(left);
    EXPECT_TRUE(Near(AtScreen(right), Pixel{128, 0, 0, 255})) << AtScreen(right);
}

}  // namespace
}  // namespace eng::test
