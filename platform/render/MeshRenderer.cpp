/*
 * Looks up the filter's mesh afresh on each call, both for world bounds and for one draw item per
 * submesh, so a mesh swapped between calls needs no notice.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/render/MeshFilter.h"

namespace eng {

ENG_REGISTER(MeshRenderer)

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = gameObject().GetComponent<MeshFilter>();
    const Mesh* m = f ? f->sharedMesh() : nullptr;
    if (!m) return Renderer::bounds();
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
    const MeshFilter* f = gameObject().GetComponent<MeshFilter>();
    Mesh* m = f ? f->sharedMesh() : nullptr;
    if (!m || m->vertexCount() == 0) return;
    const Matrix4 model = transform().localToWorldMatrix();
    // An empty material list still counts as one slot, so submesh 0 is drawn; 2 materials with 3
    // submeshes leave out the last.
    const size_t slots = std::max<size_t>(1, sharedMaterials().size());
    for (int i = 0; i < m->subMeshCount(); ++i) {
        if (size_t(i) >= slots) break;  // a submesh without a material slot is not drawn
        out.push_back({m, i, DrawMaterial(size_t(i)), model, sortingOrder, true});
    }
}

}  // namespace eng
