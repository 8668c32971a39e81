#pragma once
// MusicMgr: the audio manager. So far only the calls the window layer and the input
// listener make (window and scene music, interface sounds); until the audio side is
// built each call is kept in `asked`, in order, as "<call> <argument>" (for example
// "PlaySound 4", "PlayBgm 12", "StopBgm", "PlaySceneChooseBgm 1001"). Main thread only;
// a component singleton on "Single".
#include <cstdint>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"

class MusicMgr : public SingleMono2<MusicMgr> {
public:
    // Plays the music chosen for a scene.
    void PlaySceneChooseBgm(const std::string& sceneId);
    // Plays a `bgm` row.
    void PlayBgm(int32_t mid);
    // Stops the main music.
    void StopBgm();
    // Plays a `sound` row on the row's channel.
    void PlaySound(int32_t mid);

    std::vector<std::string> asked;
};
