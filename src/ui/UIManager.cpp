#include "ui/UIManager.h"

std::string UIManager::OpenUIName;
std::vector<std::string> UIManager::OpenTipNames;
bool UIManager::isPC = false;
