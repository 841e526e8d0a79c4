/*
 * Checks that meshes, materials, textures and atlases load from files, that damaged files are
 * refused with a useful message, and that copied objects get assets of their own. The fixture
 * makes a temporary folder the asset root; tests write files there and load them by relative path
 * through Assets. The static LoadFile functions take a full path and fill an error string, so the
 * failure cases use them. Pointer comparisons tell a shared asset from a copy.
 */
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/assets.h"
#include "platform/codecs.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty vector.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
void WriteText(const fs::path& p, const std::string& s) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller loads it.
    std::ofstream(p) << s;
}

class AssetTest : public RenderTest {
protected:
    AssetTest() {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("render-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        AssetDatabase::SetRoot(dir);
    }
    // Removes everything the test wrote, so the next test in this process, which uses the same
    // folder name, starts empty.
    ~AssetTest() override { fs::remove_all(dir); }
    fs::path dir;
};

struct PrimitiveCase {
    const char* name;
    Vector3 size;
};

// Uses no fixture, because building primitives needs neither a window nor an asset folder.
TEST(Primitives, FacesPointOutwardAndSizesAreTheEngineDefaults) {
    const PrimitiveCase cases[] = {{"Box", {1, 1, 1}},     {"RoundedBox", {1, 1, 1}},
                                   {"Sphere", {1, 1, 1}},  {"Cylinder", {1, 2, 1}},
                                   {"Capsule", {1, 2, 1}}, {"Torus", {1.4f, 0.4f, 1.4f}},
                                   {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::Primitive(c.name);
        ASSERT_TRUE(m);
        EXPECT_NEAR(glm::length(m->bounds().size() - c.size), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-5f);
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->triangles();
        // Asserted rather than expected, because the loop below reads a normal for each vertex
        // index and takes the indices in threes.
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(t.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges points to the side the winding faces, and the sum of
            // the corner normals stands for the intended outside. Using <= also counts triangles
            // without area, whose product is zero.
            const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << "winding agrees with the normals";
    }
    EXPECT_FALSE(Mesh::Primitive("Teapot"));
}

TEST_F(AssetTest, MeshFilesRoundTripAndBadFilesSayWhatIsWrong) {
    auto box = Mesh::Box({1, 2, 3});
    std::string error;
    ASSERT_TRUE(box->SaveFile((dir / "box.mesh").string(), error)) << error;
    // Goes through the asset root by relative path, while SaveFile above was given the full path.
    Mesh* loaded = Assets::LoadMesh("box.mesh");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->vertices(), box->vertices());
    EXPECT_EQ(loaded->normals(), box->normals());
    EXPECT_EQ(loaded->uv(), box->uv());
    EXPECT_EQ(loaded->triangles(), box->triangles());
    EXPECT_EQ(Assets::LoadMesh("box.mesh"), loaded) << "loaded once";

    // The intact bytes from which each damaged file is made.
    const std::vector<uint8_t> good = ReadAll(dir / "box.mesh");
    struct Bad {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* message;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "not a mesh file"},
        {"truncated", [](auto& b) { b.resize(b.size() - 5); }, "truncated"},
        {"trailing", [](auto& b) { b.push_back(0); }, "trailing bytes"},
        {"index", [&](auto& b) { b[good.size() - 8 - 4] = 200; }, "out of range"},
        {"version", [](auto& b) { b[4] = 9; }, "version"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one kind of damage does not hide behind another.
        std::vector<uint8_t> b = good;
        c.spoil(b);
        WriteAll(dir / "bad.mesh", b);
        // Cleared so that a message from the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(Mesh::LoadFile((dir / "bad.mesh").string(), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(AssetTest, MaterialFilesNameAShaderAndItsValues) {
    auto tex = std::make_unique<Texture>(2, 2);
    WriteText(dir / "lump.json", R"({"shader": "Transparent", "renderQueue": 3001,
        "properties": {"_Color": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "_Glossiness": 0.25, "_Offset": {"x": 1, "y": 2}}})");
    Material* m = Assets::LoadMaterial("lump.json");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), Shader::Find("Transparent"));
    EXPECT_EQ(m->renderQueue(), 3001);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    // The file gives only x and y; the missing components read as 0.
    EXPECT_EQ(m->GetVector("_Offset"), Vector4(1, 2, 0, 0)) << "undeclared values are kept";

