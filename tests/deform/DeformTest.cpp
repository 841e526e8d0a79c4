/*
 * Exercises the mesh deformers at two levels: RadialSkew and PerlinDisplace as functions over a
 * vertex list, then the components that apply them to the mesh of a MeshFilter. The component
 * tests get their expected vertices from those same functions and compare exactly, so they pin
 * stacking order, copying and restoring, while the formulas are pinned by the first two tests. The
 * rule behind them is that a deformer puts a bent copy into the filter and rebuilds it from the
 * undeformed original, which stays as it was.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/deform.h"
#include "platform/engine.h"
#include "platform/render.h"

using namespace eng;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(DeformMath, RadialSkewWidensAboveTheOriginAndNarrowsBelowWithoutCrossingTheAxis) {
    std::vector<Vector3> v = {{0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0, 0.5f, 0}, {1, 0, 0}};
    RadialSkew(v, 1.0f);
    // The corners lie sqrt(0.5), about 0.707, from the axis. Factor 1 adds the height to that
    // radius: 1.207 at the top, so x goes from 0.5 to about 0.854, and 0.207 at the bottom, so x
    // becomes about 0.146.
    const float r = std::sqrt(0.5f);
    ExpectNear(v[0], Vector3(0.5f, 0.5f, 0.5f) * Vector3((r + 0.5f) / r, 1, (r + 0.5f) / r));
    ExpectNear(v[1], Vector3(0.5f, -0.5f, 0.5f) * Vector3((r - 0.5f) / r, 1, (r - 0.5f) / r));
    ExpectNear(v[2], Vector3(0, 0.5f, 0));  // on the axis
    ExpectNear(v[3], Vector3(1, 0, 0));     // at the origin's height

    std::vector<Vector3> w = {{0.5f, -0.5f, 0.5f}};
    RadialSkew(w, 3.0f);
    // The radius would be 0.707 - 3 * 0.5, about -0.79; it stops at 0, where a negative one would
    // turn the mesh inside out.
    ExpectNear(w[0], Vector3(0, -0.5f, 0));
}

TEST(DeformMath, PerlinMovesSharedPositionsTogetherWithinTheMagnitude) {
    // A sphere despite its name: with the displacement centred on the origin, a change in a
    // vertex's length is exactly its radial shift.
    const std::unique_ptr<Mesh> box = Mesh::Sphere(0.5f, 8, 16);
    std::vector<Vector3> v = box->vertices();
    PerlinDisplace(v, Vector3(0.0f), 0.2f, 2.0f, Vector3(0.0f));
    std::map<std::tuple<float, float, float>, Vector3> moved;
    float least = 1.0f, most = 0.0f;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3 o = box->vertices()[i];
        const float d = glm::length(v[i]) - glm::length(o);
        EXPECT_LE(std::fabs(d), 0.2f + 1e-5f);
        ExpectNear(glm::normalize(v[i]), glm::normalize(o), 1e-4f);  // radially only
        least = std::min(least, d);
        most = std::max(most, d);
        // Remembers where the first vertex at each position went. Later ones at that position must
        // land on the same spot with no tolerance, or the surface would split where faces keep
        // separate vertices.
        auto [it, added] = moved.try_emplace({o.x, o.y, o.z}, v[i]);
        if (!added) ExpectNear(it->second, v[i], 0.0f);
    }
    EXPECT_LT(least, -0.01f);  // noise: some vertices go in, others out
    EXPECT_GT(most, 0.01f);
    std::vector<Vector3> same = box->vertices();
    PerlinDisplace(same, Vector3(0.0f), 0.0f, 2.0f, Vector3(0.0f));
    // Magnitude 0 must return the input bit for bit, not merely close to it.
    EXPECT_EQ(same, box->vertices());
}

class DeformerTest : public ::testing::Test {
protected:
    void SetUp() override {
        original = Mesh::Box();
        go = GameObject::Create("Cube");
        filter = go->AddComponent<MeshFilter>();
        // The filter gets a bare pointer; the fixture keeps ownership and compares against this
        // mesh later.
        filter->SetSharedMesh(original.get());
    }
    Engine engine;
    std::unique_ptr<Mesh> original;
    GameObject* go = nullptr;
    MeshFilter* filter = nullptr;
};

TEST_F(DeformerTest, BendsItsOwnCopyOnlyWhenTheAmountChanges) {
    auto* skew = go->AddComponent<RadialSkewDeformer>();
    EXPECT_EQ(filter->sharedMesh(), original.get());  // nothing bent yet

    skew->SetFactor(0.5f);
    Mesh* bent = filter->sharedMesh();
    ASSERT_NE(bent, original.get());
    std::vector<Vector3> expected = original->vertices();
    RadialSkew(expected, 0.5f);
    // The new vertices are there as soon as SetFactor returns, with no frame in between.
    EXPECT_EQ(bent->vertices(), expected);
    EXPECT_EQ(original->vertices(), Mesh::Box()->vertices());  // the shared mesh is left alone
    EXPECT_NE(bent->normals(), original->normals());

    // An unchanged version shows that neither the repeated factor nor a passing frame touched the
    // mesh.
    const uint64_t version = bent->version();
    skew->SetFactor(0.5f);
    engine.Frame(1.0f / 120.0f);
    EXPECT_EQ(bent->version(), version);

    // Exact equality, normals included, is asked of the copy once the factor is back at 0.
    skew->SetFactor(0.0f);
    EXPECT_EQ(bent->vertices(), original->vertices());
    EXPECT_EQ(bent->normals(), original->normals());
}

TEST_F(DeformerTest, DeformersStackInOrderAndSwitchOff) {
    auto* skew = go->AddComponent<RadialSkewDeformer>();
    auto* noise = go->AddComponent<PerlinNoiseDeformer>();
    skew->SetFactor(0.4f);
    noise->SetMagnitude(0.1f);
    std::vector<Vector3> expected = original->vertices();
    RadialSkew(expected, 0.4f);
    // The noise works on the already skewed vertices, yet its centre is that of the original's
    // bounds, not of the bent shape.
    PerlinDisplace(expected, original->bounds().center, 0.1f, noise->frequency(), noise->offset());
    EXPECT_EQ(filter->sharedMesh()->vertices(), expected);

    skew->SetEnabled(false);
    expected = original->vertices();
    PerlinDisplace(expected, original->bounds().center, 0.1f, noise->frequency(), noise->offset());
    EXPECT_EQ(filter->sharedMesh()->vertices(), expected);

    // The keeper of the original destroyed: the noise goes on from the original, not from a bent copy.
    skew->SetEnabled(true);
    Destroy(skew);
    // A frame lets the destruction happen before the noise is changed.
    engine.Frame(1.0f / 120.0f);
    // The new magnitude forces a rebuild. Starting from the old copy would leave the skew and the
    // 0.1 noise underneath the 0.2.
    noise->SetMagnitude(0.2f);
    expected = original->vertices();
    PerlinDisplace(expected, original->bounds().center, 0.2f, noise->frequency(), noise->offset());
    EXPECT_EQ(filter->sharedMesh()->vertices(), expected);
    noise->SetMagnitude(0.0f);
    EXPECT_EQ(filter->sharedMesh()->vertices(), original->vertices());
}

TEST_F(DeformerTest, SwappedInMeshBecomesTheNewOriginal) {
    auto* skew = go->AddComponent<RadialSkewDeformer>();
    skew->SetFactor(0.3f);
    const std::unique_ptr<Mesh> other = Mesh::Cylinder(0.5f, 1.0f, 12);
    filter->SetSharedMesh(other.get());
    // The filter now holds a mesh that is not the skew's own copy, so this rebuild must take the
    // cylinder as its base and drop the box.
    skew->SetFactor(0.6f);
    std::vector<Vector3> expected = other->vertices();
    RadialSkew(expected, 0.6f);
    EXPECT_EQ(filter->sharedMesh()->vertices(), expected);
    EXPECT_NE(filter->sharedMesh(), other.get());
}

}  // namespace
