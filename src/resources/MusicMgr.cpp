#include "resources/MusicMgr.h"

#include "util/NumberFormat.h"

void MusicMgr::PlaySceneChooseBgm(const std::string& sceneId) {
    asked.push_back("PlaySceneChooseBgm " + sceneId);
}

void MusicMgr::PlayBgm(int32_t mid) {
    asked.push_back("PlayBgm " + farsail::Format(mid));
}

void MusicMgr::StopBgm() {
    asked.push_back("StopBgm");
}

void MusicMgr::PlaySound(int32_t mid) {
    asked.push_back("PlaySound " + farsail::Format(mid));
}
