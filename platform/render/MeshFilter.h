// Holds the mesh a MeshRenderer draws: a shared one (an asset, or a frame of an animation) or its own copy.
#pragma once

#include <memory>

#include "platform/render/Assets.h"
#include "platform/render/Mesh.h"
#include "platform/scene.h"

namespace eng {

class MeshFilter final : public Component {
    ENG_COMPONENT(MeshFilter, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "mesh", [](const MeshFilter& f) { return Ref<Mesh>(f.sharedMesh()); },
            [](MeshFilter& f, Ref<Mesh> m) { f.SetSharedMesh(m.get()); });
    }

    Mesh* sharedMesh() const { return mesh_.get(); }
    // Swaps the drawn mesh (cheap; may be done every frame).
    void SetSharedMesh(Mesh* m) { mesh_ = m; }
    // The mesh for writing: the first call replaces a shared mesh with this filter's own copy.
    Mesh* mesh();
    // Gives the filter a mesh of its own.
    Mesh* SetMesh(std::unique_ptr<Mesh> m);

    // A copy of an object gets a copy of the original's own mesh (the original may go away).
    void OnCloned(const Component& original) override;

private:
    Ref<Mesh> mesh_;
    std::unique_ptr<Mesh> own_;
};

}  // namespace eng
