#include <algorithm>

#include "platform/codecs.h"
#include "platform/deform.h"
#include "platform/render/MeshFilter.h"

namespace eng {

ENG_REGISTER(MeshDeformer)
ENG_REGISTER(RadialSkewDeformer)
ENG_REGISTER(PerlinNoiseDeformer)

bool MeshDeformer::Capture(MeshFilter& filter) {
    Mesh* current = filter.sharedMesh();
    if (!current) return false;
    if (current == target_.get()) return true;
    // A mesh we have not bent yet: it is the new original, and the filter gets its own copy to bend.
    baseVertices_ = current->vertices();
    baseNormals_ = current->normals();
    baseCentre_ = current->bounds().center;
    target_ = filter.mesh();
    return true;
}

void MeshDeformer::Refresh() {
    GameObject& go = gameObject();
    MeshFilter* filter = go.GetComponent<MeshFilter>();
    if (!filter) return;
    const auto stack = go.GetComponents<MeshDeformer>();
    if (target_ && std::find(stack.begin(), stack.end(), this) == stack.end()) {
        // The keeper of the original is going away: the mesh gets its original back, and the next
        // deformer takes it from there.
        if (Mesh* m = target_.get()) {
            m->SetVertices(baseVertices_);
            m->SetNormals(baseNormals_);
        }
        target_.reset();
    }
    if (stack.empty()) return;
    MeshDeformer* owner = stack.front();
    bool identity = true;
    for (const MeshDeformer* d : stack) identity = identity && (!d->isActiveAndEnabled() || d->isIdentity());
    if (identity) {
        // Nothing to bend: a bent copy gets its original back; an untouched mesh stays shared.
        Mesh* mesh = owner->target_.get();
        if (mesh && filter->sharedMesh() == mesh) {
            mesh->SetVertices(owner->baseVertices_);
            mesh->SetNormals(owner->baseNormals_);
        }
        return;
    }
    if (!owner->Capture(*filter)) return;
    Mesh* mesh = owner->target_.get();
    std::vector<Vector3>& v = owner->scratch_;
    v = owner->baseVertices_;
    for (const MeshDeformer* d : stack)
        if (d->isActiveAndEnabled()) d->Deform(v, owner->baseCentre_);
    mesh->EditVertices().swap(v);
    mesh->RecalculateNormals();
}

void RadialSkewDeformer::SetFactor(float factor) {
    if (factor == factor_) return;
    factor_ = factor;
    Refresh();
}

void RadialSkewDeformer::Deform(std::vector<Vector3>& vertices, const Vector3&) const {
    RadialSkew(vertices, factor_);
}

void PerlinNoiseDeformer::SetMagnitude(float magnitude) {
    if (magnitude == magnitude_) return;
    magnitude_ = magnitude;
    Refresh();
}

void PerlinNoiseDeformer::SetFrequency(float frequency) {
    if (frequency == frequency_) return;
    frequency_ = frequency;
    if (!isIdentity()) Refresh();
}

void PerlinNoiseDeformer::SetOffset(const Vector3& offset) {
    if (offset == offset_) return;
    offset_ = offset;
    if (!isIdentity()) Refresh();
}

void PerlinNoiseDeformer::Deform(std::vector<Vector3>& vertices, const Vector3& centre) const {
    PerlinDisplace(vertices, centre, magnitude_, frequency_, offset_);
}

}  // namespace eng
