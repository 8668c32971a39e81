// SceneMainData: scene identity and life cycle, routines, the server value hooks, the
// scene switch requests, the role cache and the look-ups of this file's callers.
#include "scene/SceneMainData.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "resources/MusicMgr.h"
#include "scene/SceneTypesAll.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::Log;

// Runs a script function without arguments. Callers therefore put their request into the static
// fields before calling, and a failure is only logged, so they carry on as if it had been
// delivered.
void CallScript(const std::string& function) {
    farsail::Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
    if (!status.ok()) {
        Log::Error("MainCallFix." + function + ": " + status.error());
    }
}

}  // namespace

// ------------------------------------------------------------------ identity and life cycle

std::string SceneMainData::CurrentSceneName() {
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    const std::string name = engine ? engine->ActiveSceneName() : std::string();
    // While "middle" is the active scene, the name of the scene being entered is reported instead.
    return name == "middle" ? GotoSceneName : name;
}

std::int32_t SceneMainData::CurrentSceneNameInt() {
    farsail::ParseResult<std::int32_t> number = farsail::ParseInt32(CurrentSceneName());
    // Names that are not numbers give -1: "1006" becomes 1006, "Battle" becomes -1.
    return number ? number.value : -1;
}

std::int32_t SceneMainData::TipCount() {
    return static_cast<std::int32_t>(OpenTipNames.size());
}

bool SceneMainData::IsInMiddleScene() {
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    return engine && engine->ActiveSceneName() == "middle";
}

// Gives named scenes a number too: "Battle" is 999, a name containing "UILogin" or any other that
// is not a number is 1000, and "1006" stays 1006.
std::int32_t SceneMainData::ModifySceneNameInt(const std::string& sceneName) {
    if (sceneName == "Battle") {
        return 999;
    }
    farsail::ParseResult<std::int32_t> number = farsail::ParseInt32(sceneName);
    if (sceneName.find("UILogin") != std::string::npos || !number) {
        return 1000;
    }
    return number.value;
}

void SceneMainData::Init(std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floors) {
    IsInUnionScene = CurrentSceneName() == "1006";
    isInGame = true;
    NealyIndexFun = nullptr;
    IsCanCheckSeaEventBoxBattleBattle = false;
    LevelSceneBeginMove = false;
    isDragScroll = false;
    ShowPeople = true;
    ShowMonster = true;
    // The two subscripts below create empty lists under the keys 1 and 2, so both exist before
    // anything is hidden.
    HideSomeOne = std::make_shared<farsail::OrderedMap<std::int32_t, std::vector<std::string>>>();
    (*HideSomeOne)[1];
    (*HideSomeOne)[2];
    isSceneAceInitedLoadInited = false;
    GameTools::isPress = false;
    floorDatas = std::move(floors);
    OnSceneTrans.clear();
    OnSceneTransHaveKey.clear();
    OnVotexTrans.clear();
    OnSceneScaleTrans.clear();
    FloorMats.clear();
    FloorSkes.clear();
    otherScalePlayers.clear();
    MustShowRoleId.clear();
    OurIsInBattleRectIndex = 1000;
    allAceBattleRole.clear();
    OnRolePointUp = nullptr;
    isOpenRoleInfo = false;
    // MinDis follows the scene type first: 45 for Sea and Level, 90 for Inscene. The scene number
    // counts only for the remaining types, where 3000 gets 90 and the others 30. sceneType must
    // therefore be set before Init.
    if (sceneType == tableMenu::scene_type::Sea || sceneType == tableMenu::scene_type::Level) {
        MinDis = 45;
    } else if (sceneType == tableMenu::scene_type::Inscene) {
        MinDis = 90;
    } else {
        MinDis = CurrentSceneNameInt() == 3000 ? 90 : 30;
    }
    NoClickPortalPos =
        std::make_shared<farsail::OrderedMap<std::int32_t, std::shared_ptr<NoClickPortalData>>>();
    isGoToScening = false;
    // The parameter was moved from above, so the count comes from the member; a null list counts
    // as no floors.
    const std::int32_t count = floorDatas ? static_cast<std::int32_t>(floorDatas->size()) : 0;
    // Gives each floor an empty entry in the three maps after they were cleared. Three floors
    // produce the keys 0, 1 and 2.
    for (std::int32_t k = 0; k < count; ++k) {
        OnSceneTrans[k] = {};
        OnVotexTrans[k] = {};
        OnSceneScaleTrans[k] = {};
    }
    SetSeaAniName();
    // userInfoTime sets the lifetime that SetRoleInfoOne gives to cached roles. Without row 1 it
    // keeps its earlier value.
    if (auto row = TableCache::Instance().systemTable()->Get(1)) {
        userInfoTime = row->UserInfoTime;
    } else {
        Log::Error("SceneMainData.Init: the system table has no row 1");
    }
}

