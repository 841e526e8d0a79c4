// Mesh deformation on the CPU: a radial skew deformer and a Perlin-noise deformer that bend the mesh
// of their object's MeshFilter when their amount changes, and only then.
//
// The deformers of one object form a stack in component order over the mesh the filter held when
// the first of them deformed it (the filter then draws its own copy). Every change re-runs the stack
// from that original; when every amount is 0 the original vertices and normals come back exactly.
// A mesh swapped into the filter later becomes the new original at the next change.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace eng {

class Mesh;

// Radial skew about the object's local vertical axis: each vertex moves away from the axis by
// factor times its local height (toward it below the origin, never past it). With factor 1 a unit
// cube's top rim widens by half a unit and its base narrows by as much.
void RadialSkew(std::vector<Vector3>& vertices, float factor);
// Perlin noise: each vertex moves along the direction from centre, by magnitude times 3D noise
// (in -1..1) at its position times frequency plus offset. Vertices that share a position
// move together, so split edges of a box stay closed.
void PerlinDisplace(std::vector<Vector3>& vertices, const Vector3& centre, float magnitude, float frequency,
                    const Vector3& offset);

class MeshDeformer : public Component {
    ENG_COMPONENT(MeshDeformer, Component)
public:
    template <class B>
    static void Reflect(B&) {}

    // Bends vertices (a copy of the original, after the deformers before this one).
    virtual void Deform(std::vector<Vector3>& vertices, const Vector3& centre) const = 0;
    virtual bool isIdentity() const = 0;

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

protected:
    // Re-runs the object's deformer stack into its mesh.
    void Refresh();

private:
    bool Capture(class MeshFilter& filter);

    // Kept by the first deformer of the object: the mesh written and the original it came from.
    Ref<Mesh> target_;
    std::vector<Vector3> baseVertices_, baseNormals_;
    Vector3 baseCentre_{0.0f};
    std::vector<Vector3> scratch_;
};

class RadialSkewDeformer : public MeshDeformer {
    ENG_COMPONENT(RadialSkewDeformer, MeshDeformer)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "factor", [](const RadialSkewDeformer& d) { return d.factor(); },
            [](RadialSkewDeformer& d, float v) { d.SetFactor(v); });
    }
    float factor() const { return factor_; }
    void SetFactor(float factor);

    void Deform(std::vector<Vector3>& vertices, const Vector3& centre) const override;
    bool isIdentity() const override { return factor_ == 0.0f; }

private:
    float factor_ = 0.0f;
};

class PerlinNoiseDeformer : public MeshDeformer {
    ENG_COMPONENT(PerlinNoiseDeformer, MeshDeformer)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "magnitude", [](const PerlinNoiseDeformer& d) { return d.magnitude(); },
            [](PerlinNoiseDeformer& d, float v) { d.SetMagnitude(v); });
        t.Property(
            "frequency", [](const PerlinNoiseDeformer& d) { return d.frequency(); },
            [](PerlinNoiseDeformer& d, float v) { d.SetFrequency(v); });
        t.Property(
            "offset", [](const PerlinNoiseDeformer& d) { return d.offset(); },
            [](PerlinNoiseDeformer& d, Vector3 v) { d.SetOffset(v); });
    }
    float magnitude() const { return magnitude_; }
    void SetMagnitude(float magnitude);
    float frequency() const { return frequency_; }
    void SetFrequency(float frequency);
    Vector3 offset() const { return offset_; }
    void SetOffset(const Vector3& offset);

    void Deform(std::vector<Vector3>& vertices, const Vector3& centre) const override;
    bool isIdentity() const override { return magnitude_ == 0.0f; }

private:
    float magnitude_ = 0.0f;
    float frequency_ = 2.0f;
    Vector3 offset_{0.0f};
};

}  // namespace eng
