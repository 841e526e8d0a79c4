// Base of everything drawn in the world: materials (shared, or the renderer's own instances) and the draw
// list.
#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/render/Assets.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene.h"

namespace eng {

class Camera;

// One mesh (submesh) with one material, as the render system draws it.
struct DrawItem {
    Mesh* mesh = nullptr;
    int subMesh = 0;
    Material* material = nullptr;
    Matrix4 model{1.0f};
    int sortingOrder = 0;
    bool highlightable = true;   // the outline pass may draw it
    Texture* texture = nullptr;  // drawn in place of the material's main texture (sprites)
};

class Renderer : public Component {
    ENG_COMPONENT(Renderer, Component)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Property(
            "materials", [](const Renderer& r) { return r.sharedMaterials(); },
            [](Renderer& r, std::vector<Ref<Material>> v) { r.SetMaterialsFromData(std::move(v)); });
        t.Field("sortingOrder", &Renderer::sortingOrder);
    }

    int sortingOrder = 0;  // among transparent items: higher draws later

    // The first material slot as assigned (shared with whatever else uses it); may be null.
    Material* sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].get(); }
    void SetSharedMaterial(Material* m);
    const std::vector<Ref<Material>>& sharedMaterials() const { return slots_; }
    void SetSharedMaterials(std::vector<Ref<Material>> m) { slots_ = std::move(m); }
    // The first slot for writing: the first call replaces the slot with this renderer's own copy.
    Material* material();
    // Every slot for writing (each becomes this renderer's own copy).
    std::vector<Material*> materials();
    void SetMaterial(Material* m) { SetSharedMaterial(m); }

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const { return Bounds{transform().position(), Vector3(0.0f)}; }
    // Appends what to draw for a camera (called only while rendering).
    virtual void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) = 0;

    bool isVisible() const { return isActiveAndEnabled(); }

    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Material of slot i for drawing (the default material for an empty slot).
    Material* DrawMaterial(size_t i) const;

private:
    Material* Own(size_t slot);
    // Designer data and copies of objects: a material that is another renderer's own copy is copied again,
    // so that no renderer draws with a material whose owner may go away.
    void SetMaterialsFromData(std::vector<Ref<Material>> m);
    bool Owns(const Material* m) const;

    std::vector<Ref<Material>> slots_;
    std::vector<std::unique_ptr<Material>> instances_;
};

// Every renderer instance that a material belongs to (for the data path above).
bool IsRendererInstanceMaterial(const Material* m);

}  // namespace eng