// Empties caches and per-scene collections, but leaves the floor list, the scene type and a
// pending switch request in place.
void SceneMainData::Clear() {
    ShowRed = false;
    CacheSceneDatas.clear();
    canForceOpen.clear();
    // The queue and its ready flags change together: closures queued before the
    // re-login must not stay behind without their flags.
    ForceOpenTip.clear();
    FirstPSTime = 0;
    FollowIEs.clear();
    HeroPubIds = std::make_shared<farsail::OrderedMap<std::int32_t, std::int32_t>>();
    // Emptied in place, so holders of the same map see it empty, whereas HeroPubIds and
    // HideSomeOne are replaced by new maps. The pointer must already be set.
    NoClickPortalPos->clear();
    mapNeedUpdatePos.clear();
    roleInfos.clear();
    allAceBattleRole.clear();
    OnSceneTrans.clear();
    OnUIFloorTrans.clear();
    OnBuildFloorTrans.clear();
    OnSceneTransHaveKey.clear();
    OnVotexTrans.clear();
    OnSceneScaleTrans.clear();
    otherScalePlayers.clear();
    FloorMats.clear();
    FloorSkes.clear();
    TranFloorMats.clear();
    TranFloorSkes.clear();
    bridgeInRoad.clear();
    HideSomeOne = std::make_shared<farsail::OrderedMap<std::int32_t, std::vector<std::string>>>();
    NeedClickNpcIds.clear();
    OverDueDic.clear();
    OverDueTime.clear();
    OverDueRealKey.clear();
    OverDueEndTime.clear();
    ShareList.clear();
    needShowTeamOneTip = false;
    UnionWarUnionName.clear();
    BuidFindPosKeys.clear();
    HeroFashionIs.clear();
    // A fade to black switches UI input off, so it is switched on again here in case no fade out
    // followed.
    if (farsail::engine::ui::EventSystem* dispatcher = eventSystem()) {
        dispatcher->SetEnabled(true);
    }
}

// ------------------------------------------------------------------ routines

void SceneMainData::AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback) {
    RoutineAndCallBack record;
    record.co = co;
    record.callback = std::move(callback);
    runingFun.push_back(std::move(record));
}

void SceneMainData::AddSceneCoRuning(farsail::engine::RoutineHandle co) {
    SceneCoRunings.push_back(co);
}

// ------------------------------------------------------------------ server value hooks

void SceneMainData::PreHandle(std::int32_t hashKey, std::string_view after) {
    // A key without an entry returns before the log line, so only registered keys are logged.
    auto found = dic.find(hashKey);
    if (found == dic.end()) {
        return;
    }
    const std::string key = farsail::Format(hashKey);
    // A key with a sensitive name hides the whole value and other values pass through Redact. This
    // affects the log alone; the handler below receives the value as it came.
    const std::string shown =
        farsail::IsSensitiveName(key) ? std::string(farsail::kRedacted) : farsail::Redact(after);
    Log::Info("PreHandle " + key + ": " + shown);
    if (found->second) {
        found->second(after);
    }
}

// The registered handler runs first, then the side-task script, so the script sees what the
// handler changed. The script runs for any key while "UIMain" is open, and its failure is thrown
// to the caller rather than logged as in CallScript.
void SceneMainData::AfterHandle(std::int32_t hashKey, std::string_view after) {
    auto found = afterDic.find(hashKey);
    if (found != afterDic.end() && found->second) {
        found->second(after);
    }
    if (UIManager::OpenUIName == "UIMain") {
        farsail::Result<void> status = Launch::CallHotFixFun("CheckSideTask", "MainCallFix", {});
        if (!status.ok()) {
            throw std::runtime_error("MainCallFix.CheckSideTask: " + status.error());
        }
    }
}

void SceneMainData::AfterCallbackHandel(std::int32_t hashKey, std::string_view after) {
    auto found = afterCallbacks.find(hashKey);
    if (found != afterCallbacks.end() && found->second) {
        found->second(after);
    }
}

// ------------------------------------------------------------------ scene switch requests

void SceneMainData::gotoSceneBase(const std::string& sceneId) {
    // Stored before the call because the script receives no arguments.
    willGotoSceneId = sceneId;
    CallScript("GotoSceneBase");
}

