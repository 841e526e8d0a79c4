// What a material uses decides the program it draws with; frames queued in the driver stay bounded;
// the shipped quality levels and a render scale from the command line.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets.h"
#include "tests/render/UiFixture.h"

namespace eng::test {
namespace {

class VariantTest : public RenderTest {
protected:
    // A lit quad facing the camera (normal -z), lit along the view by a light of the given intensity.
    MeshRenderer* MakeQuad(const char* mesh, const Color& albedo) {
        GameObject* go = GameObject::Create("Quad");
        go->transform().SetLocalScale({3, 3, 3});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh(mesh));
        auto* r = go->AddComponent<MeshRenderer>();
        r->material()->SetColor(albedo);
        return r;
    }
    void MakeLight(float intensity, const Vector3& euler = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Sun");
        go->transform().SetEulerAngles(euler);
        go->AddComponent<Light>()->intensity = intensity;
        GameObject::Create("Settings")->AddComponent<RenderSettings>()->ambientLight =
            Color(0.1f, 0.1f, 0.1f, 1);
    }
};

// One material through its changes: every change draws what the material now holds (no program of
// an earlier state stays in use).
TEST_F(VariantTest, TextureAndGlossChangesDrawAtOnce) {
    MakeCamera({0, 0, -5}, Color::black());
    MeshRenderer* r = MakeQuad("Quad", Color(1.0f, 0.5f, 0.25f, 1.0f));
    MakeLight(0.8f, {20, 0, 0});  // tilted: the quad's lambert term is cos 20
    Material* m = r->material();
    m->SetFloat("_Glossiness", 0.0f);
    Capture();
    const float k = 0.1f + 0.8f * std::cos(glm::radians(20.0f));
    const Pixel plain = At(45, 80);
    EXPECT_TRUE(Near(plain, ToPixel({k, 0.5f * k, 0.25f * k, 1}))) << plain;

    auto tex = Texture::Solid(Color(0.0f, 1.0f, 0.0f, 1.0f));
    m->SetTexture("_MainTex", tex.get());
    Capture();
    EXPECT_TRUE(Near(At(45, 80), ToPixel({0, 0.5f * k, 0, 1}))) << "sampled: " << At(45, 80);

    m->SetTexture("_MainTex", nullptr);
    Capture();
    EXPECT_EQ(At(45, 80), plain) << "no texture again: the default white, unsampled";

    // The highlight of a gloss shows where the half vector meets the normal; it adds light.
    m->SetFloat("_Glossiness", 0.2f);
    Capture();
    const Pixel glossy = At(45, 80);
    EXPECT_GT(glossy.g, plain.g) << glossy;
    m->SetFloat("_Glossiness", 0.0f);
    Capture();
    EXPECT_EQ(At(45, 80), plain);
    EXPECT_EQ(r->material()->shader()->variantCount(), 3) << "plain, textured, glossy: each built once";
}

// A flat mesh is lit per vertex; a curved one per pixel; both give the lambert value where the
// normal is the same.
TEST_F(VariantTest, FlatMeshesLitPerVertexMatchPerPixelLight) {
    MakeCamera({0, 0, -5}, Color::black());
    ASSERT_TRUE(Assets::PrimitiveMesh("Quad")->flat());
    ASSERT_FALSE(Assets::PrimitiveMesh("Sphere")->flat());
    MeshRenderer* quad = MakeQuad("Quad", Color::white());
    quad->material()->SetFloat("_Glossiness", 0.0f);
    MakeLight(0.8f, {30, 0, 0});
    Capture();
    const float k = 0.1f + 0.8f * std::cos(glm::radians(30.0f));
    const Pixel want = ToPixel({k, k, k, 1});
    for (const auto& p : {Vector2{45, 80}, Vector2{35, 70}, Vector2{55, 90}})
        EXPECT_TRUE(Near(At(int(p.x), int(p.y)), want))
            << At(int(p.x), int(p.y)) << " at " << p.x << "," << p.y;

    // The sphere's front point has the quad's normal: the same light.
    quad->gameObject().SetActive(false);
    MeshRenderer* sphere = MakeQuad("Sphere", Color::white());
    sphere->material()->SetFloat("_Glossiness", 0.0f);
    Capture();
    EXPECT_TRUE(Near(At(45, 80), want, 2)) << At(45, 80);
}

TEST_F(VariantTest, AtMostTwoFramesWaitInTheDriver) {
    MakeCamera();
    MakeQuad("Quad", Color::white());
    for (int i = 0; i < 12; ++i) {
        Frame();
        EXPECT_LE(render->framesInFlight(), 2);
    }
    EXPECT_EQ(render->framesInFlight(), 2) << "frames do queue (up to the bound)";
}

TEST_F(VariantTest, FlatShadingDrawsOneColourWithTheSameCoverage) {
    MakeCamera({0, 0, -5}, Color::black());
    MakeQuad("Quad", Color::red());
    render->SetFlatShading(true);
    Capture();
    EXPECT_EQ(At(45, 80), (Pixel{128, 128, 128, 255}));
    EXPECT_EQ(At(2, 2), (Pixel{0, 0, 0, 255})) << "the background is not covered";
    render->SetFlatShading(false);
}

class ShippedQualityTest : public ::testing::Test {
protected:
    ~ShippedQualityTest() override {
        QualitySettings::Configure({});
        QualitySettings::SetRenderScaleOverride(0.0f);
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir_ / "settings");
        std::ofstream(dir_ / "settings" / "QualitySettings.json") << text;
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir_);
    }
    std::filesystem::path previous_ = AssetDatabase::root();
    // One directory per process and test: ctest runs each test in its own process, side by side.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("silicone-quality-test-" + std::to_string(getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ShippedQualityTest, LevelsComeFromTheSettingsFileAndTheCommandLineScaleWins) {
    Write(R"({"levels": [{"name": "Menu", "renderPipeline": {"msaaSampleCount": 1, "renderScale": 1}},
                         {"name": "Game", "renderPipeline": {"msaaSampleCount": 4, "renderScale": 0.75}}],
              "current": 1})");
    std::string error;
    ASSERT_TRUE(QualitySettings::LoadShipped(error)) << error;
    EXPECT_EQ(QualitySettings::renderPipeline().msaaSampleCount, 4);
    EXPECT_FLOAT_EQ(QualitySettings::renderPipeline().renderScale, 0.75f);
    QualitySettings::SetRenderScaleOverride(0.5f);
    EXPECT_FLOAT_EQ(QualitySettings::renderPipeline().renderScale, 0.5f);
    QualitySettings::SetQualityLevel(0);
    EXPECT_FLOAT_EQ(QualitySettings::renderPipeline().renderScale, 0.5f) << "on every level";
    EXPECT_EQ(QualitySettings::renderPipeline().msaaSampleCount, 1);
    QualitySettings::SetRenderScaleOverride(0.0f);
    EXPECT_FLOAT_EQ(QualitySettings::renderPipeline().renderScale, 1.0f) << "the level's again";
}

TEST_F(ShippedQualityTest, AMalformedFileIsAnErrorNamingIt) {
    Write(R"({"levels": [{"name": "Menu", "renderPipeline": {"msaaSampleCount": "many"}}]})");
    std::string error;
    EXPECT_FALSE(QualitySettings::LoadShipped(error));
    EXPECT_NE(error.find("QualitySettings.json"), std::string::npos) << error;
}

TEST(ShippedQuality, TheShopShipsWithMultisampling) {
    const std::filesystem::path previous = AssetDatabase::root();
    AssetDatabase::SetRoot(std::filesystem::path(SILICONE_SOURCE_DIR) / "assets");
    std::string error;
    ASSERT_TRUE(QualitySettings::LoadShipped(error)) << error;
    EXPECT_EQ(QualitySettings::names()[size_t(QualitySettings::GetQualityLevel())], "Game");
    EXPECT_GT(QualitySettings::renderPipeline().msaaSampleCount, 1);
    QualitySettings::Configure({});
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(previous);
}

}  // namespace
}  // namespace eng::test
