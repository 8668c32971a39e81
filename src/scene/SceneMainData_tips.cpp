#include <algorithm>

#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"

bool SceneMainData::CanForceOpenTip() {
    return UIManager::OpenUIName == "UIMain" && UIManager::OpenTipNames.empty() && CurrentSceneName() != "2003" &&
           sceneType != tableMenu::scene_type::Cave;
}

void SceneMainData::ExecuteOpenTip() {
    if (!CanForceOpenTip() || ForceOpenTip.empty()) {
        return;
    }
    auto chosen = std::find_if(ForceOpenTip.begin(), ForceOpenTip.end(), [](const ForceOpenAction& a) {
        auto found = canForceOpen.find(a);
        return found != canForceOpen.end() && found->second;
    });
    if (chosen == ForceOpenTip.end()) {
        return;
    }
    ForceOpenAction action = *chosen;
    MonoTool::Instance().WaitEndFrame([action] {
        EventTriggerListener::IsUIChanging = false;
        if (action && *action) {
            (*action)([action] {
                if (UIManager::WaitForceOpenUI) {
                    return;
                }
                std::erase(ForceOpenTip, action);
                canForceOpen.erase(action);
                if (!ForceOpenTip.empty()) {
                    ExecuteOpenTip();
                }
            });
        }
        EventTriggerListener::IsUIChanging = false;
    });
}
