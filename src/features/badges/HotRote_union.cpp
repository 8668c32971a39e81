// HotRote: the union badges: join requests (UnionTree "0"), the ship slots with pending
// applications (UnionTree "1"/"2", refreshed from the server only while the ship window
// is the one open) and the build and growth tasks (PicUnionTaskTree).
//
// The ship-slot refresh sends "UnionWar/RequestList" from a check that the value intake
// runs: one such request at a time, and none from inside its own reply (the reply's
// values reach the intake again). "In flight" is the request being sent and still known
// to the request queue, or its reply being handled now; a reply that fails (its
// continuation never runs) leaves the queue and so clears the guard too.
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "features/world/UnionData.h"
#include "net/GameServerNetwork.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIManager.h"
#include "util/TextTool.h"

namespace {

constexpr int32_t kUnionUnlock = 13;
const char* const kShipWindow = "UIAceShipMain";
const char* const kShipListRoute = "UnionWar/RequestList";

std::shared_ptr<TreeData::Root> Root() {
    return AllValueData::Instance().rootData;
}

// The request waits in the queue or is the one sent and not yet answered.
bool QueueHolds(const std::string& route) {
    return GameServerNetwork::dicCallServerDatas.ContainsKey(route) ||
           (GameServerNetwork::isCalling && GameServerNetwork::OnCallData.messageName == route);
}

}  // namespace

bool HotRote::UnionShipListInFlight() const {
    return m_unionShipListSent && (m_inUnionShipListReply || QueueHolds(kShipListRoute));
}

void HotRote::CheckUnionTree() {
    auto root = Root();
    if (!UnLockMgr::IsUIOpenSystem(kUnionUnlock) || !root) {
        return;
    }
    UnionData& unions = UnionData::Instance();
    const auto& requests = root->All()->Union()->UnionCreate()->UnionCreateReqList();
    const bool mayAccept = unions.GetLimits(tableMenu::union_permission::AddMember, 0);
    HotRote::SetCount(UnionTree, {"0"}, mayAccept && requests && !requests->empty() ? 1 : 0);

    const std::string unionId = unions.myUnionId();
    if (unionId.empty() || UIManager::OpenUIName != kShipWindow) {
        return;
    }
    unions.InitUnions(0, {unionId}, [] {
        HotRote& rote = HotRote::Instance();
        auto now = Root();
        if (!now || !UnionData::Instance().GetLimits(tableMenu::union_permission::ApplyWarSendShip, 0) ||
            rote.UnionShipListInFlight()) {
            return;
        }
        now->Our()->Temp1()->AceShipTemp()->AceShipApplys()->clear();
        now->Our()->Temp()->Id(-1);
        rote.m_unionShipListSent = true;
        ProtoCenter::UnionWar_RequestList([] {
            HotRote& answered = HotRote::Instance();
            answered.m_inUnionShipListReply = true;
            answered.SetUnionShipSlots();
            answered.m_inUnionShipListReply = false;
            answered.m_unionShipListSent = false;
        });
    });
}

void HotRote::SetUnionShipSlots() {
    for (const char* side : {"1", "2"}) {
        if (Tree slots = NodeAt(UnionTree, {side})) {
            for (const auto& [id, slot] : slots->childs) {
                slot->hotNum(0);
            }
        }
    }
    auto root = Root();
    const auto& applys = root ? root->Our()->Temp1()->AceShipTemp()->AceShipApplys() : nullptr;
    if (!applys) {
        return;
    }
    for (const auto& apply : *applys) {
        if (!apply) {
            continue;
        }
        // "<ship>:<slot>[:...]": a ship id without a second field, or a slot without a
        // node, raises nothing.
        const auto fields = TextTool::SplitToString(apply->ShipId(), u':');
        if (fields.size() < 2) {
            continue;
        }
        for (const char* side : {"1", "2"}) {
            Tree slot = NodeAt(UnionTree, {side, fields[1]});
            if (slot && slot->hotNum() == 0) {
                slot->hotNum(1);
            }
        }
    }
}

void HotRote::CheckUnionTasks(const std::string& childId) {
    auto root = Root();
    if (!root) {
        return;
    }
    const auto& mission = root->Our()->Mission();
    auto state = [](const TreeData::MissionsMapone& task) { return task.State(); };
    if (childId == "0") {
        DataCenterTool::CheckPicUnionTask(
            *mission->UBMissions(), [](const TreeData::UBMissions& m) { return m.RTime(); },
            [](const TreeData::UBMissions& m) { return m.MissionsMap(); }, state, childId);
    } else if (childId == "1") {
        DataCenterTool::CheckPicUnionTask(
            *mission->UMMissions(), [](const TreeData::UMMissions& m) { return m.RTime(); },
            [](const TreeData::UMMissions& m) { return m.MissionsMap(); }, state, childId);
    }
}

void HotRote::RefreshUnionTask() {
    auto root = Root();
    if (!root) {
        return;
    }
    // Once the day's builds are used up every build task counts as done.
    const auto& builds = root->Our()->Mission()->UBMissions();
    auto level = DataCenterTool::GetMyUnionLv();
    const bool buildsDone = level && builds->Times() >= level->BuildTimes;
    DataCenterTool::CheckPicUnionTask(
        *builds, [](const TreeData::UBMissions& m) { return m.RTime(); },
        [](const TreeData::UBMissions& m) { return m.MissionsMap(); },
        [buildsDone](const TreeData::MissionsMapone& task) { return buildsDone ? 1 : task.State(); }, "0");
    CheckUnionTasks("1");
}

void HotRote::RefreshPicUnionBuildTree() {
    RefreshUnionTask();
    auto root = Root();
    const auto& tasks = root ? root->Our()->Mission()->UBMissions()->MissionsMap() : nullptr;
    if (!tasks) {
        return;
    }
    for (const auto& [key, task] : *tasks) {
        if (task && task->State() == 0) {
            HotRote::SetCount(PicUnionTaskTree, {"0", key}, 1);
        }
    }
}
