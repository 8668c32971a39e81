#pragma once
// SceneMainData: the blackboard of the world scene. Static members only; it is never
// instantiated. The fields (scene identity, floors, the player's record, the per-floor
// registry of scene objects, running routines, the server value hooks, the role cache
// and the values other subsystems keep here) are generated from schema/scene/fields.txt
// into SceneMainDataFields with their initial values; this class adds the operations.
//
// Order of a world scene: the scripts set the scene facts (sceneType, SceneId,
// sceneData, GotoSceneName ...), call Init with the layout's floors, the route graph
// is built (PathFinding::Init), the start-position rules call SetOnFloorData and place
// the player, and objects register on their floors as they are built. Clear() is the
// re-login reset. Collections are created once and only emptied or refilled, except
// HideSomeOne and NoClickPortalPos (replaced by Init), HeroPubIds and HideSomeOne
// (replaced by Clear) and sceneFindData (replaced by StopFindingBase).
//
// A floor index outside the current floors logs one error and changes nothing.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "scene/SceneMainData_fields.gen.h"

namespace TreeData {
class ScenePosesone;
class UserEquipsone;
class OurBattleHeroListone;
}  // namespace TreeData
class BattleHeroList;
namespace farsail::engine {
class SortingGroup;
}

class SceneMainData : public SceneMainDataFields {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Action = std::function<void()>;
    // An action of the script assembly taking a value's JSON text, and the per-key tables of them.
    using ValueAction = std::function<void(std::string_view value)>;
    using ValueActions = farsail::OrderedMap<std::int32_t, ValueAction>;

    SceneMainData() = delete;

    // ---- scene identity and life cycle
    // The active engine scene's name; GotoSceneName while the loading scene "middle" is active.
    static std::string CurrentSceneName();
    // CurrentSceneName as a number; -1 when it is not a whole number.
    static std::int32_t CurrentSceneNameInt();
    static bool IsInMiddleScene();
    // How many pop-up windows are open (the length of OpenTipNames).
    static std::int32_t TipCount();
    // "Battle" 999; a name containing "UILogin" or not a whole number 1000; else the number.
    static std::int32_t ModifySceneNameInt(const std::string& sceneName);
    // Prepares the state for a freshly set-up world scene with its floors.
    static void Init(std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floorDatas);
    // The re-login reset of the per-scene and per-session state.
    static void Clear();

    // ---- forced pop-ups (SceneMainData_tips.cpp)
    // The open full window is "UIMain", no pop-up is open, the scene is not "2003" and
    // sceneType is not Cave.
    static bool CanForceOpenTip();
    // Asks for a pop-up that must not interrupt the player. The condition (the system
    // table's ForceOpenCondition of row 1 when empty) is evaluated now; an action already
    // queued is ignored; with the condition held, forced pop-ups allowed and the queue
    // empty it runs at once with no completion, otherwise it is queued with the result
    // (a queued action whose condition failed stays unready until asked afresh).
    static void ForceOpenVoid(const ForceOpenAction& someAction, const std::string& otherCondition);
    // Runs the first queued forced pop-up whose condition held, at the end of the frame
    // (IsUIChanging cleared before and after it), with a completion that, unless the
    // window manager's WaitForceOpenUI is set, takes it off the queue and runs the next
    // one while forced pop-ups may open. Nothing unless CanForceOpenTip holds and the
    // queue has entries.
    static void ExecuteOpenTip();

