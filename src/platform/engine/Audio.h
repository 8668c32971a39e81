#pragma once
// Audio sources and the listener. There is no sound device: a source keeps its state
// (clip, loop, volume, pitch, playing, paused, play position) and advances the play
// position by the frame's scaled time times its pitch in its update, so tests assert
// what would be heard. A source that reaches the end of a clip that does not loop
// stops; a looping one wraps around.
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"

namespace farsail::engine {

// A clip player on an object (see the top of this file).
class AudioSource : public Copyable<AudioSource> {
public:
    AudioClip* Clip() const { return m_clip.Get(); }
    // A new clip stops the source.
    void SetClip(AudioClip* clip);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // 0..1
    float Volume() const { return m_volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Starts the clip from its start; a paused source continues where it was paused.
    // Without a clip the source plays silence: it counts the play but is not playing.
    void Play();
    // Holds the play position; nothing when not playing.
    void Pause();
    // Continues a paused source.
    void UnPause();
    // Back to the start of the clip; not playing, not paused.
    void Stop();
    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsPaused() const { return m_paused; }
    // Seconds into the clip.
    float Time() const { return m_time; }
    // Clamped to 0..the clip's length; 0 without a clip.
    void SetTime(float seconds);
    // Plays asked of this source since it was made.
    int PlayCount() const { return m_playCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Ref<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_mute = false;
    bool m_playOnAwake = true;
    bool m_playing = false;
    bool m_paused = false;
    bool m_awoken = false;
    float m_time = 0;
    int m_playCount = 0;
};

// Where the game hears from; the volume and pause of the current engine's listener
// apply to every source (a paused listener holds every source where it is).
class AudioListener : public Copyable<AudioListener> {
public:
    static float Volume();
    static void SetVolume(float volume);
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace farsail::engine
