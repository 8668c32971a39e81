#pragma once
// SceneMainData: the shared state of the world scene, all static.
//
// What is here so far is what the rest of the client reads or writes of it: the
// per-key hooks the intake runs around every server value (filled by the script
// assembly; native code never adds to them), the badge key, the blacklist and
// block list, the profile cache of other players, the scene type and level
// buckets the table lookups read, the canvas scale, the task hand, the local
// default settings, and what the task data reads (the cached role level, the
// editor-tool switch, the current scene's name and the task look-ups that join the
// task tables, in SceneMainData_tasks.cpp). The world scene adds its floors, movers
// and switches.
//
// Order of the hooks for one pair of a server value stream (the intake calls them):
// PreHandle, the value handler, AfterHandle; after the whole stream and the
// caller's callback, AfterCallbackHandel. An action that throws ends the intake
// for the rest of that stream. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "scene/ItemPosData.h"
#include "util/GameMono.h"
#include "util/OrderedMap.h"

class RoleInfoOne;
enum class TaskType : std::int32_t;

class SceneMainData {
public:
    // An action of the script assembly taking a value's JSON text.
    using ValueAction = std::function<void(std::string_view value)>;
    using ValueActions = farsail::OrderedMap<std::int32_t, ValueAction>;

    // ---- server value hooks
    static ValueActions dic;             // before the value handler
    static ValueActions afterDic;        // after the value handler
    static ValueActions afterCallbacks;  // after the stream and the caller's callback

    // dic[key](value) when the key is hooked, the value logged first.
    static void PreHandle(std::int32_t hashKey, std::string_view after);
    // afterDic[key](value) when hooked; then, whatever the key, the script function
    // "CheckSideTask" while the open window is "UIMain".
    static void AfterHandle(std::int32_t hashKey, std::string_view after);
    // afterCallbacks[key](value) when hooked.
    static void AfterCallbackHandel(std::int32_t hashKey, std::string_view after);

    // The node key of the last value for which the badge call ran.
    static std::int32_t CheckSomeOneId;

    // ---- players
    static std::vector<std::int64_t> BlackRoleIds;  // the player's blacklist
    static std::vector<std::int64_t> BlockRoleIds;  // role ids the player has blocked
    static std::int64_t OurRoleId;                  // the player's own role id

    // Profiles of other players by user id, each with an expiry.
    static farsail::OrderedMap<std::string, std::shared_ptr<RoleInfoOne>> roleInfos;
    // Lifetime of a cached profile in seconds.
    static std::int32_t userInfoTime;
    // Stores `one` under its Key (replacing) and sets its expiry userInfoTime ahead.
    static void SetRoleInfoOne(std::shared_ptr<RoleInfoOne> one);
    // Drops the expired profiles.
    static void ClearRoleInfo();
    // Whether a profile is cached under `userId`, expired or not.
    static bool HasRoleInfo(const std::string& userId);

    // ---- scene facts
    // tableMenu.scene_type of the current scene (Sea is 2).
    static std::int32_t sceneType;
    // Exploration enemy kind -> size of one difficulty bucket.
    static farsail::OrderedMap<std::int32_t, std::int32_t> modifyNorLv;
    // Scale factor of the interface canvas.
    static float CanvasScaler;

    // ---- interface hand-offs
    static std::int32_t TipsTaskHand;
    static ItemPosData OurItemPos;

    // ---- what the task data reads (SceneMainData_tasks.cpp)
    // The role level as last cached from Our.Role.Lv.
    static std::int32_t OurRoleLv;
    // Set in the editor-tool mode.
    static bool isEditorTool;
    // The current scene (the scene being gone to while the loading scene "middle" is current).
    static std::string CurrentSceneName;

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

    // Writes the default settings into the tree's Local.GameSetting (music 0.6,
    // sound 0.4, quality 1). Precondition: AllValueData holds a tree.
    static void SetDefaultLocalData();

    // Empties the per-session state: the profile cache and the per-key hooks. The
    // other fields keep their values (the script assembly and the scene set them).
    static void Clear();

    // ---- battle replay
    // Running story and skill routines with their optional completion actions.
    static inline std::vector<RoutineAndCallBack> runingFun;
    // Battle slot positions: 0 to 8 one side, 9 to 17 the other.
    static inline std::vector<farsail::engine::Vec3> ItemPoses;
    // Set by the script assembly: whether the end of a cast waits before returning.
    static inline std::function<bool()> SkillBackInBattleSceneCallBack;
    static void AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback);
};
