// How often an engine puffs and how a puff ages.
#pragma once

#include "engine/sdk/ClientRecords.h"

constexpr float PUFF_LIFETIME = 3.0f;

// Seconds between puffs: 0.5 at a standstill, 0.1 at the top speed of 5.
inline float PuffInterval(float speed) {
    const float k = 1.0f - 0.2f * speed;
    return 0.4f * k + 0.1f;
}

// Upward speed of a new puff: 100, and 10 more for each unit of the engine's speed.
inline float PuffRiseSpeed(float speed) {
    const float k = 1.0f - 0.2f * speed;
    return (1.0f - k) * 50.0f + 100.0f;
}

// Young smoke darkens quickly from white; every puff grows from 2 to 44 and fades out.
inline void AgeParticle(Particle* particle) {
    if (particle->_totalLifetime <= 0.0f) {
        return;
    }
    const float age = (particle->_totalLifetime - particle->_lifetime) / particle->_totalLifetime;
    if (age < 0.5f) {
        particle->_colour *= 1.0f - age;
    }
    particle->_size = 42.0f * age + 2.0f;
    particle->_alpha = 1.0f - age;
}
