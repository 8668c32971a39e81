#include "triggers/MainStoyrMgr.h"

#include "triggers/SceneReadyTrigger.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/NumberFormat.h"

std::shared_ptr<SceneReadyTrigger> MainStoyrMgr::GetSceneReady3D(TaskType taskType, int32_t id, int32_t tabId) const {
    auto type = SceneReady3D.find(taskType);
    if (type == SceneReady3D.end()) {
        return nullptr;
    }
    auto story = type->second.find(id);
    if (story == type->second.end()) {
        return nullptr;
    }
    auto step = story->second.find(tabId);
    return step != story->second.end() ? step->second : nullptr;
}

void MainStoyrMgr::ShowMainStoryTitle(int32_t storyId, std::function<void()> callback) {
    if (storyId == 10102 || storyId % 10000 == 101) {
        EventTriggerListener::IsUIChanging = false;
        UIManager::OpenTip("UIStoryTitleTip", farsail::Format(storyId), [callback](const std::string&) {
            EventTriggerListener::IsUIChanging = false;
            if (callback) {
                callback();
            }
        });
        return;
    }
    if (callback) {
        callback();
    }
}
