/*
 * Runs particle systems through play, pause and stop, and moves time forward in Advance, which
 * both OnUpdate and Simulate call. Advance ages the live particles, emits new ones and calls
 * Finish once emission has ended and no particle is left. m_emitting says whether new particles
 * appear, while m_playing stays true after a plain Stop until the remaining particles have died.
 */
#include "platform/engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace farsail::engine {

// The search starts at the owner and includes inactive objects, so this system is in the list too.
// A system without an owner can only act on itself.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren || Owner() == nullptr) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : Owner()->GetComponentsInChildren<ParticleSystem>(true)) {
        f(*ps);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ++ps.m_playCount;
        // Resuming leaves the time, the emission state and the particles as they were.
        if (ps.m_paused) {
            ps.m_paused = false;
            return;
        }
        // A system still playing out its last particles after Stop keeps its place in the cycle
        // and only starts emitting again.
        if (!ps.m_playing) {
            ps.m_time = 0;
            ps.m_emittedInCycle = 0;
            ps.m_burstDone = false;
        }
        ps.m_playing = true;
        ps.m_emitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_emitting = false;
        ps.m_paused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            ps.m_particles.clear();
        }
        // With particles still alive, Advance calls Finish later. The m_playing test keeps a
        // second Stop from running the stop action again.
        if (ps.m_playing && ps.m_particles.empty()) {
            ps.Finish();
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing) {
            ps.m_paused = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEach(withChildren, [t, restart](ParticleSystem& ps) {
        // Both flags must be cleared before Play: a paused system would merely resume, and a
        // playing one would keep its old cycle time.
        if (restart) {
            ps.m_particles.clear();
            ps.m_playing = false;
            ps.m_paused = false;
            ps.Play(false);
        } else if (!ps.m_playing) {
            ps.Play(false);
        }
        // Whole steps of at most 1/30 s keep emission and ageing in step with frames.
        float left = std::max(0.0f, t);
        while (left > 0 && ps.m_playing) {
            float dt = std::min(left, 1.0f / 30.0f);
            ps.Advance(dt);
            left -= dt;
        }
        // A system that is still playing is left paused at the simulated moment until Play; one
        // that finished on the way is not.
        ps.m_paused = ps.m_playing;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        m_particles.clear();
        m_playing = false;
        m_paused = false;
        Play(false);
    }
}

// Resets the state without Finish, so disabling the component runs no stop action.
void ParticleSystem::OnDisable() {
    m_particles.clear();
    m_playing = false;
    m_emitting = false;
    m_paused = false;
}

void ParticleSystem::OnUpdate() {
    if (m_playing && !m_paused) {
        Advance(Engine::Get().Time().deltaTime * simulationSpeed);
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    const size_t n = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    if (particles.size() > static_cast<size_t>(std::max(0, maxParticles))) {
        particles.resize(static_cast<size_t>(std::max(0, maxParticles)));
    }
    m_particles = std::move(particles);
}

// New particles go to the end, which keeps the list oldest first. Those that do not fit under
// maxParticles are dropped.
void ParticleSystem::Emit(int count) {
    const bool world = simulationSpace == ParticleSimulationSpace::World && Owner() != nullptr;
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        if (world) {
            p.position = GetTransform().Position();
            p.velocity = GetTransform().Up() * startSpeed;
        } else {
            p.velocity = Vec3::Up() * startSpeed;
        }
        p.rotation = startRotation;
        p.startLifetime = startLifetime;
        p.remainingLifetime = startLifetime;
        p.startSize = startSize;
        p.startColor = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0) {
        return;
    }
    for (Particle& p : m_particles) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
    }
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.remainingLifetime <= 0; }),
                      m_particles.end());
    // Emission follows the ageing pass, so new particles keep their full lifetime until the next
    // step.
    if (m_emitting) {
        if (!m_burstDone) {
            m_burstDone = true;
            Emit(burstCount);
        }
        float left = dt;
        while (left > 0 && m_emitting) {
            if (duration <= 0) {
                m_emitting = loop;
                break;
            }
            // A step ends at the cycle's end at the latest. With duration 5, m_time 4.9 and dt
            // 0.3, 0.1 closes the cycle and the other 0.2 counts towards the next.
            float step = std::min(left, duration - m_time);
            m_time += step;
            left -= step;
            // Emission follows the time into the cycle, so rounding of the steps never loses a particle.
            auto due = static_cast<long long>(std::floor(static_cast<double>(rateOverTime) * m_time + 1e-4));
            // Emits only what the cycle still owes: at rate 10 and m_time 0.35, due is 3, so with
            // 2 already counted one more appears. A rate lowered mid-cycle gives no negative
            // count.
            Emit(static_cast<int>(std::max(0LL, due - m_emittedInCycle)));
            m_emittedInCycle = std::max(m_emittedInCycle, due);
            if (m_time >= duration) {
                if (loop) {
                    m_time = 0;
                    m_emittedInCycle = 0;
                    Emit(burstCount);
                } else {
                    m_emitting = false;
                }
            }
        }
    }
    if (!m_emitting && m_particles.empty() && m_playing) {
        Finish();
    }
}

// The flags are cleared before the stop action, so a callback that calls Play starts a fresh
// cycle.
void ParticleSystem::Finish() {
    m_playing = false;
    m_paused = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            if (Owner() != nullptr) {
                Owner()->SetActive(false);
            }
            break;
        case ParticleStopAction::Destroy:
            if (Owner() != nullptr) {
                Engine::Get().Destroy(Owner());
            }
            break;
        case ParticleStopAction::Callback:
            if (m_stopped) {
                m_stopped();
            }
            break;
    }
}

}  // namespace farsail::engine
