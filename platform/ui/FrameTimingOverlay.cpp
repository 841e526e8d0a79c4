/*
 * Builds a small canvas with a dark panel and a text label, then keeps that label in step with the
 * render system's frame timer. Create makes the objects once and hands the label to the component;
 * Update polls the timer's report and rewrites the text only when the report has changed.
 */
#include "platform/ui/FrameTimingOverlay.h"

#include <cstdio>

#include "platform/codecs.h"
#include "platform/engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

ENG_REGISTER(FrameTimingOverlay)

FrameTimingOverlay* FrameTimingOverlay::Create(Engine& engine) {
    RenderSystem* r = RenderSystem::Of(engine);
    // Without a frame timer there is nothing to report, so no objects are made and callers must
    // accept null.
    if (!r || !r->frameTimer()) return nullptr;
    GameObject* root = GameObject::Create("Frame Timing");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 32000;
    root->AddComponent<RectTransform>();

    GameObject* panel = GameObject::Create("Panel", &root->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({0.0f, 0.0f});
    rt->SetPivot({0.0f, 0.0f});
    rt->SetSizeDelta({360.0f, 32.0f});
    rt->SetAnchoredPosition({6.0f, 6.0f});
    auto* back = panel->AddComponent<Image>();
    back->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    back->raycastTarget = false;

    GameObject* label = GameObject::Create("Label", &panel->transform());
    auto* lt = label->AddComponent<RectTransform>();
    lt->SetAnchorMin({0.0f, 0.0f});
    lt->SetAnchorMax({1.0f, 1.0f});
    lt->SetPivot({0.5f, 0.5f});
    // The anchors span the whole panel, so the size delta is an inset: 360 - 12 leaves 348 units,
    // 6 free on each side.
    lt->SetSizeDelta({-12.0f, 0.0f});
    lt->SetAnchoredPosition({0.0f, 0.0f});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 18.0f;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color(1.0f, 1.0f, 0.6f, 1.0f);
    text->raycastTarget = false;
    text->text = "frame timing: measuring";

    auto* overlay = root->AddComponent<FrameTimingOverlay>();
    overlay->text_ = text;
    overlay->label = text->text;
    return overlay;
}

void FrameTimingOverlay::Update() {
    const RenderSystem* r = RenderSystem::Of(engine());
    const FrameTimer* timer = r ? r->frameTimer() : nullptr;
    Text* text = text_.get();
    if (!timer || !text) return;
    const FrameTimer::Report& rep = timer->report();
    // Frame count and duration together identify a report. Both start at -1, so the first report
    // with frames is shown, and until then the "measuring" text stays.
    if (rep.frames == 0 || (rep.frames == shownFrames_ && rep.seconds == shownSeconds_)) return;
    shownFrames_ = rep.frames;
    shownSeconds_ = rep.seconds;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.1f fps   p95 %.1f ms   max %.0f ms", rep.fps, rep.p95Ms, rep.worstMs);
    label = buf;
    text->text = label;
}

}  // namespace eng
