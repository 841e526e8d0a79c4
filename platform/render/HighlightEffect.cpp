/*
 * Gathers the renderers at and below an object into a cached list and hands out those whose
 * reference still resolves. Enabled instances are also kept in a ComponentList.
 */
#include "platform/codecs.h"
#include "platform/highlight.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Renderer.h"

namespace eng {

ENG_REGISTER(HighlightEffect)

void HighlightEffect::OnEnable() {
    ComponentList<HighlightEffect>::Get().Add(this);
}
void HighlightEffect::OnDisable() {
    ComponentList<HighlightEffect>::Get().Remove(this);
}

void HighlightEffect::Refresh() {
    renderers_.clear();
    for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
    collected_ = true;
}

const std::vector<Renderer*> HighlightEffect::renderers() {
    std::vector<Renderer*> out;
    CollectRenderers(out);
    return out;
}

void HighlightEffect::CollectRenderers(std::vector<Renderer*>& out) {
    // Only the first call walks the children by itself; renderers added later show up after an
    // explicit Refresh().
    if (!collected_) Refresh();
    for (auto& r : renderers_)
        if (Renderer* p = r.get()) out.push_back(p);
}

}  // namespace eng
