#pragma once
// UnionData: the native keeper of the player's union for the script assembly's union
// windows: the cache of union records by union id (filled from "Common/GetUnions"),
// the player's relation to unions, the rights of union positions, the gates in front of
// the union windows, the phase cycle of the union war with its countdown, and the
// flagship of the union dock.
//
// The war phase is not kept here: it lives in the world scene's shared
// SceneMainData::UnionWarState and is read and written through curUnionWarState.
// A process-wide singleton that the re-login reset keeps, so the cache (which only
// grows) and Config carry over; Config is rebuilt from empty at every GameEnterInit.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Routine.h"
#include "scene/SceneTypes.h"
#include "tables/rows/TableMenu.gen.h"

namespace TreeData {
class Unionsone;
class MyUnionListone;
}  // namespace TreeData
namespace farsail {
template <class E>
class TreeList;
}
namespace Table {
struct union_war_time;
}

// The player's relation to unions.
enum class UnionStates : std::int32_t {
    NoUnion = 0,
    Creating = 1,
    Responding = 2,
    Applying = 3,
    HaveUnion = 4,
    MakeOver = 5,
};

class UnionData : public Single2<UnionData> {
public:
    using Transform = farsail::engine::Transform;
    using GameObject = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Phase = tableMenu::union_war_time;

    // The cache: union id to record, in the order the records arrived.
    farsail::OrderedMap<std::string, std::shared_ptr<TreeData::Unionsone>> dic;
    // The union_war_time rows taking part in the cycle, in cycle order.
    std::vector<std::shared_ptr<Table::union_war_time>> Config;
    // The running phase countdown (kept after it is stopped).
    farsail::engine::RoutineHandle CutGo;
    // Gets the remaining time of the current phase at every tick.
    std::function<void(const std::string&)> callbackRefreshTime;
    // Told when a phase ends: -1, or the phase (see StartUnionWarState).
    std::function<void(std::int32_t)> callbackEndTime;
    // Left to the script assembly.
    bool isInit = false;
    std::int32_t CurShip = -1;
    UnionStates unionStates = UnionStates::NoUnion;

    // ---- records and membership
    // Makes sure the records of `unionIds` are cached, then runs `callback`. Empty ids are
    // skipped; with `pull` every other id is fetched again, otherwise only the ids not
    // cached. With nothing to fetch `callback` runs at once and nothing is sent; otherwise
    // the ids go out through "Common/GetUnions" and `callback` runs after its reply.
    void InitUnions(int32_t pull, const std::vector<std::string>& unionIds, std::function<void()> callback);
    // Puts records into the cache under their Key, replacing one with the same id. Each
    // record's SerId is reduced modulo 10000; 0 becomes the player's own server id
    // modulo 10000.
    void SetUnion(const std::vector<std::shared_ptr<TreeData::Unionsone>>& unions);
    // The cached record, or a placeholder that is not stored (Key the id, level 1, the
    // rest empty or 0).
    std::shared_ptr<TreeData::Unionsone> GetUnion(const std::string& unionId) const;
    // The name of GetUnion(UnionId).
    std::string GetUnionWarName(const std::string& UnionId) const;

    // The player's union id (All.Union.MyUnionId); empty without a union or a data tree.
    std::string myUnionId() const;
    // The player has a union: myUnionId is not empty.
    bool HaveUnion() const;
    // GetUnion(myUnionId): never absent, a level-1 placeholder when not cached.
    std::shared_ptr<TreeData::Unionsone> myUnionData() const;
    // The member list All.Union.MyUnion.MyUnionList with a union, else a new empty list.
    std::shared_ptr<farsail::TreeList<TreeData::MyUnionListone>> myUnionList() const;
    // The member record of `userId`; null when the user is not in the member list.
    std::shared_ptr<TreeData::MyUnionListone> GetUnionInfo(const std::string& userId) const;
    // The player (Our.Role.UserId) or `userId` is a crew member of the ship shown
    // (Our.Temp1.AceShipTemp.ShipOther.ShipMember).
    bool MeInShip() const { return userInShip(OwnUserId()); }
    bool meInShip() const { return MeInShip(); }
    bool userInShip(const std::string& userId) const;

