// Smoke from the steam engines: one puff message per engine update, thinned out by the engine's
// speed, and each frame the particles darken, grow and fade with their age.
#include "engine/sdk/ClientInterface.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/shell/ClientShell.h"
#include "viewdeck/shell/SmokeRules.h"

void ClientShell::EmitSmoke(EngineMessage* message) {
    const Vector3 position = message->ReadVector();
    message->ReadRotation();
    const float speed = message->ReadFloat();
    const Vector3 stackOffset = message->ReadVector();
    message->ReadFloat();

    const float now = g_client->GetTime();
    bool emit = false;
    if (_lastPuffTime == 0.0f) {
        _lastPuffTime = now;
        emit = true;
    }
    if (now - _lastPuffTime >= PuffInterval(speed)) {
        _lastPuffTime = now;
        emit = true;
    }
    if (speed != 0.0f && emit && _smokeSystem) {
        g_client->AddParticle(_smokeSystem, position + stackOffset, Vector3(0.0f, PuffRiseSpeed(speed), 0.0f),
                              Vector3(255.0f, 255.0f, 255.0f), PUFF_LIFETIME);
    }
}

void ClientShell::FadeSmoke() {
    Particle* first = nullptr;
    Particle* end = nullptr;
    if (!_smokeSystem || g_client->GetParticles(_smokeSystem, &first, &end) != 1) {
        return;
    }
    for (Particle* particle = first; particle && particle != end; particle = particle->_next) {
        AgeParticle(particle);
    }
}
