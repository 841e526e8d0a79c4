/*
 * Steps particle systems by hand with Simulate and checks their counts, motion and looks. Make
 * hands out a stopped system with no steady rate and a fixed seed, so particles come only from
 * what a test sets up and starts with Play or Emit. Start values such as lifetime and colour are
 * therefore set before the particles are emitted.
 */
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

class ParticleTest : public RenderTest {
protected:
    ParticleSystem* Make(bool looping = false) {
        ParticleSystem* p = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
        p->Stop(true, true);
        p->looping = looping;
        p->rateOverTime = 0.0f;
        p->randomSeed = 3;
        return p;
    }
    static void Run(ParticleSystem* p, float seconds, float dt = 0.01f) {
        // Rounding keeps a quotient that lands just below a whole number from losing a step.
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) p->Simulate(dt);
    }
};

TEST_F(ParticleTest, BurstsRatesAndLifetimes) {
    ParticleSystem* p = Make();
    p->duration = 1.0f;
    // The bursts give 10 particles at 0 s and 5 each at 0.5 s and 0.6 s. At 0.61 s all 20 are
    // alive; at 1.11 s the first 10 have passed their 0.8 s, but the later ones last until 1.3 s
    // and 1.4 s.
    p->bursts = {{0.0f, 10, 1, 0.0f}, {0.5f, 5, 2, 0.1f}};
    p->startLifetime = {0.8f, 0.8f};
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    p->Simulate(0.01f);
    EXPECT_EQ(p->particleCount(), 10);
    Run(p, 0.6f);
    EXPECT_EQ(p->particleCount(), 20) << "the second burst fires twice, 0.1 s apart";
    Run(p, 0.5f);
    EXPECT_FALSE(p->isEmitting()) << "a one-shot run ends after its duration";
    EXPECT_TRUE(p->isPlaying()) << "while its particles live";
    Run(p, 1.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    ParticleSystem* rate = Make(true);
    rate->rateOverTime = 100.0f;
    rate->startLifetime = {10.0f, 10.0f};
    rate->duration = 0.3f;
    rate->bursts = {{0.0f, 5, 1, 0.0f}};
    rate->Play();
    Run(rate, 1.0f);
    // Loops of 0.3 s start at 0, 0.3, 0.6 and 0.9 s, and the lifetime of 10 s means that no
    // particle has died yet.
    EXPECT_NEAR(rate->particleCount(), 100 + 5 * 4, 1) << "rate plus a burst at the start of each of 4 loops";
    rate->maxParticles = 50;
    rate->Clear();
    Run(rate, 1.0f);
    EXPECT_EQ(rate->particleCount(), 50);
    // Unlike a one-shot run that reaches its end, an explicit Stop ends isPlaying at once, even
    // with particles alive.
    rate->Stop();
    EXPECT_FALSE(rate->isPlaying());
    EXPECT_EQ(rate->particleCount(), 50) << "stopping keeps the live particles";
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ParticleSystem* p = Make();
    p->startSpeed = {0.0f, 0.0f};
    p->startLifetime = {2.0f, 2.0f};
    p->gravityModifier = 1.0f;
    p->shapeRadius = 0.0f;
    p->simulationSpace = ParticleSimulationSpace::World;
    p->Emit(1);
    Run(p, 1.0f);
    ASSERT_EQ(p->particleCount(), 1);
    EXPECT_NEAR(p->particles()[0].velocity.y, -9.81f, 1e-3f);
    // Stepping by 0.01 s instead of integrating exactly shifts the fall by about 9.81 x 0.01 / 2 =
    // 0.049 after one second, which the tolerance of 0.06 allows.
    EXPECT_NEAR(p->particles()[0].position.y, -0.5f * 9.81f, 0.06f);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheyAreDrawnFacingTheCamera) {
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    for (ParticleSystem* p : {a, b}) {
        p->shape = ParticleShape::Sphere;
        p->Emit(20);
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    // Both systems are emptied so that no particle of this first part shows up in the pictures
    // below.
    b->Clear();
    a->Clear();

    MakeCamera({0, 0, -5}, Color::black());
    a->look = ParticleLook::Square;
    a->startColor = a->startColor2 = Color::red();
    a->startSize = {1.0f, 1.0f};
    a->startSpeed = {0.0f, 0.0f};
    a->shapeRadius = 0.0f;
    a->startLifetime = {10.0f, 10.0f};
    a->Emit(1);
    Capture();
    EXPECT_EQ(At(45, 80), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(45, 100), (Pixel{0, 0, 0, 255})) << "a unit square is about 28 pixels wide at 5 units";
    EXPECT_EQ(At(55, 80), (Pixel{255, 0, 0, 255}));

    // Half way through its life: half the colour change and half the size.
    a->colorOverLifetime = true;
    a->colorOverLifetimeStart = Color::white();
    a->colorOverLifetimeEnd = Color(0.0f, 0.0f, 1.0f, 1.0f);
    a->sizeOverLifetime = true;
    a->sizeOverLifetimeStart = 1.0f;
    a->sizeOverLifetimeEnd = 0.0f;
    a->startColor = a->startColor2 = Color(1.0f, 0.0f, 1.0f, 1.0f);
    a->Clear();
    a->startLifetime = {2.0f, 2.0f};
    a->Emit(1);
    // One second of a two-second life is the half-way point. The tint is then (0.5, 0.5, 1), which
    // times the start colour (1, 0, 1) gives (0.5, 0, 1). The square reaches only about 7 pixels
    // from the centre, so column 55 is now outside it.
    a->Simulate(1.0f);
    Capture();
    EXPECT_TRUE(Near(At(45, 80), Pixel{128, 0, 255, 255})) << At(45, 80);
    EXPECT_EQ(At(55, 80), (Pixel{0, 0, 0, 255})) << "half the size";
}

}  // namespace
}  // namespace eng::test
