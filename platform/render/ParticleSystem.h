// A CPU particle system drawn as camera-facing quads: bursts and a rate, lifetime, speed, spread,
// gravity, colour and size over life. Simulated in the animation step of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/render/Renderer.h"

namespace eng {

// A value picked uniformly between min and max for each particle.
struct ParticleRange {
    float min = 0.0f, max = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("min", &ParticleRange::min);
        t.Field("max", &ParticleRange::max);
    }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float repeatInterval = 0.01f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("time", &ParticleBurst::time);
        t.Field("count", &ParticleBurst::count);
        t.Field("cycles", &ParticleBurst::cycles);
        t.Field("repeatInterval", &ParticleBurst::repeatInterval);
    }
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2 };  // cones open along the object's +z
enum class ParticleLook { SoftCircle = 0, Square = 1 };             // with the default material

class ParticleSystem final : public Renderer {
    ENG_COMPONENT(ParticleSystem, Renderer)
public:
    template <class B>
    static void Reflect(B& t) {
        t.Field("duration", &ParticleSystem::duration);
        t.Field("looping", &ParticleSystem::looping);
        t.Field("playOnAwake", &ParticleSystem::playOnAwake);
        t.Field("startDelay", &ParticleSystem::startDelay);
        t.Field("startLifetime", &ParticleSystem::startLifetime);
        t.Field("startSpeed", &ParticleSystem::startSpeed);
        t.Field("startSize", &ParticleSystem::startSize);
        t.Field("startRotation", &ParticleSystem::startRotation);
        t.Field("angularVelocity", &ParticleSystem::angularVelocity);
        t.Field("startColor", &ParticleSystem::startColor);
        t.Field("startColor2", &ParticleSystem::startColor2);
        t.Field("gravityModifier", &ParticleSystem::gravityModifier);
        t.Field("drag", &ParticleSystem::drag);
        t.Field("simulationSpace", &ParticleSystem::simulationSpace);
        t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
        t.Field("maxParticles", &ParticleSystem::maxParticles);
        t.Field("rateOverTime", &ParticleSystem::rateOverTime);
        t.Field("bursts", &ParticleSystem::bursts);
        t.Field("shape", &ParticleSystem::shape);
        t.Field("shapeAngle", &ParticleSystem::shapeAngle);
        t.Field("shapeRadius", &ParticleSystem::shapeRadius);
        t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
        t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
        t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
        t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
        t.Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
        t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
        t.Field("look", &ParticleSystem::look);
        t.Field("randomSeed", &ParticleSystem::randomSeed);
        t.Property(
            "isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); }, [](ParticleSystem&, bool) {});
        t.Property(
            "particleCount", [](const ParticleSystem& p) { return p.particleCount(); },
            [](ParticleSystem&, int) {});
    }

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    ParticleRange startLifetime{5.0f, 5.0f};
    ParticleRange startSpeed{5.0f, 5.0f};
    ParticleRange startSize{1.0f, 1.0f};
    ParticleRange startRotation{0.0f, 0.0f};    // degrees
    ParticleRange angularVelocity{0.0f, 0.0f};  // degrees per second
    Color startColor = Color::white();
    Color startColor2 = Color::white();  // each particle takes a colour between startColor and this
    float gravityModifier = 0.0f;        // times 9.81 m/s² downwards
    float drag = 0.0f;                   // fraction of speed lost per second
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    bool colorOverLifetime = false;
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();
    bool sizeOverLifetime = false;
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;
    ParticleLook look = ParticleLook::SoftCircle;
    uint32_t randomSeed = 0;  // 0: a different sequence per system

    // Starts (or restarts after Stop) emitting; withChildren also plays the systems below.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits count particles at once.
    void Emit(int count);
    // Playing: emitting, or a finished non-looping run whose particles still live.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // One simulation step (the engine calls it every frame with the scaled or unscaled frame time).
    void Simulate(float dt);
    void Step(float scaledDt, float unscaledDt) { Simulate(useUnscaledTime ? unscaledDt : scaledDt); }

    struct Particle {
        Vector3 position, velocity;
        Color color;
        float size, rotation, angularVelocity, age, lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void EmitOne();
    void Restart();
    float Pick(const ParticleRange& r);

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false, emitting_ = false;
    bool autoPlayed_ = false;
    float time_ = 0.0f;  // within the current cycle, after the start delay
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;      // fractional particles owed by the rate
    std::vector<int> burstDone_;  // cycles fired per burst in the current loop
    std::unique_ptr<Mesh> mesh_;
};

}  // namespace eng
