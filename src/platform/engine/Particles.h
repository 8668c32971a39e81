#pragma once
// Particle systems, simulated deterministically without drawing. A playing system
// emits `rateOverTime` particles per second (plus `burstCount` at the start of each
// cycle) up to `maxParticles`; each lives `startLifetime` seconds and moves along the
// object's up axis at `startSpeed`. A cycle lasts `duration`; a looping system starts
// the next, a non-looping one stops emitting. A system that has stopped emitting and
// has no live particle left is stopped: its stop action runs (disable or destroy the
// object, or the stopped callback). Time advances by the frame's scaled time times
// `simulationSpeed` in the update. Re-activating a system with playOnAwake restarts it.
//
// Simulation space: a local system keeps its particles in the object's local space
// (they move with the object); a world system emits them at the object's world
// position along its world up axis and keeps them in world space. There are no
// over-lifetime modules: a particle's current size, colour and rotation are its start
// values (rotation in degrees, clockwise as the renderer turns it).
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {

enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class TextureSheetAnimation { WholeSheet, SingleRow };
enum class ParticleSimulationSpace { Local, World };
// How the object's scale reaches the particles: the whole hierarchy, the own scale, or only the emitter
// shape.
enum class ParticleScalingMode { Hierarchy, Local, Shape };

// One live particle of a system.
struct Particle {
    Vec3 position;  // in the system's simulation space
    Vec3 velocity;
    float startLifetime = 0;
    float remainingLifetime = 0;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float rotation = 0;  // degrees

    // Size and colour now (no over-lifetime modules: the start values).
    float GetCurrentSize() const { return startSize; }
    Color GetCurrentColor() const { return startColor; }
};

// Fields of the texture-sheet module as the effects set them; the headless system
// only keeps them.
struct TextureSheetModule {
    bool enabled = false;
    int numTilesX = 1;
    int numTilesY = 1;
    TextureSheetAnimation animation = TextureSheetAnimation::WholeSheet;
    int rowIndex = 0;
    int cycleCount = 1;
    float startFrame = 0;
    float fps = 30;
};

class ParticleSystem : public Copyable<ParticleSystem> {
public:
    // Main module.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float startRotation = 0;  // degrees
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    float simulationSpeed = 1;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission.
    float rateOverTime = 10;
    int burstCount = 0;
    TextureSheetModule textureSheet;

    // withChildren: every particle system below the object as well.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Holds time and particles until Play.
    void Pause(bool withChildren = true);
    // Removes every live particle; emission goes on.
    void Clear(bool withChildren = true);
    // Advances by t seconds now; with restart, from the start of a fresh play.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsEmitting() const { return m_emitting && !m_paused; }
    bool IsStopped() const { return !m_playing && m_particles.empty(); }
    bool IsPaused() const { return m_paused; }
    // Seconds into the current cycle.
    float Time() const { return m_time; }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    // The live particles, oldest first.
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    // Copies the live particles into `out` (as many as it holds) and returns how many it copied.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles (at most maxParticles of them, oldest first).
    void SetParticles(std::vector<Particle> particles);
    // Runs when the stop action is Callback and the system stops.
    void SetStoppedCallback(std::function<void()> callback) { m_stopped = std::move(callback); }
    // Plays started since the system was made.
    int PlayCount() const { return m_playCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Advance(float dt);
    void Emit(int count);
    void Finish();

    std::vector<Particle> m_particles;
    float m_time = 0;
    long long m_emittedInCycle = 0;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_paused = false;
    bool m_burstDone = false;
    int m_playCount = 0;
    std::function<void()> m_stopped;
};

}  // namespace farsail::engine
