// Outlines of highlighted objects: their visible pixels are marked in the stencil, then their meshes,
// pushed out along smoothed normals by the outline width in pixels, are drawn where nothing is marked.
#include <algorithm>

#include "platform/highlight.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"
#include "platform/render/RenderSystem.h"

namespace eng {

void RenderSystem::DrawOutlines(const Camera& camera, RenderContext& ctx) {
    const std::vector<HighlightEffect*> effects = ComponentList<HighlightEffect>::Get().Of(&engine_);
    if (effects.empty()) return;
    Material* outlineMaterial = Assets::DefaultMaterial("Hidden/Outline");

    std::vector<DrawItem> items, all;
    for (HighlightEffect* h : effects) {
        if (!h->highlighted() || h->outline <= 0.0f || h->outlineWidth <= 0.0f) continue;
        items.clear();
        for (Renderer* r : h->renderers())
            if (r->isActiveAndEnabled()) r->CollectDraws(camera, items);
        std::erase_if(items, [](const DrawItem& d) { return !d.highlightable; });
        if (items.empty()) continue;

        // Mark the object's visible pixels.
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        outlineMaterial->SetFloat("_OutlineWidth", 0.0f);
        outlineMaterial->SetVector("_ViewportSize", Vector4(ctx.viewportSize, 0.0f, 0.0f));
        for (DrawItem d : items) {
            d.material = outlineMaterial;
            Draw(d, ctx, 1, true);
        }
        // The pushed-out shell where the object is not.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        Color c = h->outlineColor;
        c.a *= std::clamp(h->outline, 0.0f, 1.0f);
        outlineMaterial->SetColor("_OutlineColor", c);
        const float targetHeight = ctx.viewportSize.y / std::max(1e-6f, float(camera.rect.height));
        outlineMaterial->SetFloat("_OutlineWidth", h->outlineWidth * targetHeight / 640.0f);
        for (DrawItem d : items) {
            d.material = outlineMaterial;
            Draw(d, ctx, 1, true);
        }
        glDisable(GL_STENCIL_TEST);
    }
}

}  // namespace eng
