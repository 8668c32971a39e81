#pragma once
// SceneMainData: the shared state of the world scene, all static.
//
// What is here so far is what the rest of the client reads or writes of it: the
// per-key hooks the intake runs around every server value (filled by the script
// assembly; native code never adds to them), the badge key, the blacklist and
// block list, the profile cache of other players, the scene type and level
// buckets the table lookups read, the canvas scale, the task hand and the local
// default settings. The world scene adds its floors, movers and switches.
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
