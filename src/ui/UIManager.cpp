#include "ui/UIManager.h"

std::string UIManager::OpenUIName;
std::vector<std::string> UIManager::OpenTipNames;
bool UIManager::isPC = false;
farsail::engine::Ref<farsail::engine::ui::Camera> UIManager::UICamera;
farsail::engine::Ref<farsail::engine::ui::Camera> UIManager::MainCamera;
