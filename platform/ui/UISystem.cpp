/*
 * Runs the UI each frame and turns pointer input into handler calls. Before the cameras render, it
 * lays out the root canvases and builds one mesh batch for each; world-space batches are then
 * drawn inside each camera and screen batches in the overlay pass. Pointer events refresh the
 * layout, cast a ray through the canvases and go to the nearest handler at or above the graphic
 * hit. The press remembered for each finger links its down, move and up events. Nested canvases
 * have no batch of their own: their graphics go into the root canvas's batch.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Assets.h"
#include "platform/render/ComponentList.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerHandlers.h"

namespace eng {
namespace {

const SystemInstallerRegistrar kInstaller(510, "ui", [](Engine& engine, const LaunchOptions&) {
    UISystem::Install(engine);
});

template <class H>
GameObject* FindHandler(GameObject* go) {
    // The search starts at the object itself and climbs through its parents, so a label inside a
    // button resolves to the button. Inactive or disabled components don't count.
    for (; go; go = go->parent())
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return go;
    return nullptr;
}

// Calls fn on every active handler of kind H on the object.
template <class H, class F>
void Send(Engine& engine, GameObject* go, F fn) {
    if (!go) return;
    // The handlers are gathered as Refs before the first call, because a handler may add, remove
    // or destroy components. Each one is checked again just before its turn, so one that an
    // earlier handler destroyed or disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled())
            engine.Guard([&] { fn(*dynamic_cast<H*>(c)); });
}

// Where a ray meets the plane z = 0 of an object, in its local space; false when parallel or behind.
bool LocalHit(const Transform& t, const Vector3& origin, const Vector3& direction, Vector2& local,
              float& distance) {
    const Matrix4 inv = t.worldToLocalMatrix();
    // The w of 1 applies the object's translation to the origin, and the w of 0 keeps it out of
    // the direction.
    const Vector3 o(inv * Vector4(origin, 1.0f)), d(inv * Vector4(direction, 0.0f));
    if (std::fabs(d.z) < 1e-12f) return false;
    // The ray parameter at which z becomes 0: from z = -10 with a direction z of 2, s = 5. A
    // negative s means the plane lies behind the origin.
    const float s = -o.z / d.z;
    if (s < 0.0f) return false;
    local = Vector2(o + d * s);
    // Measured in world space, because local lengths depend on each object's scale and could not
    // be compared between canvases.
    distance = glm::length(Vector3(t.localToWorldMatrix() * Vector4(local, 0.0f, 1.0f)) - origin);
    return true;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {}

UISystem::~UISystem() {
    engine_.input.RemoveReceiver(this);
}

UISystem* UISystem::Install(Engine& engine) {
    // A second call returns the system already present, so the receiver and the hook are
    // registered once per engine.
    if (UISystem* existing = Of(engine)) return existing;
    UISystem* ui = engine.AddSystem(std::make_unique<UISystem>(engine));
    engine.input.AddReceiver(ui, kPointerOrder);
    // The render system must already exist at this point for the hook to be added. Without it,
    // layout and pointer handling still work but the drawing callbacks are not registered.
    if (RenderSystem* r = RenderSystem::Of(engine)) {
        ui->render_ = r;
        r->AddHook(ui);
    }
    return ui;
}

UISystem* UISystem::Of(const Engine& engine) {
    return engine.GetSystem<UISystem>();
}

void UISystem::OnShutdown() {
    // render_ is set only where the hook was added, and clearing it here keeps a repeated shutdown
    // from removing the hook twice.
    if (render_) render_->RemoveHook(this);
    render_ = nullptr;
    batches_.clear();
    presses_.clear();
}

// ---- layout -------------------------------------------------------------------------------

std::vector<Canvas*> UISystem::RootCanvases(bool screen) const {
    return RootCanvasesScratch(screen);
}

const std::vector<Canvas*>& UISystem::RootCanvasesScratch(bool screen) const {
    // Each kind of canvas has its own buffer, reused between calls. The returned reference
    // therefore holds only until the next call for the same kind; RootCanvases gives a copy
    // instead.
    std::vector<Canvas*>& out = scratchCanvases_[screen ? 1 : 0];
    out.clear();
    ComponentList<Canvas>::Get().Collect(&engine_, scratchAll_);
    for (Canvas* c : scratchAll_) {
        if (!c->isRootCanvas()) continue;
        if ((c->renderMode != RenderMode::WorldSpace) == screen) out.push_back(c);
    }
    if (screen) {
        // Camera canvases under overlay ones, then by sorting order (enabling order breaks ties).
        // An insertion sort keeps equals in order without a buffer (a handful of canvases).
        auto before = [](const Canvas* a, const Canvas* b) {
            // A camera canvas with no camera assigned is ranked as an overlay one.
            const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay || !a->worldCamera;
            const bool bo = b->renderMode == RenderMode::ScreenSpaceOverlay || !b->worldCamera;
            if (ao != bo) return !ao;
            return a->sortingOrder < b->sortingOrder;
        };
        // An element moves forward only while it strictly precedes its neighbour, so canvases with
        // equal orders never swap. The result runs from back to front: drawing reads it forwards
        // and picking backwards.
        for (size_t i = 1; i < out.size(); ++i)
            for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
    return out;
}

namespace {

void LayoutChildren(GameObject& go) {
    // Sizes flow from parent to child. The groups here set the children's rectangles first, each
    // child is then moved into place, and only after that does the recursion let the child's own
    // groups arrange within its final size. A child without a RectTransform is still descended
    // into.
    for (LayoutGroup* g : go.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) g->Arrange();
    for (const auto& child : go.children()) {
        if (!child->activeInHierarchy()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->ApplyLayout();
        LayoutChildren(*child);
    }
}

}  // namespace

void UISystem::LayoutCanvas(Canvas& canvas) {
    GameObject& go = canvas.gameObject();
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) rt = go.AddComponent<RectTransform>();
    // World-space canvases keep the transform and size the scene gave them; only their children
    // are laid out.
    if (canvas.renderMode == RenderMode::WorldSpace) {
        canvas.scaleFactor_ = 1.0f;
    } else {
        const Rect pr = canvas.pixelRect();
        const CanvasScaler* scaler = go.GetComponent<CanvasScaler>();
        const float scale =
            scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(pr.size(), Screen::dpi()) : 1.0f;
        // A zero, negative or NaN scale falls back to 1, which keeps the division below defined.
        canvas.scaleFactor_ = scale > 0.0f ? scale : 1.0f;
        // The rectangle is in canvas units and the transform's scale turns it back into pixels. A
        // 1600 x 900 pixel area at scale 2 gives 800 x 450 units, centred at pixel (800, 450) when
        // the area starts at the origin.
        const Vector2 size = pr.size() / canvas.scaleFactor_;
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
        if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
        Transform& t = go.transform();
        const Vector3 centre(pr.center(), 0.0f);
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != QuaternionIdentity()) t.SetRotation(QuaternionIdentity());
        const Vector3 s(canvas.scaleFactor_, canvas.scaleFactor_, 1.0f);
        if (t.localScale() != s) t.SetLocalScale(s);
    }
    LayoutChildren(go);
}

void UISystem::UpdateLayout() {
    for (bool screen : {true, false})
        for (Canvas* c : RootCanvasesScratch(screen)) LayoutCanvas(*c);
}

// ---- drawing ------------------------------------------------------------------------------

void UISystem::Collect(GameObject& go, UiGeometry& geometry, const UiBuildContext& context, float alpha) {
    if (!go.activeInHierarchy()) return;
    // The object's components directly (no list made per object and frame).
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->isActiveAndEnabled())
            alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Clamp01(g->alpha);
    // At zero alpha only this object's graphics are skipped. The children are still visited, since
    // a group below with ignoreParentGroups may start again at full alpha.
    if (alpha > 0.0f) {
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            // The matrix and alpha must be set before Populate, which emits its shape in the
            // graphic's local coordinates.
            geometry.SetGraphic(go.transform().localToWorldMatrix(), alpha);
            engine_.Guard([&] { g->Populate(geometry, context); });
        }
    }
    for (const auto& child : go.children()) Collect(*child, geometry, context, alpha);
}

// Estimates how many target pixels one canvas unit covers, so that text is rasterised near its
// size on screen. Without a camera it answers 1.
float UISystem::WorldPixelsPerUnit(const Canvas& canvas) const {
    const Camera* cam = canvas.worldCamera ? canvas.worldCamera.get() : Camera::main();
    if (!cam) return 1.0f;
    const float unit = std::fabs(canvas.transform().lossyScale().x);
    float pixelsPerWorld = 1.0f;
    if (cam->orthographic) {
        // An orthographic size is half the visible height: 1080 pixels at size 5 give 1080 / 10 =
        // 108 pixels per world unit.
        pixelsPerWorld = float(cam->pixelHeight()) / std::max(1e-4f, 2.0f * cam->orthographicSize);
    } else {
        // Depth along the view direction, not straight-line distance. The lower bound keeps the
        // divisor positive for a canvas at or behind the camera.
        const float d = std::max(1e-3f, glm::dot(canvas.transform().position() - cam->transform().position(),
                                                 cam->transform().forward()));
        pixelsPerWorld =
            float(cam->pixelHeight()) / (2.0f * d * std::tan(glm::radians(cam->fieldOfView) * 0.5f));
    }
    // Quantised to quarter octaves, so that a moving camera does not rasterise every size.
    const float ppu = std::clamp(pixelsPerWorld * unit, 0.05f, 8.0f);
    return std::exp2(std::round(std::log2(ppu) * 4.0f) / 4.0f);
}

void UISystem::Build(Canvas& canvas, Batch& batch) {
    UiBuildContext ctx;
    ctx.pixelsPerUnit =
        canvas.renderMode == RenderMode::WorldSpace ? WorldPixelsPerUnit(canvas) : canvas.scaleFactor();
    UiGeometry& geometry = batch.geometry;
    // Collecting text can rasterise new glyphs and so empty the shared atlas, which leaves texture
    // coordinates emitted earlier in the same pass out of date. A changed generation reveals this,
    // and the geometry is cleared and collected once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        geometry.Clear();
        const uint64_t generation = Font::atlasGeneration();
        Collect(canvas.gameObject(), geometry, ctx, 1.0f);
        if (Font::atlasGeneration() == generation) break;  // else glyphs moved: build again
    }
    batch.canvas = &canvas;
    if (!batch.mesh) batch.mesh = std::make_unique<Mesh>();
    Mesh& m = *batch.mesh;
    const auto& verts = geometry.vertices();
    // The same geometry as last frame: the mesh stays as it is (no upload).
    bool same = m.vertices().size() == verts.size() && m.triangles() == geometry.indices() &&
                batch.runs.size() == geometry.runs().size();
    for (size_t i = 0; same && i < batch.runs.size(); ++i) {
        const auto &a = batch.runs[i], &b = geometry.runs()[i];
        same = a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.indexStart == b.indexStart &&
               a.indexCount == b.indexCount;
    }
    for (size_t i = 0; same && i < verts.size(); ++i)
        same = m.vertices()[i] == verts[i].position && m.uv()[i] == verts[i].uv &&
               m.colors()[i] == verts[i].color;
    if (same) return;
    auto& pos = m.EditVertices();
    auto& uv = m.EditUV();
    auto& col = m.EditColors();
    pos.resize(verts.size());
    uv.resize(verts.size());
    col.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        pos[i] = verts[i].position;
        uv[i] = verts[i].uv;
        col[i] = verts[i].color;
    }
    m.EditTriangles().assign(geometry.indices().begin(), geometry.indices().end());
    auto& subs = m.EditSubMeshes();
    subs.clear();
    // Submesh i is run i; DrawBatch relies on this pairing, so both lists must be rewritten
    // together.
    for (const auto& r : geometry.runs()) subs.push_back({r.indexStart, r.indexCount});
    batch.runs.assign(geometry.runs().begin(), geometry.runs().end());
}

// Prepares the frame's batches. Layout has to come first, because Build reads the scale factors
// and rectangles it leaves behind.
void UISystem::BeforeCameras() {
    drawCalls_ = 0;
    UpdateLayout();
    if (!imageMaterial_) imageMaterial_ = Assets::DefaultMaterial("UI/Default");
    if (!textMaterial_) textMaterial_ = Assets::DefaultMaterial("UI/Text");
    // Batches are looked up by canvas pointer, so entries whose canvas is gone are dropped before
    // the lookups below; a new canvas at the same address then cannot pick up an old batch.
    std::erase_if(batches_, [](const auto& kv) { return !kv.second.canvas; });
    for (bool screen : {true, false})
        for (Canvas* c : RootCanvasesScratch(screen)) Build(*c, batches_[c]);
}

// Issues one draw per run, in the order the graphics were collected, so later graphics cover
// earlier ones.
void UISystem::DrawBatch(Batch& batch, RenderContext& ctx, int depthTest) {
    for (size_t i = 0; i < batch.runs.size(); ++i) {
        const auto& run = batch.runs[i];
        DrawItem item;
        item.mesh = batch.mesh.get();
        item.subMesh = int(i);
        item.material = run.alphaTexture ? textMaterial_.get() : imageMaterial_.get();
        // A run without a texture samples white, which leaves the vertex colour as drawn.
        item.texture = run.texture ? run.texture : Assets::WhiteTexture();
        ctx.Draw(item, depthTest);
        ++drawCalls_;
    }
}

void UISystem::DrawInCamera(RenderContext& ctx) {
    if (!ctx.camera) return;
    std::vector<std::pair<float, Batch*>>& order = scratchOrder_;
    order.clear();
    for (Canvas* c : RootCanvasesScratch(false)) {
        // Looked up with find so that drawing adds no entries: a canvas that appeared after
        // BeforeCameras has no batch yet and is skipped. The pointers stored in order also need
        // the map to stay unchanged.
        auto it = batches_.find(c);
        if (it == batches_.end() || it->second.runs.empty()) continue;
        // The canvas object's own layer decides for the whole batch: layer 5 needs bit 32 in the
        // mask. The layers of its children are not consulted.
        if (!(ctx.camera->cullingMask & (1 << RenderLayer::Of(c->gameObject())))) continue;
        const Vector3 d = c->transform().position() - ctx.cameraPosition;
        // The squared distance is enough, since it is only compared.
        order.push_back({glm::dot(d, d), &it->second});
    }
    // Depth-tested canvases, then those drawn on top by sorting order; farthest first within each.
    // An insertion sort keeps equals in order without a buffer (a handful of canvases).
    auto before = [](const std::pair<float, Batch*>& a, const std::pair<float, Batch*>& b) {
        const Canvas &ca = *a.second->canvas, &cb = *b.second->canvas;
        // When the two differ, a goes first exactly when b is the one drawn on top. sortingOrder
        // counts only between two such canvases; depth-tested ones are ordered by distance alone.
        if (ca.drawOnTop != cb.drawOnTop) return cb.drawOnTop;
        if (ca.drawOnTop && ca.sortingOrder != cb.sortingOrder) return ca.sortingOrder < cb.sortingOrder;
        return a.first > b.first;
    };
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    for (auto& [dist, batch] : order) DrawBatch(*batch, ctx, batch->canvas->drawOnTop ? 0 : 1);
}

void UISystem::DrawOverlay(RenderContext& ctx) {
    // The list runs from back to front and depth testing is off, so a canvas with a higher sorting
    // order covers those before it.
    for (Canvas* c : RootCanvasesScratch(true)) {
        auto it = batches_.find(c);
        if (it != batches_.end()) DrawBatch(it->second, ctx, 0);
    }
}

// ---- picking ------------------------------------------------------------------------------

bool UISystem::RaycastCanvas(Canvas& canvas, const Vector3& origin, const Vector3& direction, Hit& hit) {
    // Graphics in drawing order; the last one drawn that catches the ray is on top.
    std::vector<Graphic*> targets;
    // Visits objects in the same order as Collect, so the last target is the one painted last.
    // Alpha plays no part here: a group faded to 0 can still catch the pointer while
    // blocksRaycasts is on.
    auto walk = [&](auto&& self, GameObject& go) -> void {
        if (!go.activeInHierarchy()) return;
        for (Graphic* g : go.GetComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->raycastTarget) targets.push_back(g);
        for (const auto& child : go.children()) self(self, *child);
    };
    walk(walk, canvas.gameObject());
    bool found = false;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Graphic* g = *it;
        // A graphic in a group that doesn't block raycasts is passed over, and the ray goes on to
        // whatever was painted beneath it.
        if (!CanvasGroup::Of(g->gameObject()).blocksRaycasts) continue;
        Vector2 local;
        float distance = 0.0f;
        if (!LocalHit(g->transform(), origin, direction, local, distance) || !g->Hit(local)) continue;
        if (canvas.renderMode != RenderMode::WorldSpace) {
            hit = {g, &canvas, distance};
            return true;
        }
        if (!found || distance < hit.distance) {
            hit = {g, &canvas, distance};
            found = true;
        }
        break;  // the topmost of this canvas
    }
    return found;
}

bool UISystem::Raycast(const Vector2& screen, Hit& hit) {
    // Objects may have moved or changed since the last frame's layout, so it is brought up to date
    // before testing.
    UpdateLayout();
    std::vector<Canvas*> screens = RootCanvases(true);
    // Walked backwards, from the topmost canvas down. The first hit wins, and world-space canvases
    // are tried only when no screen canvas catches the point.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        // Screen canvases live in pixel space: the ray runs straight into the screen.
        if (RaycastCanvas(**it, {screen.x, screen.y, -1e4f}, {0, 0, 1}, hit)) return true;
    }
    bool found = false;
    for (Canvas* c : RootCanvases(false)) {
        const Camera* cam = c->worldCamera ? c->worldCamera.get() : Camera::main();
        if (!cam || !cam->pixelRect().Contains(screen)) continue;  // outside its picture (a bar)
        const Ray ray = cam->ScreenPointToRay(screen);
        // Each canvas fills its own Hit, and only a nearer one replaces the best so far.
        Hit h;
        if (RaycastCanvas(*c, ray.origin, ray.direction, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

// Returns whether the UI takes the event. A press that misses the UI is not recorded, so the later
// moves and release of that finger return false as well.
bool UISystem::OnPointer(const PointerEvent& e) {
    PointerEventData data;
    data.position = e.position;
    data.pointerId = e.finger;
    switch (e.phase) {
        case PointerEvent::Phase::Down: {
            Hit hit;
            if (!Raycast(e.position, hit)) return false;
            GameObject* over = &hit.graphic->gameObject();
            GameObject* down = FindHandler<PointerDownHandler>(over);
            GameObject* click = FindHandler<PointerClickHandler>(over);
            // The press belongs to the nearest down handler, or to the nearest click handler if
            // there is none. click and drag are kept separately, since they may be different
            // parents of the same graphic.
            GameObject* target = down ? down : click;
            GameObject* drag = FindHandler<DragHandler>(over);
            presses_[e.finger] = {target, click, drag, e.position, e.position, false};
            engine_.input.NotePress(over, target ? target : over);
            data.pressPosition = e.position;
            data.pressTarget = target;
            Send<PointerDownHandler>(engine_, down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            return true;  // a graphic that catches the pointer takes the press, handled or not
        }
        case PointerEvent::Phase::Up: {
            auto it = presses_.find(e.finger);
            if (it == presses_.end()) return false;
            // Copied and erased before any handler runs, so handlers find the finger already
            // released and cannot invalidate the data used below. They are called in a fixed
            // order: up, end of drag, click.
            const Press press = it->second;
            presses_.erase(it);
            data.pressPosition = press.position;
            data.pressTarget = press.target.get();
            data.dragTarget = press.drag.get();
            data.delta = e.position - press.last;
            data.dragging = press.dragging;
            Send<PointerUpHandler>(engine_, press.target.get(),
                                   [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            if (press.dragging)
                Send<EndDragHandler>(engine_, press.drag.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
            Hit hit;
            // The ray is cast again after the up handlers, which may have changed the scene. A
            // click needs the same click handler under the release as under the press, though not
            // the same graphic: pressing a button's icon and releasing on its label counts.
            GameObject* clickNow = Raycast(e.position, hit)
                                       ? FindHandler<PointerClickHandler>(&hit.graphic->gameObject())
                                       : nullptr;
            if (clickNow && clickNow == press.click.get())
                Send<PointerClickHandler>(engine_, clickNow,
                                          [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            return true;
        }
        case PointerEvent::Phase::Move: {
            auto it = presses_.find(e.finger);
            if (it == presses_.end()) return false;
            Press& press = it->second;
            data.pressPosition = press.position;
            data.delta = e.position - press.last;
            // Updated before the early returns below, so that delta covers just the step since the
            // previous event even while no drag has begun.
            press.last = e.position;
            GameObject* drag = press.drag.get();
            if (!drag) return true;
            if (!press.dragging) {
                // Measured from where the press began, so several short moves in one direction add
                // up to a drag.
                if (glm::length(e.position - press.position) < kDragThreshold) return true;
                press.dragging = true;
                data.dragging = true;
                data.pressTarget = press.target.get();
                data.dragTarget = drag;
                Send<BeginDragHandler>(engine_, drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
                if (press.target.get() != drag) {
                    // Another object's press ends here: it gets its release and no click.
                    Send<PointerUpHandler>(engine_, press.target.get(),
                                           [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                    // Clearing both Refs keeps the final release from sending a second pointer up,
                    // and leaves nothing for the click test to match.
                    press.target.reset();
                    press.click.reset();
                }
            }
            // The move that crosses the threshold reaches here too, so OnDrag follows OnBeginDrag
            // within the same event. The targets are read again because the handlers above may
            // have destroyed them or ended the press.
            data.dragging = true;
            data.pressTarget = press.target.get();
            data.dragTarget = press.drag.get();
            Send<DragHandler>(engine_, press.drag.get(), [&](DragHandler& h) { h.OnDrag(data); });
            return true;
        }
    }
    return false;
}

bool UISystem::ScreenPointOf(GameObject& object, Vector2& screen) {
    // Only where a press could be handled, as for a direct tap.
    const Canvas* canvas = object.activeInHierarchy() ? object.GetComponentInParent<Canvas>() : nullptr;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!canvas || !rt || !CanvasGroup::Of(object).blocksRaycasts) return false;
    if (!FindHandler<PointerDownHandler>(&object) && !FindHandler<PointerClickHandler>(&object)) return false;
    UpdateLayout();
    const Vector3 c = object.transform().TransformPoint({rt->rect().center(), 0.0f});
    const Canvas* root = canvas->rootCanvas();
    // Corners of world-space canvases are in scene units, so the centre needs projecting through a
    // camera, and the call's own result says whether that worked.
    if (root && root->renderMode == RenderMode::WorldSpace)
        return engine_.input.WorldToScreenPoint(c, screen);
    screen = Vector2(c);  // screen canvases are laid out in pixels
    return true;
}

// Delivers a whole tap straight to the object's handlers. No ray is cast, so an object covered by
// another one is tapped all the same; it still has to be active, under a canvas and in a group
// that blocks raycasts.
bool UISystem::TapObject(GameObject& object) {
    if (!object.activeInHierarchy() || !object.GetComponentInParent<Canvas>()) return false;
    GameObject* down = FindHandler<PointerDownHandler>(&object);
    GameObject* click = FindHandler<PointerClickHandler>(&object);
    if (!down && !click) return false;
    if (!CanvasGroup::Of(object).blocksRaycasts) return false;  // a real press could not reach it
    UpdateLayout();
    PointerEventData data;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        const Vector3 c = object.transform().TransformPoint({r.center(), 0.0f});
        data.position = data.pressPosition = Vector2(c);
    }
    data.pressTarget = down ? down : click;
    // The down and up handlers may destroy either object. The Refs then yield null, and Send does
    // nothing for null.
    Ref<GameObject> keepClick(click), keepTarget(data.pressTarget);
    Send<PointerDownHandler>(engine_, down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    Send<PointerUpHandler>(engine_, keepTarget.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    Send<PointerClickHandler>(engine_, keepClick.get(),
                              [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

}  // namespace eng
