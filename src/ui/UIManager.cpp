#include "ui/UIManager.h"

#include <exception>

#include "net/CheckNetWorkLog.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"

using farsail::engine::Log;

std::vector<std::string>& UIManager::OpenTipNames = SceneMainData::OpenTipNames;

namespace {
constexpr const char* kQuickGameWindow = "UIActiveEyeQuickGame";
constexpr const char* kWarnTip = "UIWarnTip";
}  // namespace

void UIManager::Wait(bool bWait, const std::string& messageName, int32_t Milliseconds) {
    waitCalls.push_back({bWait, messageName, Milliseconds});
    EventTriggerListener::IsCallingServer = false;
    GameObject* indicator = wait.Get();
    if (indicator == nullptr) {
        return;
    }
    indicator->SetActive(bWait);
    if (!bWait && !messageName.empty() && Milliseconds > GameTools::ShowWaitMilliSeconds) {
        try {
            CheckNetWorkLog::Instance().SetData(messageName, Milliseconds);
        } catch (const std::exception&) {
            // A failed record only loses this slow request from the report.
        }
    }
}

bool UIManager::ShowSureWarn(const std::string& msc, CloseCallback callback) {
    Log::Error(msc);
    return OpenTip(kWarnTip, "false_" + msc, std::move(callback));
}

bool UIManager::ShowSureWarn(const std::string& msc, const std::string& leftBtnName,
                             const std::string& rightBtnName, CloseCallback callback) {
    return OpenTip(kWarnTip, "false_" + msc + "_" + leftBtnName + "_" + rightBtnName, std::move(callback));
}

bool UIManager::OpenTip(const std::string& name, const std::string& param, CloseCallback callback) {
    if (OpenUIName == kQuickGameWindow || Root.Get() == nullptr || EventTriggerListener::IsUIChanging) {
        return false;
    }
    openTips.push_back({name, param, std::move(callback)});
    return true;
}

void UIManager::Clear() {
    Root = {};
    GoingToName.clear();
    OpenUIName.clear();
    wait = {};
    waitCalls.clear();
    openTips.clear();
}
