#include "ui/UIManager.h"

#include "scene/SceneMainData.h"

std::string UIManager::OpenUIName;
std::vector<std::string>& UIManager::OpenTipNames = SceneMainData::OpenTipNames;
bool UIManager::isPC = false;
