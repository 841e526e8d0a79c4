/*
 * Keeps the drawn mesh and the owned copy in step: asking for a writable mesh clones a shared one,
 * and later requests return that copy until another mesh is set.
 */
#include "platform/render/MeshFilter.h"

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"

namespace eng {

ENG_REGISTER(MeshFilter)

Mesh* MeshFilter::mesh() {
    Mesh* cur = mesh_.get();
    if (cur && cur == own_.get()) return cur;
    auto copy = cur ? cur->Clone() : std::make_unique<Mesh>();
    if (cur) copy->SetName(cur->name() + " Instance");
    return SetMesh(std::move(copy));
}

Mesh* MeshFilter::SetMesh(std::unique_ptr<Mesh> m) {
    own_ = std::move(m);
    mesh_ = own_.get();
    return own_.get();
}

void MeshFilter::OnCloned(const Component& original) {
    const auto& o = static_cast<const MeshFilter&>(original);
    // An own mesh that SetSharedMesh has since replaced is not copied.
    if (o.own_ && o.mesh_.get() == o.own_.get()) SetMesh(o.own_->Clone());
}

}  // namespace eng