void SceneMainData::GotoScene(const std::string& sceneId) {
    willGotoSceneId = sceneId;
    CallScript("GotoScene");
}

// Uses the same script function as GotoScene; isQuickGotoPos and the position are what mark the
// switch as a quick one. They are set before the script runs and stay until GotoSceneBaseQuickOver
// resets them.
void SceneMainData::GotoSceneBaseQuick(const std::string& sceneId, farsail::engine::Vec2 pos,
                                       Action callback) {
    isQuickGotoPos = true;
    QuickGotoPos = pos;
    willGotoSceneId = sceneId;
    QuickGotoPosCall = std::move(callback);
    CallScript("GotoScene");
}

void SceneMainData::GotoSceneBaseQuickOver() {
    isQuickGotoPos = false;
    QuickGotoPos = {0, 0};
    IsGotoProtalPos1 = false;
    willGotoSceneId.clear();
    if (QuickGotoPosCall) {
        // The callback is taken out and the field cleared before it runs. A callback that requests
        // another quick switch can then store its own without it being wiped afterwards.
        Action call = std::move(QuickGotoPosCall);
        QuickGotoPosCall = nullptr;
        call();
    }
}

void SceneMainData::SetQuickGoto() {
    // Records the scene being left, so this has to run before the active scene changes.
    oldSceneName = CurrentSceneName();
    IsGotoProtalPos = true;
}

// One request is held at a time: a second call replaces both the text and the callback of the
// first.
void SceneMainData::CheckVersion(const std::string& str, std::function<void(const std::string&)> callback) {
    CheckVersionStr = str;
    CheckVersionCallBack = std::move(callback);
    CallScript("CheckVersion");
}

// ------------------------------------------------------------------ role cache

void SceneMainData::SetRoleInfoOne(std::shared_ptr<RoleInfoOne> one) {
    if (!one) {
        return;
    }
    // The expiry is renewed on every store, so a role that is sent again stays cached longer.
    one->SetExpireTime(userInfoTime);
    roleInfos.insert_or_assign(one->Key, std::move(one));
}

bool SceneMainData::HasRoleInfo(const std::string& userId) {
    return roleInfos.find(userId) != roleInfos.end();
}

// An unknown user gets a blank record carrying only the id, so callers need not handle a miss. The
// blank is not cached: HasRoleInfo stays false and GetNoneUserIds still lists the user.
std::shared_ptr<RoleInfoOne> SceneMainData::GetUser(const std::string& userId) {
    auto found = roleInfos.find(userId);
    if (found != roleInfos.end()) {
        return found->second;
    }
    auto blank = std::make_shared<RoleInfoOne>();
    blank->Key = userId;
    return blank;
}

void SceneMainData::ClearRoleInfo() {
    for (auto it = roleInfos.begin(); it != roleInfos.end();) {
        if (!it->second || it->second->IsExpire()) {
            // erase returns the next position, so the loop advances by itself only when it keeps
            // an entry.
            it = roleInfos.erase(it);
        } else {
            ++it;
        }
    }
}

// Lists the ids that are not cached yet, leaving out the player's own. With 5 cached, the ids 5, 7
// and 7 give "7" twice, as duplicates are kept. The result refers to a shared list that the next
// call overwrites, so copy it to keep it.
const std::vector<std::string>& SceneMainData::GetNoneUserIds(const std::vector<std::int64_t>& userIds) {
    noneUserId.clear();
    for (std::int64_t id : userIds) {
        if (id == OurRoleId) {
            continue;
        }
        std::string text = farsail::Format(id);
        if (!HasRoleInfo(text)) {
            noneUserId.push_back(std::move(text));
        }
    }
    return noneUserId;
}

std::int32_t SceneMainData::GetMyHeroFashion(std::int32_t heroId) {
    auto found = HeroFashionIs.find(heroId);
    // 0 stands for a hero without a recorded fashion.
    return found == HeroFashionIs.end() ? 0 : found->second;
}

void SceneMainData::SetHeroFashion(std::int32_t heroId, std::int32_t fashionId) {
    HeroFashionIs.insert_or_assign(heroId, fashionId);
}

// ------------------------------------------------------------------ settings

void SceneMainData::SetDefaultLocalData() {
    const auto& root = AllValueData::Instance().rootData;
    // The data tree has to exist before this runs; the settings functions below tolerate its
    // absence instead.
    assert(root && "the data tree exists before its defaults are written");
    TreeData::GameSetting& setting = *root->Local()->GameSetting();
    // These calls only write the stored values; GameSet is what passes them to the music manager
    // and the engine.
    setting.Bgvolue(0.6f);
    setting.Soundvolue(0.4f);
    setting.QualityLevel(1);
}

