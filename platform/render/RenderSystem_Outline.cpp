// Outlines of highlighted objects: their visible pixels are marked in the stencil while they are drawn
// (RenderCamera), then their meshes, pushed out along smoothed normals by the outline width in pixels,
// are drawn once more where nothing is marked.
#include <algorithm>

#include "platform/highlight.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

bool Draws(const HighlightEffect& h) {
    return h.highlighted() && h.outline > 0.0f && h.outlineWidth > 0.0f;
}

}  // namespace

void RenderSystem::CollectOutlined() {
    scratch_.outlined.clear();
    ComponentList<HighlightEffect>::Get().Collect(&engine_, scratch_.effects);
    for (HighlightEffect* h : scratch_.effects)
        if (Draws(*h)) h->CollectRenderers(scratch_.outlined);
}

void RenderSystem::DrawOutlines(const Camera& camera, RenderContext& ctx) {
    if (scratch_.outlined.empty()) return;
    if (!outlineMaterial_) outlineMaterial_ = Assets::DefaultMaterial("Hidden/Outline");
    Material* outlineMaterial = outlineMaterial_.get();
    static const int kColor = Shader::PropertyToID("_OutlineColor");
    static const int kWidth = Shader::PropertyToID("_OutlineWidth");
    static const int kViewport = Shader::PropertyToID("_ViewportSize");
    std::vector<DrawItem>& items = scratch_.items;
    for (HighlightEffect* h : scratch_.effects) {
        if (!Draws(*h)) continue;
        items.clear();
        scratch_.renderers.clear();
        h->CollectRenderers(scratch_.renderers);
        for (Renderer* r : scratch_.renderers)
            if (r->isActiveAndEnabled()) r->CollectDraws(camera, items);
        std::erase_if(items, [](const DrawItem& d) { return !d.highlightable; });
        if (items.empty()) continue;
        // The pushed-out shell where no outlined object is.
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0x00);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        Color c = h->outlineColor;
        c.a *= std::clamp(h->outline, 0.0f, 1.0f);
        outlineMaterial->SetColor(kColor, c);
        outlineMaterial->SetVector(kViewport, Vector4(ctx.viewportSize, 0.0f, 0.0f));
        const float targetHeight = ctx.viewportSize.y / std::max(1e-6f, float(camera.rect.height));
        outlineMaterial->SetFloat(kWidth, h->outlineWidth * targetHeight / 640.0f);
        for (DrawItem d : items) {
            d.material = outlineMaterial;
            Draw(d, ctx, 1, true);
        }
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
    }
}

}  // namespace eng