    // ---- routines
    static void AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback);
    static void AddSceneCoRuning(farsail::engine::RoutineHandle co);

    // ---- server value hooks
    // Order for one pair of a server value stream (the intake calls them): PreHandle, the
    // value handler, AfterHandle; after the whole stream and the caller's callback,
    // AfterCallbackHandel. An action that throws ends the intake for the rest of that
    // stream. Native code never adds to the tables; the script assembly fills them.
    // Runs dic[hashKey] when registered; the line it logs has the value redacted.
    static void PreHandle(std::int32_t hashKey, std::string_view after);
    // Runs afterDic[hashKey] when registered, then, hooked or not, the script function
    // "CheckSideTask" while the open full window is "UIMain" (a failed call throws).
    static void AfterHandle(std::int32_t hashKey, std::string_view after);
    static void AfterCallbackHandel(std::int32_t hashKey, std::string_view after);

    // ---- scene switch requests: the fields are stored before the script call
    static void gotoSceneBase(const std::string& sceneId);
    static void GotoScene(const std::string& sceneId);
    static void GotoSceneBaseQuick(const std::string& sceneId, farsail::engine::Vec2 pos, Action callback);
    // Ends a quick switch; its completion runs once and is cleared.
    static void GotoSceneBaseQuickOver();
    static void SetQuickGoto();
    static void CheckVersion(const std::string& str, std::function<void(const std::string&)> callback);

    // ---- role cache
    static void SetRoleInfoOne(std::shared_ptr<RoleInfoOne> one);
    static bool HasRoleInfo(const std::string& userId);
    // The cached record, or a new blank one that is not cached.
    static std::shared_ptr<RoleInfoOne> GetUser(const std::string& userId);
    // Drops every record whose expiry has come.
    static void ClearRoleInfo();
    // The ids without a cached record, other than the player's own, in the given order,
    // as decimal texts; always the same list object (noneUserId).
    static const std::vector<std::string>& GetNoneUserIds(const std::vector<std::int64_t>& userIds);
    static std::int32_t GetMyHeroFashion(std::int32_t heroId);
    static void SetHeroFashion(std::int32_t heroId, std::int32_t fashionId);

    // ---- settings
    // Writes the default settings into the tree's Local.GameSetting (music 0.6, sound 0.4,
    // quality 1). Precondition: AllValueData holds a tree.
    static void SetDefaultLocalData();
    // Hands the stored music and sound volumes (Local.GameSetting) to the audio manager and
    // the stored quality level to the engine; nothing without a data tree.
    static void GameSet();
    // The stored settings of Local.GameSetting (0 without a data tree).
    static std::int32_t QualityLevel();
    static void QualityLevel(std::int32_t level);
    static float Bgvolue();
    static void Bgvolue(float volume);
    static float Soundvolue();
    static void Soundvolue(float volume);
    // Nothing on the stored level; otherwise stores it, applies it as the engine's quality
    // (with its expensive changes) and asks for the resolution phoneChanges[level] x the
    // native size, truncated, full screen.
    static void SetQuality(std::int32_t level);
    // Store a new volume in Local.GameSetting, then hand it to the audio manager.
    static void SetBgVolue(float volume);
    static void SetSoundVolue(float volume);

    // ---- task look-ups (SceneMainData_tasks.cpp)
    // The condition text of a task: the side_mission row's for systemside, else the row of
    // the type's task table; "" when there is no such row.
    static std::string GetAssert(TaskType taskType, std::int32_t id);
    // The award text of a task: "" without a row, when the row's `open` is neither empty nor
    // "0#0#", or when its `scenebattleNpc` is set; otherwise the row's `awards`.
    static std::string GetAwardStr(TaskType taskType, std::int32_t id);
    // For a parsed kind-14 condition, the scene of monster arr[1]: its single Scenelink scene,
    // else the MonsterScene entry of the last role level not above ours; 0 for any other kind
    // or an unknown monster.
    static std::int32_t GetMonsterSceneId(const std::vector<std::int64_t>& arr);
    // A monster's scene: 0 without a row, -1 for an empty Scenelink, the one scene of a plain
    // link, else the level rule over TableMgr::MonsterScene.
    static std::int32_t GetMonsterSceneId(std::int32_t monsterId);
    // The scene of the monster named by a task's condition.
    static std::int32_t GetMonsterSceneId(TaskType taskType, std::int32_t id);
    // None without a row or link; every MonsterScene scene for a link with '_'; else the one scene.
    static std::optional<std::vector<std::int32_t>> GetMonsterSceneIds(std::int32_t monsterId);

    // ---- battle background, allowances (SceneMainData_rules.cpp)
    // path + the scene number of the background: 1005 in the pub's battle, the current
    // section's scene for a level scene, the first parent in the scene graph for an indoor
    // scene, else sceneId.
    static std::string GetBattleBg(std::int32_t sceneId, const std::string& path, bool isInBattleScene);
    // The auto-fight allowance of kind key (1-based in the '|' lists): the honour level's plus
    // every held, unexpired welfare card's. A missing or non-numeric element counts 0 (logged).
    static std::int32_t GetAutoFighMaxNum(std::int32_t key);
    // [left, total] PvP fights of today.
    static std::vector<std::int32_t> GetPVPTimes();

    // ---- highlight cameras of the guides
    static void AddModelCamera();
    static void AddGuideCamera();
    static void SetGuideCamera(bool isToHigh);
    static void SetMaskGuideHIghtShow(const Node& tran, bool isToHigh);
    static void SetModelHightShow(const Node& tran, bool isToHigh);

    // ---- equipment screens
    using FilterChoose = farsail::OrderedMap<std::int32_t, std::vector<std::int32_t>>;
    using EquipMap = farsail::OrderedMap<std::int32_t, std::shared_ptr<TreeData::UserEquipsone>>;
    // The player's equipment ordered by quality, star, level (each higher first only in its
    // sort mode FilterChoose[0]), State (higher first) and Key; items without an equip row last.
    static EquipMap SortEquipLv(const FilterChoose& FilterChoose);
    // The keys of datas, in order, that pass the screen's filters.
    static std::vector<std::int32_t> SetEquipLvShowData(const FilterChoose& FilterChoose,
                                                        const EquipMap& datas, std::int32_t OnIndex);

    // ---- line-ups (slot = Position mod 18 mod 9)
    static void SetLookHeroInfo(std::vector<BattleHeroList>& heroIds, std::int32_t CurShowTeamType,
                                std::int32_t CurTeam);
    static void SetOurBattleHeroInfo(
        const std::vector<std::shared_ptr<TreeData::OurBattleHeroListone>>& OurBattleHeroList,
        std::vector<BattleHeroList>& heroIds,
        farsail::OrderedMap<std::int32_t, std::vector<BattleHeroList>>& heroDic, std::int32_t CurShowTeamType,
        std::int32_t CurTeam, std::int32_t teamMax);

    // ---- rules and look-ups used here
    // The player's idle and run animation names of this scene.
    static void SetSeaAniName();
    // Sets the sorting order of a sorting group; a missing group is ignored.
    static void SetSceneSortingGroup(farsail::engine::SortingGroup* sortingGroup, std::int32_t order);
    // The scene a portal leads to; -1 for none.
    static std::int32_t GetProtalSceneId(std::int32_t portalId);

    // ---- floors
    static std::int32_t FloorIndex();
    static void FloorIndex(std::int32_t value);
    // rotaAngle of OnFloorData (0 while there is none).
    static float OneFloorRota();
    static float TerrainRota() { return 0; }
    // An angle above 300 less 360.
    static float ModifyRota(float rota);
    // The floor owning an angle (of the current scene, or of scene otherScene's layout).
    static std::int32_t GetRealOnFloorIndex(float rotaY, std::int32_t otherScene);
    // The first floor whose angle range (one degree wider at the top) holds the angle.
    static std::int32_t GetOnFloorIndex(float rotaY);
    static void SetOnFloorData(std::int32_t floorIndex);
    static void AddFloor();
    static void CutFloor();
    static float GetFloorRota(bool isChangeToNext);
    static float GetPlayerRota(bool isChangeToNext);
    static void SetAllActive(bool isChangeToNext);
    // Keeps a figure inside the player's floor.
    static void SetInRangeFloor(const Node& tran, farsail::engine::Vec2& currentPos);
    static void CheckGotoUpOrDown(farsail::engine::Vec2 pos, MoveDirY moveDirY,
                                  const std::function<void(bool)>& callback);
    static bool IsInCamPos(farsail::engine::Vec2 pos);
    static float ModifyCamPos(float posX);
    static void SetPlayPos(float roleX, float roleY, std::int32_t dir);
    static void SetStoryPos(farsail::engine::Vec3 worldPos, std::int32_t oldFloorIndex);
    static farsail::engine::Vec3 GetBasePos(
        std::int32_t oneHave, std::int32_t index, std::int32_t floor,
        const std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>>& floorDatas);
    // The player's standing now; null without the start-position camera node.
    static std::shared_ptr<TreeData::ScenePosesone> GetScenePosData();
    // Where the player stands in toSceneName when arriving from beginSceneName.
    static std::shared_ptr<TreeData::ScenePosesone> GetScenePosData(const std::string& beginSceneName,
                                                                    const std::string& toSceneName);

    // ---- registry of scene objects
    static void AddOneSceneTran(std::int32_t floor, const Node& tran, bool isOtherPlayer,
                                const std::string& SerId, std::int32_t Type);
    static void RemoveOneSceneNpc(std::int32_t floor, const Node& tran, const std::string& SerId,
                                  std::int32_t Type);
    static void AddSceneBuilding(std::int32_t floor, const Node& tran);
    static void AddUIFloorActiveTran(std::int32_t floor, const Node& tran);
    static void SetUIAllActive();
    static void SetFloorActive(std::int32_t index, bool active);
    static bool SetSceneActive(const SceneItemData& Item, bool active);
    static bool GetSceneActive(std::int32_t type, const std::string& serId, bool active,
                               bool isCanShowByStory);
    static void AddAlphaTran(std::int32_t floor, const Node& fontItem, const Node& scaleItem,
                             const Node& item);
    static void ChangeAlpha(std::int32_t floor, float alpha);
    static void RemoveFollowTran(const Node& tran);
    static void SetGoToSceneAndCheckHero(const Node& gotoScene, const Node& checkHero);
    // The UI event dispatcher: the scene object "EventSystem", found on first use.
    static farsail::engine::ui::EventSystem* eventSystem();

    // ---- ending a route walk
    static void StopFinding();
    static void StopFindingBase();

private:
    // Whether index names one of the current floors; logs the caller's error otherwise.
    static bool CheckFloor(std::int32_t index, const char* caller);
};