namespace {
// Returns null with a warning when there is no data tree, and each caller then does nothing.
TreeData::GameSetting* StoredSetting() {
    const auto& root = AllValueData::Instance().rootData;
    if (!root) {
        farsail::engine::Log::Warning("SceneMainData: no data tree for the audio settings");
        return nullptr;
    }
    return root->Local()->GameSetting().get();
}
}  // namespace

void SceneMainData::GameSet() {
    if (TreeData::GameSetting* setting = StoredSetting()) {
        MusicMgr::Instance().SetBgVolume(setting->Bgvolue());
        MusicMgr::Instance().SetSoundVolume(setting->Soundvolue());
        farsail::engine::Engine::Get().App().SetQualityLevel(setting->QualityLevel(), false);
    }
}

void SceneMainData::SetBgVolue(float volume) {
    if (TreeData::GameSetting* setting = StoredSetting()) {
        // Stored and applied together, so the next GameSet repeats the volume now heard.
        setting->Bgvolue(volume);
        MusicMgr::Instance().SetBgVolume(volume);
    }
}

void SceneMainData::SetSoundVolue(float volume) {
    if (TreeData::GameSetting* setting = StoredSetting()) {
        setting->Soundvolue(volume);
        MusicMgr::Instance().SetSoundVolume(volume);
    }
}

// ------------------------------------------------------------------ rules and look-ups

void SceneMainData::SetSeaAniName() {
    // The defaults are set first, so each early return below leaves a usable pair of names.
    SceneIdleName = "idle";
    SceneRunName = "run";
    if (sceneType != tableMenu::scene_type::Sea) {
        return;
    }
    const std::string scene = CurrentSceneName();
    auto idle = seaAniName.find(scene);
    auto run = seaRunAniName.find(scene);
    // Both names must be found, so an idle animation from the table is never paired with the
    // default run.
    if (idle == seaAniName.end() || run == seaRunAniName.end()) {
        Log::Info("SetSeaAniName: no sea animation for scene " + scene + ", idle and run");
        return;
    }
    SceneIdleName = idle->second;
    SceneRunName = run->second;
}

void SceneMainData::SetSceneSortingGroup(farsail::engine::SortingGroup* sortingGroup, std::int32_t order) {
    if (sortingGroup != nullptr) {
        sortingGroup->sortingOrder = order;
    }
}

// Follows a portal to its scene in two steps: the portal's gotoScene is the id of a fun_event row,
// and that row's param is the scene number. With gotoScene "340" and param "1006" in row 340, the
// result is 1006. -1 reports a failed look-up.
std::int32_t SceneMainData::GetProtalSceneId(std::int32_t portalId) {
    if (portalId <= 0) {
        return -1;
    }
    auto row = TableCache::Instance().portalTable()->Get(portalId);
    if (!row) {
        Log::Error("含有不存在的portalId" + farsail::Format(portalId));
        return -1;
    }
    farsail::ParseResult<std::int32_t> target = farsail::ParseInt32(row->gotoScene);
    if (!target) {
        Log::Error("GetProtalSceneId: portal " + farsail::Format(portalId) + " has the gotoScene '" +
                   row->gotoScene + "'");
        return -1;
    }
    // A negative gotoScene is no event id and is returned unchanged, so "-2" gives -2; callers can
    // see negative results other than -1.
    if (target.value < 0) {
        return target.value;
    }
    auto event = TableCache::Instance().fun_eventTable()->Get(target.value);
    if (!event) {
        Log::Error("GetProtalSceneId: no fun_event row " + farsail::Format(target.value));
        return -1;
    }
    farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(event->param());
    // A param that is not a number gives -1 as well, here without a log entry.
    return scene ? scene.value : -1;
}

// Floors count from 0: with three floors, 0 to 2 pass and 3 is logged and refused. Without a floor
// list every index fails. caller serves only to name the method in the log.
bool SceneMainData::CheckFloor(std::int32_t index, const char* caller) {
    const std::int32_t count = floorDatas ? static_cast<std::int32_t>(floorDatas->size()) : 0;
    if (index >= 0 && index < count) {
        return true;
    }
    Log::Error(std::string("SceneMainData.") + caller + ": floor " + farsail::Format(index) +
               " is not one of the " + farsail::Format(count) + " floors");
    return false;
}
