/*
 * Holds back tip actions until the main UI is free and then runs them one after another.
 * ForceOpenVoid runs an action at once or appends it to ForceOpenTip, with its readiness stored in
 * canForceOpen under the same handle. ExecuteOpenTip picks the first ready entry, and the callback
 * it hands to that action removes the entry from both containers and starts the next round.
 */
#include <algorithm>

#include "features/TaskData.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"

bool SceneMainData::CanForceOpenTip() {
    return UIManager::OpenUIName == "UIMain" && UIManager::OpenTipNames.empty() &&
           CurrentSceneName() != "2003" && sceneType != tableMenu::scene_type::Cave;
}

void SceneMainData::ForceOpenVoid(const ForceOpenAction& someAction, const std::string& otherCondition) {
    if (!someAction) {
        return;
    }
    std::string condition = otherCondition;
    if (condition.empty()) {
        auto table = TableCache::Instance().systemTable();
        auto row = table ? table->Get(1) : nullptr;
        if (row) {
            condition = row->ForceOpenCondition;
        }
    }
    const TaskData::Dic values;
    const bool ready = TaskData::Instance().Assert(farsail::NullableText(condition), &values);
    // An action that is still queued is not added twice; the handle itself is the key.
    if (canForceOpen.find(someAction) != canForceOpen.end()) {
        return;
    }
    // The queue must be empty too, so a new action can't overtake waiting ones. It gets an empty
    // callback because it has no queue entry to remove.
    if (ready && CanForceOpenTip() && ForceOpenTip.empty()) {
        if (*someAction) {
            (*someAction)({});
        }
        return;
    }
    ForceOpenTip.push_back(someAction);
    // ExecuteOpenTip reads this stored result and does not test the condition again.
    canForceOpen[someAction] = ready;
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
                // With this flag set the entry stays queued and the chain stops until
                // ExecuteOpenTip is called again.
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
