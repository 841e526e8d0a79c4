// The frame: cameras by depth (pre-render hook, clear, opaque then transparent, world UI, outlines),
// then the scaled target onto the screen, then the screen UI.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraEventListener.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderLayer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace eng {
namespace {

// Turns the scene into one picture per DrawFrame call. DrawFrame picks the framebuffer and fills
// g_light once, RenderCamera gathers and sorts draw items for each camera, and Draw sends one item
// to GL with a RenderContext holding the camera's matrices. ApplyState skips GL calls by comparing
// with state_, so code that changes blend, depth, cull or winding directly must update state_ or
// reset it before the next Draw. The lists in scratch_ are reused between cameras and frames, and
// callbacks into other code run through engine_.Guard.
struct FrameLight {
    Vector3 direction{0.0f, 1.0f, 0.0f};
    Vector3 color{0.0f};
    Vector3 ambient{0.4f};
    float time = 0.0f;
} g_light;

RenderSystem* g_drawing = nullptr;  // the system inside DrawFrame (for Graphics::ClearScreen)

}  // namespace

// Lets hooks draw through the context they are handed; a context without a system draws nothing.
void RenderContext::Draw(const DrawItem& item, int depthTest) {
    if (system_) system_->Draw(item, *this, depthTest);
}

RenderSystem* CurrentlyDrawing() {
    return g_drawing;
}

// Framebuffer 0 is the window's own. Offscreen mode draws into screenTarget_ instead, so DrawFrame
// has to ensure that target before it asks for this name.
GLuint RenderSystem::ScreenFramebuffer() const {
    return mode_ == Mode::Offscreen ? screenTarget_.fbo.get() : 0;
}

// Returns at once when size, sample count and kind already match; otherwise it builds the whole
// target anew. A rebuild leaves this framebuffer bound and changes the viewport, scissor and depth
// mask without telling state_, so callers bind what they need afterwards and call ResetStateCache
// before the next Draw.
bool RenderSystem::EnsureTarget(Target& t, int w, int h, int samples, bool textured) {
    if (t.fbo.valid() && t.width == w && t.height == h && t.samples == samples && t.texture.valid() == textured)
        return true;
    // A plain 2D texture holds one sample per pixel, and the depth buffer must have the same count
    // or the framebuffer is incomplete.
    if (textured) samples = 1;
    t = Target{};
    t.width = w;
    t.height = h;
    t.samples = samples;
    t.fbo = gl::MakeFramebuffer();
    t.depth = gl::MakeRenderbuffer();
    if (textured) {
        t.texture = gl::MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.texture.get());
        // Storage made this way is immutable: a new size needs a new texture, which is why the
        // target is replaced rather than resized.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        t.color = gl::MakeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.color.get());
        // Zero samples asks for ordinary single-sampled storage, so one call serves both kinds.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.get());
    if (textured)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.get(), 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color.get());
    // Depth and stencil share one buffer; the stencil half carries the outline marks.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        Log::Error("render: cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " target");
    // A new target starts black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the write masks, and an earlier draw may have left depth writes off.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return complete;
}

