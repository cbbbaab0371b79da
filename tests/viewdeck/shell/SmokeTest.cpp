// Smoke puffs: how often an engine's puffs become particles, and how the particles age.
#include "tests/viewdeck/shell/ShellFixture.h"
#include "viewdeck/shell/SmokeRules.h"

using engine::ByteMessage;

namespace {

class SmokeTest : public ShellFixture {
protected:
    void Puff(float speed, const Vector3& position = Vector3(10, 20, 30),
              const Vector3& stack = Vector3(0, 5, 0)) {
        Receive(MSG_SMOKE_PUFF, [&](ByteMessage& m) {
            m.WriteVector(position);
            m.WriteRotation(Rotation());
            m.WriteFloat(speed);
            m.WriteVector(stack);
            m.WriteFloat(7);
        });
    }

    std::vector<Particle*> Particles() {
        std::vector<Particle*> particles;
        Particle* first = nullptr;
        Particle* end = nullptr;
        if (_session.Client().GetParticles(_shell->SmokeSystem(), &first, &end) == 1) {
            for (Particle* p = first; p != end; p = p->_next) {
                particles.push_back(p);
            }
        }
        return particles;
    }

    // Headless frames are 0.02 s of engine time.
    void Seconds(float seconds) { _session.Frames(int(seconds / 0.02f + 0.5f)); }
};

TEST_F(SmokeTest, TheFirstPuffEmitsAtOnceAndLaterOnesByTheEnginesSpeed) {
    Enter();
    ASSERT_NE(_shell->SmokeSystem(), 0u);
    Puff(5);
    std::vector<Particle*> particles = Particles();
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->_position, Vector3(10, 25, 30));
    EXPECT_EQ(particles[0]->_velocity, Vector3(0, 150, 0));
    EXPECT_EQ(particles[0]->_colour, Vector3(255, 255, 255));
    EXPECT_EQ(particles[0]->_totalLifetime, 3.0f);

    struct Step {
        float _after; // seconds since the last puff
        float _speed;
        size_t _particles;
    };
    const Step steps[] = {
        {0.06f, 5, 1},    // 0.06 s since the emitted one: not yet at speed 5
        {0.06f, 5, 2},    // 0.12 s: past the 0.1 s of speed 5
        {0.24f, 2.5f, 2}, // 0.24 s of the 0.3 s of speed 2.5
        {0.10f, 2.5f, 3}, // 0.34 s: emits
        {0.60f, 0, 3},    // a stopped engine emits nothing but its puff moves the clock on
        {0.04f, 5, 3},    // so a running one waits its interval from there
        {0.08f, 5, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step._after << " s at speed " << step._speed);
        Seconds(step._after);
        Puff(step._speed);
        EXPECT_EQ(Particles().size(), step._particles);
    }
}

TEST(SmokeRulesTest, IntervalsAndRiseSpeeds) {
    EXPECT_FLOAT_EQ(PuffInterval(0), 0.5f);
    EXPECT_FLOAT_EQ(PuffInterval(5), 0.1f);
    EXPECT_FLOAT_EQ(PuffInterval(2.5f), 0.3f);
    EXPECT_FLOAT_EQ(PuffRiseSpeed(0), 100.0f);
    EXPECT_FLOAT_EQ(PuffRiseSpeed(5), 150.0f);
}

TEST_F(SmokeTest, PuffsDarkenWhileYoungThenGrowAndFade) {
    Enter();
    Puff(5);
    ASSERT_EQ(Particles().size(), 1u);
    Seconds(0.5f);
    Particle* young = Particles().at(0);
    const float age = (young->_totalLifetime - young->_lifetime) / young->_totalLifetime;
    EXPECT_NEAR(young->_size, 42 * age + 2, 1e-3f);
    EXPECT_NEAR(young->_alpha, 1 - age, 1e-4f);
    EXPECT_LT(young->_colour.x, 255.0f * (1 - age) + 1e-3f); // darkened frame after frame

    Seconds(1.0f);
    Particle* half = Particles().at(0);
    const float halfAge = (half->_totalLifetime - half->_lifetime) / half->_totalLifetime;
    ASSERT_NEAR(halfAge, 0.5f, 0.01f);
    EXPECT_NEAR(half->_size, 23.0f, 0.5f);
    EXPECT_NEAR(half->_alpha, 0.5f, 0.01f);
    const Vector3 colour = half->_colour;
    Seconds(0.4f);
    EXPECT_EQ(Particles().at(0)->_colour, colour); // old smoke keeps its colour
    EXPECT_GT(Particles().at(0)->_size, 23.5f);
}

TEST(SmokeRulesTest, AgeingAParticleAtHalfItsLife) {
    Particle particle;
    particle._colour = Vector3(200, 100, 50);
    particle._totalLifetime = 3.0f;
    particle._lifetime = 1.5f;
    AgeParticle(&particle);
    EXPECT_FLOAT_EQ(particle._size, 23.0f);
    EXPECT_FLOAT_EQ(particle._alpha, 0.5f);
    EXPECT_EQ(particle._colour, Vector3(200, 100, 50));
    particle._lifetime = 2.25f; // a quarter of its life
    AgeParticle(&particle);
    EXPECT_EQ(particle._colour, Vector3(150, 75, 37.5f));
}

} // namespace