    // Each text is wrong in one way, and the message has to name the spot. The last one breaks off
    // after 11 characters, so the error is reported at column 12.
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"shader": "Nope"})", "no shader named \"Nope\""},
        {R"({"properties": {"_Color": 3}})", "properties._Color"},
        {R"({"properties": {"_MainTex": "missing.png"}})", "cannot load texture"},
        {R"({"renderQueue": "late"})", "renderQueue"},
        {R"({"shader": )", "bad.json: line 1, column 12: invalid JSON"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(dir / "bad.json", c.text);
        std::string error;
        EXPECT_FALSE(Material::LoadFile((dir / "bad.json").string(), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_FALSE(Assets::LoadMaterial("../outside.json")) << "paths stay inside the assets folder";
}

TEST_F(AssetTest, RendererMaterialFieldsReadPathsAndCopiesGetTheirOwnInstance) {
    WriteText(dir / "red.json",
              R"({"shader": "Unlit", "properties": {"_Color": {"r": 1, "g": 0, "b": 0, "a": 1}}})");
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<MeshFilter>();
    auto* r = go->AddComponent<MeshRenderer>();
    // Looks the fields up by name through reflection and sets them from JSON values, so the path
    // codecs are tested rather than the setters.
    const FieldInfo* materials = r->GetType().FindField("materials");
    const FieldInfo* mesh = go->GetComponent<MeshFilter>()->GetType().FindField("mesh");
    ASSERT_TRUE(materials && mesh);
    CodecContext ctx;
    ASSERT_TRUE(materials->set(r, json::array({"red.json"}), ctx)) << ctx.error;
    ASSERT_TRUE(mesh->set(go->GetComponent<MeshFilter>(), "primitive:Sphere", ctx)) << ctx.error;
    // Reading the field gives back the path it was set from, so the value survives a round trip.
    EXPECT_EQ(materials->get(r, ctx), json::array({"red.json"}));
    // The field holds the very object Assets hands out for that path, not a second load of the
    // file.
    EXPECT_EQ(r->sharedMaterial(), Assets::LoadMaterial("red.json"));
    EXPECT_FALSE(materials->set(r, json::array({"nope.json"}), ctx));

    // Recolours the renderer's material in memory while red.json still says red. Green on the copy
    // therefore proves that the changed material was copied and not loaded again.
    r->material()->SetColor(Color::green());
    GameObject* copy = Instantiate(*go);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(rc->sharedMaterial());
    EXPECT_NE(rc->sharedMaterial(), r->sharedMaterial()) << "the copy draws with a copy of its own";
    EXPECT_EQ(rc->sharedMaterial()->color(), Color::green());
    // The mesh has not been edited yet, so original and copy go on sharing the primitive.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), Assets::PrimitiveMesh("Sphere"));

    Mesh* bent = go->GetComponent<MeshFilter>()->mesh();
    // Moves one vertex to (9, 9, 9), a place no unit sphere reaches, to mark the edited mesh.
    bent->EditVertices()[0] = Vector3(9.0f);
    GameObject* copy2 = Instantiate(*go);
    Mesh* copied = copy2->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, bent) << "a copy of the original's own mesh";
    EXPECT_EQ(copied->vertices()[0], Vector3(9.0f));
    // The copy has to keep its mesh after the original object is gone.
    DestroyImmediate(go);
    EXPECT_EQ(copy2->GetComponent<MeshFilter>()->sharedMesh(), copied);
}

TEST_F(AssetTest, TexturesAndAtlasesLoadFromFiles) {
    // A 2 x 1 PNG: red then blue.
    const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255};
    // The last argument is the row stride: 2 pixels of 4 bytes make 8.
    ASSERT_TRUE(stbi_write_png((dir / "two.png").string().c_str(), 2, 1, 4, px, 8));
    Texture* t = Assets::LoadTexture("two.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(0, 0), Color::red());
    EXPECT_EQ(t->GetPixel(1, 0), Color::blue());

    WriteText(dir / "ui.json", R"({"tag": "UI_HD", "texture": "two.png", "sprites": [
        {"name": "Left", "rect": {"x": 0, "y": 0, "width": 1, "height": 1}},
        {"name": "Right", "rect": {"x": 1, "y": 0, "width": 1, "height": 1}, "pivot": {"x": 0, "y": 0}}]})");
    SpriteAtlas* atlas = Assets::LoadAtlas("ui.json");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->tag(), "UI_HD");
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_FALSE(atlas->GetSprite("Middle"));
    // The part after # picks a sprite by name from the atlas file before it.
    Sprite* right = Assets::LoadSprite("ui.json#Right");
    ASSERT_TRUE(right);
    // The sprite starts at pixel 1 of a texture 2 pixels wide, so u = 0.5.
    EXPECT_EQ(right->uvMin(), Vector2(0.5f, 0.0f));
    EXPECT_EQ(right->pivot(), Vector2(0.0f));
    EXPECT_EQ(Assets::PathOf(right), "ui.json#Right");
    // An image path without # gives one sprite that covers the whole texture.
    Sprite* whole = Assets::LoadSprite("two.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(Assets::LoadSprite("two.png"), whole);
    EXPECT_EQ(whole->rect().width, 2.0f);
    EXPECT_FALSE(Assets::LoadSprite("ui.json#Middle"));

    // The sprite lacks its rect, and the error must give the path to the missing field, index
    // included.
    WriteText(dir / "bad.json", R"({"texture": "two.png", "sprites": [{"name": "A"}]})");
    std::string error;
    EXPECT_FALSE(SpriteAtlas::LoadFile((dir / "bad.json").string(), error));
    EXPECT_NE(error.find("sprites[0].rect"), std::string::npos) << error;
}

TEST_F(AssetTest, ScreenshotsArePngsOfTheFrame) {
    MakeCamera({0, 0, -5}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(render->SaveScreenshot(path));
    std::string error;
    // Reads the PNG back from its full path, so size and colour are checked as stored in the file,
    // not as held in the renderer.
    auto t = Texture::LoadFile(path, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 90);
    EXPECT_EQ(t->height(), 160);
    EXPECT_EQ(ToPixel(t->GetPixel(10, 10)), (Pixel{51, 102, 153, 255}));
}

}  // namespace
}  // namespace eng::test