// Forgets what ApplyState recorded and restores the state it does not track: stencil test, colour
// mask and depth function. LEQUAL lets a surface drawn again at the same depth pass.
void RenderSystem::ResetStateCache() {
    state_ = {};
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

// Sets the fixed-function state for one draw, touching GL just where the wanted value differs from
// the cached one. A negative depthTest takes the shader's zTest; 0 or 1 overrides it, as the
// outline pass does with 1.
void RenderSystem::ApplyState(const ShaderDesc& desc, int depthTest, bool mirrored) {
    const int blend = static_cast<int>(desc.blend);
    if (state_.blend != blend) {
        state_.blend = blend;
        switch (desc.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up. Source alpha 0.5 over an
                // opaque pixel gives 0.5 + 1 x 0.5 = 1; with SRC_ALPHA for both channels it would
                // be 0.25 + 0.5 = 0.75, and the target would turn partly transparent.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Light is added to the colour while the target's alpha stays as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                // The colour already contains its alpha, so it is not multiplied again.
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    const int dt = depthTest < 0 ? (desc.zTest ? 1 : 0) : depthTest;
    if (state_.depthTest != dt) {
        state_.depthTest = dt;
        dt ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    const int dw = desc.zWrite ? 1 : 0;
    if (state_.depthWrite != dw) {
        state_.depthWrite = dw;
        glDepthMask(dw ? GL_TRUE : GL_FALSE);
    }
    const int cull = static_cast<int>(desc.cull);
    if (state_.cull != cull) {
        state_.cull = cull;
        if (desc.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    // The world is left-handed and the view flips z: outward faces reach the screen clockwise.
    const int cw = mirrored ? 0 : 1;
    if (state_.frontCW != cw) {
        state_.frontCW = cw;
        glFrontFace(cw ? GL_CW : GL_CCW);
    }
}

// Draws one submesh. Items without a mesh or material, with a submesh index out of range, or with
// no indices are skipped and not counted in stats_.
void RenderSystem::Draw(const DrawItem& item, const RenderContext& ctx, int depthTest, bool smoothNormals) {
    Mesh* mesh = item.mesh;
    const Material* m = item.material;
    if (!mesh || !m || item.subMesh < 0 || item.subMesh >= mesh->subMeshCount()) return;
    const Mesh::SubMesh sm = mesh->subMeshes()[item.subMesh];
    if (sm.indexCount == 0) return;
    const Shader::Linked* l = nullptr;
    // The flat material is fetched on the first flat-shaded draw and kept.
    if (flatShading_ && !flatMaterial_) flatMaterial_ = Assets::DefaultMaterial("Hidden/Flat");
    const Material* drawn = flatShading_ ? flatMaterial_.get() : m;
    // Comes before the uniforms below: it fills l with the program's locations, and glUniform
    // calls write to the program in use.
    if (!drawn->Apply(l, item.texture, mesh->flat())) return;
    const glm::mat3 m3(item.model);
    const float det = glm::determinant(m3);
    // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1)
    // multiplies the normal's x by 0.5. A matrix squashed flat has no inverse, so a determinant of
    // 1e-20 or less in size falls back to identity instead of dividing by zero.
    const glm::mat3 normal = std::fabs(det) > 1e-20f ? glm::transpose(glm::inverse(m3)) : glm::mat3(1.0f);
    // Blend, depth and cull come from the item's own material even when the flat one supplies the
    // program.
    ApplyState(m->shader()->desc(), depthTest, det < 0.0f);
    // A location is -1 when the program does not use that uniform; the checks save the call.
    if (l->model >= 0) glUniformMatrix4fv(l->model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (l->viewProj >= 0) glUniformMatrix4fv(l->viewProj, 1, GL_FALSE, glm::value_ptr(ctx.viewProj));
    if (l->normalMatrix >= 0) glUniformMatrix3fv(l->normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    if (l->lightDir >= 0) glUniform3fv(l->lightDir, 1, glm::value_ptr(g_light.direction));
    if (l->lightColor >= 0) glUniform3fv(l->lightColor, 1, glm::value_ptr(g_light.color));
    if (l->ambient >= 0) glUniform3fv(l->ambient, 1, glm::value_ptr(g_light.ambient));
    if (l->cameraPos >= 0) glUniform3fv(l->cameraPos, 1, glm::value_ptr(ctx.cameraPosition));
    if (l->time >= 0)
        glUniform4f(l->time, g_light.time / 20.0f, g_light.time, g_light.time * 2.0f, g_light.time * 3.0f);
    mesh->Bind(smoothNormals);
    // The last argument is a byte offset into the bound index buffer: indexStart 6 becomes 24 with
    // four-byte indices.
    glDrawElements(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(uintptr_t(sm.indexStart) * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += int(sm.indexCount / 3);
}

// Clears the bound target edge to edge, whatever camera viewport is current, and does nothing
// outside DrawFrame. It leaves the scissor test off and the viewport at full size.
void RenderSystem::ClearWholeTarget(const Color& color) {
    if (!inFrame_) return;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, boundTargetW_, boundTargetH_);
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The depth mask was switched on directly above, so the cache has to follow, or a later draw
    // that needs it off could be skipped as already set.
    state_.depthWrite = 1;
}

// Draws one camera into the bound target. The scale turns the camera's screen pixels into target
// pixels, and is 1 when the world goes straight to the screen.
void RenderSystem::RenderCamera(Camera& cam, int targetW, int targetH, float scale) {
    // Pre-render hooks of the camera's object may change its viewport.
    std::vector<Ref<Component>>& listeners = scratch_.listeners;
    // The listeners are gathered before the first is called, since a hook may add or remove
    // components. Each Ref is read again before use, and the same list gets OnPostRender at the
    // end.
    listeners.clear();
    for (const auto& c : cam.gameObject().components())
        if (c->isActiveAndEnabled() && dynamic_cast<CameraEventListener*>(c.get()))
            listeners.emplace_back(c.get());
    for (auto& r : listeners)
        if (Component* c = r.get())
            engine_.Guard([&] { dynamic_cast<CameraEventListener*>(c)->OnPreRender(cam); });

    // Edges are rounded, not sizes, so that neighbouring viewports meet. At scale 0.5, cameras
    // covering 0 to 101 and 101 to 202 get 0 to 51 and 51 to 101; rounding the widths would make
    // both 51 wide and overrun the target.
    const Rect pr = cam.pixelRect();
    const int x0 = std::clamp(int(std::lround(pr.x * scale)), 0, targetW);
    const int y0 = std::clamp(int(std::lround(pr.y * scale)), 0, targetH);
    const int x1 = std::clamp(int(std::lround((pr.x + pr.width) * scale)), 0, targetW);
    const int y1 = std::clamp(int(std::lround((pr.y + pr.height) * scale)), 0, targetH);
    // An empty viewport skips the drawing, but the post-render hooks below still run.
    if (x1 > x0 && y1 > y0) {
        ++stats_.cameras;
        glViewport(x0, y0, x1 - x0, y1 - y0);
        // glClear ignores the viewport, so the scissor is what keeps one camera from wiping
        // another's area.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        GLbitfield clear = 0;
        // Skybox clears to the background colour just as SolidColor does. Flags not named here
        // clear nothing and keep the picture and depth of earlier cameras.
        if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
            const Color& bg = cam.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        if (clear) {
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            state_.depthWrite = 1;
            glClear(clear);
        }

        RenderContext ctx;
        ctx.system_ = this;
        ctx.camera = &cam;
        // Read after the pre-render hooks, so that camera changes made there count in this frame.
        ctx.viewProj = cam.viewProjectionMatrix();
        ctx.cameraPosition = cam.transform().position();
        ctx.viewportSize = {float(x1 - x0), float(y1 - y0)};
        ctx.pixelScale = scale;

        // Renderers with an outline to draw mark their visible pixels in the stencil as they are drawn.
        CollectOutlined();
        std::vector<Sorted>& opaque = scratch_.opaque;
        std::vector<Sorted>& transparent = scratch_.transparent;
        std::vector<DrawItem>& items = scratch_.items;
        opaque.clear();
        transparent.clear();
        ComponentList<Renderer>::Get().Collect(&engine_, scratch_.renderers);
        for (Renderer* r : scratch_.renderers) {
            // Layer n is bit n of the mask: a renderer on layer 3 needs bit value 8.
            if (!(cam.cullingMask & (1 << RenderLayer::Of(r->gameObject())))) continue;
            items.clear();
            engine_.Guard([&] { r->CollectDraws(cam, items); });
            if (items.empty()) continue;
            const Vector3 d = r->bounds().center - ctx.cameraPosition;
            // The squared distance orders items the same way and needs no square root. It is
            // measured to the centre of the renderer's bounds, so the items of one renderer share
            // it.
            const float distance = glm::dot(d, d);
            const bool outlined =
                std::find(scratch_.outlined.begin(), scratch_.outlined.end(), r) != scratch_.outlined.end();
            for (const DrawItem& it : items) {
                // An item without a material is queued as geometry, and Draw then drops it.
                const int queue = it.material ? it.material->renderQueue() : RenderQueue::Geometry;
                // AlphaTest (2450) sorts with the opaque items; Transparent (3000) goes to the
                // back-to-front list.
                auto& list = queue <= 2500 ? opaque : transparent;
                list.push_back({it, queue, distance, outlined && it.highlightable, int(list.size())});
            }
        }
        // Opaque front to back, so that the depth test spares the rasteriser hidden pixels.
        // Ties keep the collection order (std::sort with the order as the last key: no buffer).
        std::sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.order < b.order;
        });
        // Queue and sortingOrder outrank distance, then farther items go first, because blending
        // needs what lies behind to be drawn already.
        std::sort(transparent.begin(), transparent.end(), [](const Sorted& a, const Sorted& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.order < b.order;
        });
        bool marking = false;
        // The stencil state changes just where marked and unmarked items meet in the sorted order.
        auto draw = [&](const Sorted& s) {
            if (s.mark != marking) {
                marking = s.mark;
                if (marking) {
                    glEnable(GL_STENCIL_TEST);
                    glStencilMask(0xFF);
                    glStencilFunc(GL_ALWAYS, 1, 0xFF);
                    // The value 1 is written where the depth test passes; hidden pixels keep their
                    // old value.
                    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                } else {
                    glDisable(GL_STENCIL_TEST);
                }
            }
            Draw(s.item, ctx, -1);
        };
        for (const Sorted& s : opaque) draw(s);
        for (const Sorted& s : transparent) draw(s);
        if (marking) glDisable(GL_STENCIL_TEST);
        // The loop runs over a copy, so a hook that changes hooks_ does not disturb it.
        scratch_.hooks.assign(hooks_.begin(), hooks_.end());
        for (RenderHook* h : scratch_.hooks) engine_.Guard([&] { h->DrawInCamera(ctx); });
        // Comes after the scene items because it reads the marks they left, while this camera's
        // viewport and scissor still hold.
        DrawOutlines(cam, ctx);
    }
    for (auto& r : listeners)
        if (Component* c = r.get())
            engine_.Guard([&] { dynamic_cast<CameraEventListener*>(c)->OnPostRender(cam); });
}

void RenderSystem::DrawFrame() {
    stats_ = {};
    if (!window_) return;
    inFrame_ = true;
    g_drawing = this;
    scratch_.hooks.assign(hooks_.begin(), hooks_.end());
    for (RenderHook* h : scratch_.hooks) engine_.Guard([&] { h->BeforeCameras(); });

    // A side of at least one pixel keeps the target sizes valid and the division by W below
    // defined.
    const int W = std::max(1, int(screen_.x)), H = std::max(1, int(screen_.y));
    if (mode_ == Mode::Offscreen) EnsureTarget(screenTarget_, W, H, 1);
    const GLuint screenFbo = ScreenFramebuffer();

    const RenderPipelineAsset pipe = QualitySettings::renderPipeline();
    Material::SetSimpleLighting(pipe.simpleLighting);
    const bool scaled = pipe.renderScale != 1.0f || pipe.msaaSampleCount > 1 || pipe.fxaa;
    const int sw = scaled ? std::max(1, int(std::lround(W * pipe.renderScale))) : W;
    const int sh = scaled ? std::max(1, int(std::lround(H * pipe.renderScale))) : H;
    // Single-sampled, the world goes through a full-screen pass (antialiasing, scaling up) rather than a
    // blit; multisampled, it resolves and blits.
    const bool post = scaled && pipe.msaaSampleCount == 1 && !(pipe.fxaa ? fxaaPass_.failed : copyPass_.failed) &&
                      !(blitScaling_ && !pipe.fxaa);
    // When EnsureTarget returns false, the world is drawn straight to the screen framebuffer, and
    // the sizes and scale below follow that choice.
    GLuint sceneFbo = screenFbo;
    if (post ? EnsureTarget(postTarget_, sw, sh, 1, true)
             : scaled && EnsureTarget(sceneTarget_, sw, sh, pipe.msaaSampleCount))
        sceneFbo = post ? postTarget_.fbo.get() : sceneTarget_.fbo.get();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    boundTargetW_ = sceneFbo == screenFbo ? W : sw;
    boundTargetH_ = sceneFbo == screenFbo ? H : sh;
    const float scale = sceneFbo == screenFbo ? 1.0f : float(sw) / float(W);
    // EnsureTarget may have changed GL state behind the cache.
    ResetStateCache();

    const Light* light = Light::main();
    if (light) {
        // Shaders want the unit direction towards the light, so the way it faces is negated.
        // Without a light the old direction stays, but a black colour cancels it.
        g_light.direction = -glm::normalize(light->transform().forward());
        g_light.color = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
    } else {
        g_light.color = Vector3(0.0f);
    }
    const Color amb = RenderSettings::CurrentAmbient();
    g_light.ambient = {amb.r, amb.g, amb.b};
    g_light.time = float(engine_.time.time);

    std::vector<Ref<Camera>>& cams = scratch_.cameras;
    // Camera callbacks may destroy other cameras, so each is held by Ref and checked just before
    // its turn. Cameras of other engines are left out.
    cams.clear();
    Camera::CollectCameras(scratch_.cameraList);
    for (Camera* c : scratch_.cameraList)
        if (&c->engine() == &engine_) cams.emplace_back(c);
    // No camera means no clear, and the last picture would otherwise remain.
    if (cams.empty()) ClearWholeTarget(Color::black());
    for (auto& r : cams)
        if (Camera* c = r.get()) RenderCamera(*c, boundTargetW_, boundTargetH_, scale);

    // Blits obey the scissor too; the last camera's rectangle would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    bool posted = false;
    if (post && sceneFbo != screenFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
        // If the antialiasing pass does not build, the plain copy is tried with the same texture,
        // and after that the blit below.
        posted = DrawPost(postTarget_.texture.get(), sw, sh, pipe.fxaa, W, H) ||
                 (pipe.fxaa && DrawPost(postTarget_.texture.get(), sw, sh, false, W, H));
    }
    if (sceneFbo != screenFbo && !posted) {
        GLuint source = sceneFbo;
        // A multisampled scene of equal size going to the offscreen target skips this step: both
        // are RGBA8, so the final blit resolves directly.
        if (pipe.msaaSampleCount > 1 && (sw != W || sh != H || screenFbo == 0)) {
            // A multisampled target resolves at its own size before it is scaled, and before it goes
            // to a window: a resolving blit needs identical formats, and a window's may differ.
            EnsureTarget(resolveTarget_, sw, sh, 1);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget_.fbo.get());
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = resolveTarget_.fbo.get();
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, W, H, GL_COLOR_BUFFER_BIT,
                          (sw == W && sh == H) ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    boundTargetW_ = W;
    boundTargetH_ = H;
    glViewport(0, 0, W, H);
    ResetStateCache();
    // The screen UI draws over everything, without a depth test.
    RenderContext overlay;
    overlay.system_ = this;
    // One unit is one pixel, with the origin at the bottom left.
    overlay.viewProj = glm::ortho(0.0f, float(W), 0.0f, float(H), -1000.0f, 1000.0f);
    overlay.viewportSize = {float(W), float(H)};
    scratch_.hooks.assign(hooks_.begin(), hooks_.end());
    for (RenderHook* h : scratch_.hooks) engine_.Guard([&] { h->DrawOverlay(overlay); });

    glBindVertexArray(0);
    g_drawing = nullptr;
    inFrame_ = false;
}

}  // namespace eng
