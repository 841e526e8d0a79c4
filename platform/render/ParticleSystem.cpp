/*
 * Emits particles, ages them on the CPU and turns them into one mesh of camera-facing quads. Play
 * and Stop switch emission on and off, while Simulate moves the live particles and then adds new
 * ones through EmitOne, which the rate, the bursts and Emit share. Positions are kept in object or
 * world space according to simulationSpace, and bounds and CollectDraws convert the local ones.
 * CollectDraws rebuilds the quads for the camera it is given without reordering the particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/codecs.h"
#include "platform/render/AssetCodecs.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentList.h"

namespace eng {

ENG_REGISTER(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
// Shared by the systems without a seed of their own; each steps it once, so their sequences depend
// on the order in which they first emit.
uint32_t g_autoSeed = 0x9E3779B9u;
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    ComponentList<ParticleSystem>::Get().Add(this);
    // autoPlayed_ stays set, so disabling and enabling again does not start the system a second
    // time.
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    ComponentList<ParticleSystem>::Get().Remove(this);
}

float ParticleSystem::Pick(const ParticleRange& r) {
    // A fixed value uses up no random number, so widening one range shifts the later picks of a
    // seeded system.
    if (r.max == r.min) return r.min;
    std::uniform_real_distribution<float> d(std::min(r.min, r.max), std::max(r.min, r.max));
    return d(rng_);
}

// Resets the emission clock only; live particles stay.
void ParticleSystem::Restart() {
    time_ = 0.0f;
    delayLeft_ = startDelay;
    emitCarry_ = 0.0f;
    burstDone_.assign(bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    // A system that is still emitting carries on where it is. After Stop, or once a run without
    // looping has ended, the delay and bursts start over.
    if (!isEmitting()) Restart();
    playing_ = emitting_ = true;
    // The list covers the whole subtree, so the children are called with false to keep them from
    // walking it again.
    if (withChildren)
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing_ = emitting_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->Clear(false);
}

// Works without Play too, as Simulate moves particles whether or not the system is playing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the request is dropped, not queued for later.
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    if (!seeded_) {  // on first use, so that a seed set after the component was added counts
        rng_.seed(randomSeed ? randomSeed : (g_autoSeed = g_autoSeed * 1664525u + 1013904223u));
        seeded_ = true;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    Vector3 pos{0.0f}, dir{0.0f, 0.0f, 1.0f};
    if (shape == ParticleShape::Cone) {
        // The square root spreads points evenly over the disc: the inner half of the radius holds
        // a quarter of the area, and r is below 0.5 for a quarter of the picks.
        const float a = 2.0f * kPi * u01(rng_), r = std::sqrt(u01(rng_));
        const float spread = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f));
        pos = Vector3(std::cos(a), std::sin(a), 0.0f) * (r * shapeRadius);
        // Directions fan out with the distance from the centre, as far as the cone's angle.
        dir = glm::normalize(Vector3(std::cos(a) * std::sin(spread * r), std::sin(a) * std::sin(spread * r),
                                     std::cos(spread * r)));
    } else {
        // An even height and an even angle give an even spread over the sphere; Hemisphere folds
        // the lower half up, which keeps it even.
        const float z = u01(rng_) * 2.0f - 1.0f, a = 2.0f * kPi * u01(rng_);
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {s * std::cos(a), s * std::sin(a), shape == ParticleShape::Hemisphere ? std::fabs(z) : z};
        // The cube root does the same for volume: a pick of 0.125 lands at half the radius.
        pos = dir * (shapeRadius * std::cbrt(u01(rng_)));
    }
    Particle p;
    p.velocity = dir * Pick(startSpeed);
    p.position = pos;
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        // Velocity is only rotated, so the object's scale moves the starting point but leaves the
        // speed alone.
        p.velocity = transform().rotation() * p.velocity;
    }
    p.color = Lerp(startColor, startColor2, u01(rng_));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.age = 0.0f;
    // The floor keeps age / lifetime from dividing by zero when drawing.
    p.lifetime = std::max(1e-4f, Pick(startLifetime));
    particles_.push_back(p);
}

// Ages and moves particles before emitting, so those born in this step stay at their starting
// point until the next one.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (!particles_.empty()) {
        Vector3 g(0.0f, -kGravity * gravityModifier, 0.0f);
        // Local positions turn with the object, so world-down has to be turned back into its
        // frame.
        if (simulationSpace == ParticleSimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
        // Drag 2 with a step of 0.1 keeps 0.8 of the speed; the floor at 0 stops a long step from
        // reversing it.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (auto& p : particles_) {
            p.age += dt;
            p.velocity = (p.velocity + g * dt) * keep;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    if (emitting_) {
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0.0f) return;
            // Only the time past the delay emits: 0.05 left and a step of 0.08 leave 0.03.
            dt = -delayLeft_;
            delayLeft_ = 0.0f;
        }
        const float cycle = std::max(1e-4f, duration);
        burstDone_.resize(bursts.size(), 0);  // bursts may be set after Play
        // At most 64 passes are made, which bounds the work for a very short duration; time left
        // after that is dropped.
        float remaining = dt;
        // Walk through cycle ends so that a long step still fires each loop's bursts.
        for (int guard = 0; guard < 64; ++guard) {
            // With a cycle of 5, time_ at 4.9 and a step of 0.3, the first pass takes 0.1 and the
            // second 0.2 of the next loop.
            const float step = std::min(remaining, cycle - time_);
            time_ += step;
            remaining -= step;
            emitCarry_ += std::max(0.0f, rateOverTime) * step;
            // The fraction carries over: rate 10 with steps of 0.016 adds 0.16 each, so the
            // seventh step reaches 1.12, emits one and keeps 0.12.
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= float(n);
            for (int i = 0; i < n; ++i) EmitOne();
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Catches up on repeats the step jumped over. A burst at 1 with interval 0.5 and 3
                // cycles fires twice when time_ goes from 0.9 to 1.6.
                while (burstDone_[b] < std::max(1, burst.cycles) &&
                       burst.time + float(burstDone_[b]) * burst.repeatInterval <= time_) {
                    for (int i = 0; i < burst.count; ++i) EmitOne();
                    ++burstDone_[b];
                }
            }
            if (time_ < cycle) break;
            if (!looping) {
                emitting_ = false;
                break;
            }
            time_ = 0.0f;
            burstDone_.assign(bursts.size(), 0);
            if (remaining <= 0.0f) break;
        }
    }
    // A finished run counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    // Starts from a particle, not the origin, which would otherwise be included in the box.
    Bounds b{local ? transform().TransformPoint(particles_[0].position) : particles_[0].position,
             Vector3(0.0f)};
    float maxSize = 0.0f;
    for (const auto& p : particles_) {
        b.Encapsulate(local ? transform().TransformPoint(p.position) : p.position);
        maxSize = std::max(maxSize, p.size);
    }
    b.extents += Vector3(maxSize * 0.5f);
    return b;
}

void ParticleSystem::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
    if (particles_.empty()) return;
    if (!mesh_) mesh_ = std::make_unique<Mesh>();
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4 toWorld = transform().localToWorldMatrix();
    const Vector3 camPos = camera.transform().position();
    const Vector3 right = camera.transform().right(), up = camera.transform().up();

    // Back to front, for blending.
    struct Order {
        float distance;
        uint32_t index;
    };
    std::vector<Order> order(particles_.size());
    std::vector<Vector3> centres(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) {
        centres[i] =
            local ? Vector3(toWorld * Vector4(particles_[i].position, 1.0f)) : particles_[i].position;
        // Squared distance sorts the same way and saves a square root.
        order[i] = {glm::dot(centres[i] - camPos, centres[i] - camPos), uint32_t(i)};
    }
    std::sort(order.begin(), order.end(),
              [](const Order& a, const Order& b) { return a.distance > b.distance; });

    const size_t n = particles_.size();
    auto& v = mesh_->EditVertices();
    auto& nr = mesh_->EditNormals();
    auto& uv = mesh_->EditUV();
    auto& col = mesh_->EditColors();
    v.resize(n * 4);
    nr.assign(n * 4, -camera.transform().forward());
    uv.resize(n * 4);
    col.resize(n * 4);
    for (size_t k = 0; k < n; ++k) {
        const Particle& p = particles_[order[k].index];
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size =
            p.size * (sizeOverLifetime ? LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t) : 1.0f);
        Color c = p.color;
        if (colorOverLifetime) {
            const Color m = Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
            c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
        }
        const float a = glm::radians(p.rotation), ca = std::cos(a), sa = std::sin(a);
        // Half edges of the quad, turned by the particle's rotation within the camera's plane; at
        // 90 degrees r points up and u points left.
        const Vector3 r = (right * ca + up * sa) * (size * 0.5f), u = (up * ca - right * sa) * (size * 0.5f);
        const Vector3 centre = centres[order[k].index];
        v[k * 4 + 0] = centre - r - u;
        v[k * 4 + 1] = centre + r - u;
        v[k * 4 + 2] = centre - r + u;
        v[k * 4 + 3] = centre + r + u;
        uv[k * 4 + 0] = {0, 0};
        uv[k * 4 + 1] = {1, 0};
        uv[k * 4 + 2] = {0, 1};
        uv[k * 4 + 3] = {1, 1};
        for (int i = 0; i < 4; ++i) col[k * 4 + i] = c;
    }
    // The indices depend only on the number of quads, so they are rebuilt only when that changes.
    if (mesh_->triangles().size() != n * 6) {
        std::vector<uint32_t> idx(n * 6);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t b = k * 4;
            const uint32_t q[6] = {b, b + 2, b + 1, b + 1, b + 2, b + 3};
            std::copy(q, q + 6, idx.begin() + k * 6);
        }
        mesh_->SetTriangles(std::move(idx));
    }
    Material* m = sharedMaterial();
    if (!m)
        m = Assets::DefaultMaterial(look == ParticleLook::Square ? "Particles/Square" : "Particles/Default");
    // The vertices are already in world space, hence the identity matrix. The item borrows this
    // system's mesh, which the next call rewrites.
    out.push_back({mesh_.get(), 0, m, Matrix4(1.0f), sortingOrder, false});
}

}  // namespace eng