    // ---- state and permissions
    // Recomputes unionStates, first match wins: a union id (HaveUnion); no creation and no
    // application (NoUnion); a creation led by the player (Creating); a creation led by
    // someone else (Responding); an application (Applying). MakeOver is never derived.
    void InitCurUnionStates();
    // The toast of a state; any other value shows nothing.
    static void ShowCurUnionState(std::int32_t curState);
    // The player's union position (All.Union.Pos, 0 none, smaller ranks higher) may do
    // `demand`: it is not 0, not beyond the union_member_type of the union_permission row,
    // and, when `indexPos` is not 0, ranks above `indexPos`. A missing row allows nothing
    // (logged).
    bool GetLimits(tableMenu::union_permission demand, std::int32_t indexPos) const;
    // The translated names of the positions allowed `demand` (union_member_type rows in
    // table order whose id is at most the permission's union_member_type), joined by the
    // translated "和"; empty when none qualifies or the permission row is missing.
    std::string GetLimitsPosName(tableMenu::union_permission demand) const;

    // ---- window gates: each shows a toast or opens its window after its replies
    void OpenUnionResponListTip();
    void OpenUnionCreateTip();
    void OpenUnionAddListTip();
    void ShowEnrollList();
    void OpenUIUnionBuff();
    void OpenUIUnionShop();
    void OpenUIAceShipMain();

    // ---- war phase
    // Rebuilds Config, computes the phase, and leaves the war (Local.InUnionWar 0) when it
    // is neither Prepare nor WarTime.
    void GameEnterInit();
    // Config from empty: the union_war_time rows with sort >= 0, by sort (ties in table order).
    void InitConfig();
    // The phase now: the first Config row whose end time (All.Global.UWTime) has not
    // passed; ShowTime when every row has ended or UWTime is empty. A row without its
    // UWTime entry counts as ended (logged). Stored in SceneMainData::UnionWarState.
    Phase InitWarState();
    // Computes the phase and the union state and starts the countdown on `scenectr`.
    void InitScene(GameObject scenectr);
    // Stops the running countdown and counts down the current phase on `scenectr`; at its
    // end the next phase follows with its own countdown, or after the last row the cycle
    // wraps to SignUp1 without a new countdown. A phase without its UWTime entry starts
    // no countdown (logged).
    void StartUnionWarState(GameObject scenectr);
    Phase curUnionWarState() const;
    void curUnionWarState(Phase phase);
    bool hasUnionWar() const { return curUnionWarState() == Phase::Prepare; }
    bool inFightUnionWar() const { return curUnionWarState() == Phase::WarTime; }
    bool UnionWarShow() const;
    // Marks the way to the war island and asks the scene for a quick switch (the script
    // assembly changes the scene; sceneId is not used here). The second form first sets
    // the find request that walks the player to `endPos` on arrival.
    void GoUnionWarScene(std::int32_t sceneId);
    void GoUnionWarScene(std::int32_t sceneId, farsail::engine::Vec2 endPos);

    // ---- dock flagship (scene 1006 only): the largest dock ship's skeleton, or 480012
    void RefreshUnionShipMesh(Transform* scnectr);

private:
    static std::string OwnUserId();
    void CountDown(GameObject scenectr);
    void PhaseEnded(GameObject scenectr);
    // Queues the war prompt at the end of the frame when the phase is WarTime, the player
    // is not bound for the war island and has a union.
    void MaybePrompt();
    // The forced pop-up of the war: the same action every time, so it is queued once.
    const ForceOpenAction& WarPrompt();

    bool m_countdownStarted = false;
    ForceOpenAction m_warPrompt;
};

// A union flag in three layers.
struct FlagData {
    std::int32_t BgOrder = 0;
    std::int32_t VeinsOrder = 0;
    std::int32_t DesignOrder = 0;
    std::string BgHSV;
    std::string VeinsHSV;
    std::string DesignHSV;
};

// One flag pole in a scene.
struct AceOneFlagData {
    farsail::engine::Ref<farsail::engine::MeshRenderer> left;
    farsail::engine::Ref<farsail::engine::MeshRenderer> right;
};

// The flags of the union war's battle scene: the main pole and one list per side.
struct AceBattleFlagData {
    AceOneFlagData main;
    std::vector<AceOneFlagData> one;
    std::vector<AceOneFlagData> two;
};

// Dresses the battle scene at start (outside the scene editing tool): the idle flags
// ("daiji") and the thirteen buildings 0 ... -12 under the parent's "other/building"
// show only on the way to the war island; the first child of each "effect" entry is hidden.
class AceBattleFlagDataMono : public farsail::engine::Behaviour {
public:
    AceBattleFlagData aceBattleData;

protected:
    void OnStart() override;
};
