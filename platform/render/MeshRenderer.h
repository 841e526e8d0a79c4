// Draws the mesh of the MeshFilter on the same object, one material per submesh.
#pragma once

#include "platform/render/Renderer.h"

namespace eng {

class MeshRenderer final : public Renderer {
    ENG_COMPONENT(MeshRenderer, Renderer)
public:
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace eng
