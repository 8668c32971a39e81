/*
 * Keeps the play state of audio sources without producing sound. Control calls set flags and a
 * position, and the per-frame update moves that position while the source plays and the shared
 * listener is not paused. The listener's volume and pause live in an extension of the current
 * engine, so an engine must exist before they are used.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace farsail::engine {
namespace {
struct ListenerState {
    float volume = 1;
    bool paused = false;
};
ListenerState& Listener() {
    return Engine::Get().Extension<ListenerState>();
}
}  // namespace

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the clip that is already set leaves playback untouched.
    if (clip != m_clip.Get()) {
        Stop();
    }
    m_clip = clip;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    ++m_playCount;
    // Pause sets its flag only while m_playing is true, so clearing the flag is enough to resume
    // at the held m_time.
    if (m_paused) {
        m_paused = false;
        return;
    }
    m_time = 0;
    m_playing = m_clip.Get() != nullptr;
}

void AudioSource::Pause() {
    if (m_playing) {
        m_paused = true;
    }
}

void AudioSource::UnPause() {
    m_paused = false;
}

void AudioSource::Stop() {
    m_playing = false;
    m_paused = false;
    m_time = 0;
}

void AudioSource::SetTime(float seconds) {
    AudioClip* clip = m_clip.Get();
    m_time = clip != nullptr ? std::clamp(seconds, 0.0f, clip->Length()) : 0.0f;
}

void AudioSource::OnEnable() {
    if (!m_awoken) {
        m_awoken = true;
        if (m_playOnAwake && m_clip.Get() != nullptr) {
            Play();
        }
    }
}

void AudioSource::OnDisable() {
    // A disabled source stops, as a muted device would drop it.
    m_playing = false;
    m_paused = false;
    // Lets play-on-awake start the clip again at the next enable.
    m_awoken = false;
}

void AudioSource::OnUpdate() {
    if (!IsPlaying() || Listener().paused) {
        return;
    }
    AudioClip* clip = m_clip.Get();
    if (clip == nullptr) {
        m_playing = false;
        return;
    }
    float length = clip->Length();
    m_time += Engine::Get().Time().deltaTime * std::fabs(m_pitch);
    if (m_time >= length) {
        if (m_loop && length > 0) {
            // Keeps the overshoot so that loops stay in step: a 2 s clip at 2.3 s continues at 0.3
            // s.
            m_time = std::fmod(m_time, length);
        } else {
            m_playing = false;
            m_time = 0;
        }
    }
}

float AudioListener::Volume() {
    return Listener().volume;
}
void AudioListener::SetVolume(float volume) {
    Listener().volume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::Paused() {
    return Listener().paused;
}
void AudioListener::SetPaused(bool paused) {
    Listener().paused = paused;
}

}  // namespace farsail::engine
