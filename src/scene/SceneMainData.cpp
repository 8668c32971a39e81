#include "scene/SceneMainData.h"

#include <cassert>
#include <stdexcept>
#include <utility>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/engine/Log.h"
#include "ui/UIManager.h"

namespace {

const farsail::OrderedMap<std::int32_t, std::int32_t> kModifyNorLv{{1, 50}, {4, 10}, {7, 10}, {10, 15}};

void Run(const SceneMainData::ValueActions& actions, std::int32_t key, std::string_view value) {
    auto it = actions.find(key);
    if (it != actions.end() && it->second) {
        it->second(value);
    }
}

}  // namespace

SceneMainData::ValueActions SceneMainData::dic;
SceneMainData::ValueActions SceneMainData::afterDic;
SceneMainData::ValueActions SceneMainData::afterCallbacks;
std::int32_t SceneMainData::CheckSomeOneId = 0;
std::vector<std::int64_t> SceneMainData::BlackRoleIds;
std::vector<std::int64_t> SceneMainData::BlockRoleIds;
std::int64_t SceneMainData::OurRoleId = 0;
farsail::OrderedMap<std::string, std::shared_ptr<RoleInfoOne>> SceneMainData::roleInfos;
std::int32_t SceneMainData::userInfoTime = 60;
std::int32_t SceneMainData::sceneType = 0;
farsail::OrderedMap<std::int32_t, std::int32_t> SceneMainData::modifyNorLv = kModifyNorLv;
float SceneMainData::CanvasScaler = 1.0f;
std::int32_t SceneMainData::TipsTaskHand = 0;
ItemPosData SceneMainData::OurItemPos;

void SceneMainData::PreHandle(std::int32_t hashKey, std::string_view after) {
    auto it = dic.find(hashKey);
    if (it != dic.end() && it->second) {
        farsail::engine::Log::Info(std::string(after));
        it->second(after);
    }
}

void SceneMainData::AfterHandle(std::int32_t hashKey, std::string_view after) {
    Run(afterDic, hashKey, after);
    if (UIManager::OpenUIName == "UIMain") {
        farsail::Result<void> status = Launch::CallHotFixFun("CheckSideTask", "MainCallFix", {});
        if (!status) {
            throw std::runtime_error("MainCallFix.CheckSideTask: " + status.error());
        }
    }
}

void SceneMainData::AfterCallbackHandel(std::int32_t hashKey, std::string_view after) {
    Run(afterCallbacks, hashKey, after);
}

void SceneMainData::SetRoleInfoOne(std::shared_ptr<RoleInfoOne> one) {
    one->SetExpireTime(userInfoTime);
    std::string key = one->Key;
    roleInfos[key] = std::move(one);
}

void SceneMainData::ClearRoleInfo() {
    for (auto it = roleInfos.begin(); it != roleInfos.end();) {
        it = it->second->IsExpire() ? roleInfos.erase(it) : std::next(it);
    }
}

bool SceneMainData::HasRoleInfo(const std::string& userId) {
    return roleInfos.find(userId) != roleInfos.end();
}

void SceneMainData::SetDefaultLocalData() {
    const auto& root = AllValueData::Instance().rootData;
    assert(root && "the data tree exists before its defaults are written");
    TreeData::GameSetting& setting = *root->Local()->GameSetting();
    setting.Bgvolue(0.6f);
    setting.Soundvolue(0.4f);
    setting.QualityLevel(1);
}

void SceneMainData::Clear() {
    dic.clear();
    afterDic.clear();
    afterCallbacks.clear();
    roleInfos.clear();
}

void SceneMainData::AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback) {
    RoutineAndCallBack record;
    record.co = co;
    record.callback = std::move(callback);
    runingFun.push_back(std::move(record));
}
