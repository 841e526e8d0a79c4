/*
 * Checks the normals that the outline is extruded along, then the outline itself in rendered
 * pixels. The pixel tests find the last red column of a box on the middle row and look at the
 * columns just right of it: green there means outline, black means background. That edge is read
 * from the latest Capture, so every change to the effect is followed by a new one.
 */
#include "platform/highlight.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class OutlineTest : public RenderTest {
protected:
    GameObject* MakeRedBox() {
        GameObject* go = GameObject::Create("Box");
        go->AddComponent<MeshFilter>()->SetSharedMesh(Assets::PrimitiveMesh("Box"));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Assets::DefaultMaterial("Unlit"));
        // Pure red on an unlit material lets RightmostRed match exactly. The colour is set on the
        // box's own copy, so the default material keeps its own.
        r->material()->SetColor(Color::red());
        return go;
    }
    // Scans row y of the last Capture from the right, y counting from the bottom. Outline and
    // background pixels never match, and a row without red gives -1.
    int RightmostRed(int y) const {
        for (int x = width - 1; x >= 0; --x)
            if (At(x, y) == Pixel{255, 0, 0, 255}) return x;
        return -1;
    }
};

// The outline extrudes along normals averaged over vertices at one position: a hard-edged box's
// three corner vertices share the corner's diagonal, a lone vertex keeps its own normal and
// opposite normals cancel out.
TEST(SmoothNormals, AveragedOverVerticesAtOnePosition) {
    std::unique_ptr<Mesh> box = Mesh::Box(Vector3(2.0f));
    std::vector<Vector3> smooth;
    box->SmoothNormals(smooth);
    ASSERT_EQ(smooth.size(), box->vertices().size());
    for (size_t i = 0; i < smooth.size(); ++i) {
        // The box is centred on the origin, so the signs of a vertex give its corner's direction:
        // (1, -1, 1) becomes (0.577, -0.577, 0.577).
        const Vector3 want = glm::sign(box->vertices()[i]) / std::sqrt(3.0f);
        EXPECT_NEAR(glm::distance(smooth[i], want), 0.0f, 1e-5f) << "vertex " << i;
    }

    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    m.SetNormals({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
    // The vector still holds the box's normals, so the size of 5 below also shows that its
    // contents are replaced. Vertices 0 and 2 sum to (1, 1, 0) and give (0.707, 0.707, 0);
    // vertices 3 and 4 sum to zero, which has to stay zero because normalising it would give NaN.
    m.SmoothNormals(smooth);
    const Vector3 diagonal = glm::normalize(Vector3(1, 1, 0));
    const Vector3 want[] = {diagonal, {0, 0, 1}, diagonal, {0, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(smooth.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(glm::distance(smooth[i], want[i]), 0.0f, 1e-6f) << "vertex " << i;
}

TEST_F(OutlineTest, HighlightDrawsAnOutlineJustOutsideTheSilhouetteOnlyWhileOn) {
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* box = MakeRedBox();
    Capture();
    const int edge = RightmostRed(80);
    // Column 45 is the middle of the picture. Stopping here also catches the -1 of a box that was
    // not drawn, which would make the later offsets meaningless.
    ASSERT_GT(edge, 45);
    EXPECT_EQ(At(edge + 1, 80), (Pixel{0, 0, 0, 255}));

    auto* h = box->AddComponent<HighlightEffect>();
    h->outlineColor = Color::green();
    h->outlineWidth = 8.0f;  // 2 pixels on a 160-pixel-high target
    h->SetHighlighted(true);
    Capture();
    EXPECT_EQ(RightmostRed(80), edge) << "the object itself is untouched";
    EXPECT_EQ(At(edge + 1, 80), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(edge + 4, 80), (Pixel{0, 0, 0, 255})) << "no wider than asked";

    // Four width units make one pixel here, so 24 gives 6 pixels. The column at edge + 3 lies
    // beyond the earlier 2 and turns green only if the new width is used.
    h->outlineWidth = 24.0f;
    Capture();
    EXPECT_EQ(At(edge + 3, 80), (Pixel{0, 255, 0, 255}));

    h->SetHighlighted(false);
    Capture();
    EXPECT_EQ(At(edge + 1, 80), (Pixel{0, 0, 0, 255}));
}

TEST_F(OutlineTest, RefreshPicksUpRenderersAddedBelowTheObject) {
    MakeCamera({0, 0, -5}, Color::black());
    GameObject* holder = GameObject::Create("Holder");
    auto* h = holder->AddComponent<HighlightEffect>();
    h->outlineColor = Color::green();
    h->outlineWidth = 8.0f;
    h->SetHighlighted(true);
    Capture();  // collects no renderers yet
    GameObject* box = MakeRedBox();
    // The box has to be below the holder for Refresh to find it, and both sit at the origin, so it
    // stays in the middle of the view.
    box->transform().SetParent(&holder->transform());
    Capture();
    const int edge = RightmostRed(80);
    EXPECT_EQ(At(edge + 1, 80), (Pixel{0, 0, 0, 255})) << "the renderer list is kept until refreshed";
    h->Refresh();
    Capture();
    EXPECT_EQ(At(edge + 1, 80), (Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace eng::test
