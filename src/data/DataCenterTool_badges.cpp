// DataCenterTool: the badge nodes of the exploration handbook and of the union tasks.
#include <string>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "features/world/UnionData.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

// Gates the writing of badge values only; the nodes themselves are added whether or not the
// handbook is open.
constexpr std::int32_t kHandbookUnlock = 31;

// Null when the tree has no such tab, so callers test the result or pass it on to NodeAt.
HotRote::Tree Tab(std::int32_t tab) {
    return HotRote::NodeAt(HotRote::Instance().PicExploreTree, {farsail::Format(tab)});
}

}  // namespace

void DataCenterTool::AddPicExploreNode(std::int32_t tab, std::int32_t id) {
    if (HotRote::Tree node = Tab(tab)) {
        HotRote::Instance().AddAndSetOnePicTree(node, id);
    }
}

void DataCenterTool::SetDetialExploreHotTree(std::int32_t tab) {
    HotRote::Tree node = Tab(tab);
    if (!node) {
        return;
    }
    // Walks the whole table, as rows of all handbook types share it. AddTree is called for the
    // row's own node only, with no "0" or "1" below it.
    for (const auto& [id, row] : *TableCache::Instance().handbook_detailedTable()) {
        if (row->handbook_type == tab) {
            node->AddTree(farsail::Format(id));
        }
    }
}

bool DataCenterTool::ExploreBadgesOpen() {
    return UnLockMgr::IsUIOpenSystem(kHandbookUnlock);
}

void DataCenterTool::SetPicExploreState(std::int32_t tab, std::string_view key, bool collected) {
    // The child "1" must exist already, so SetPicExploreHotTree has to run for the tab before its
    // states are checked; otherwise each key ends in the error below.
    HotRote::Tree node = HotRote::NodeAt(Tab(tab), {std::string(key), "1"});
    if (!node) {
        farsail::engine::Log::Error("探险图鉴标签" + farsail::Format(tab) + "缺少key:" + std::string(key));
        return;
    }
    node->hotNum(collected ? 1 : 0);
}

void DataCenterTool::CheckPicExploreStatus(std::int32_t id, std::int32_t tab) {
    if (!ExploreBadgesOpen()) {
        return;
    }
    // Writes to the id's node itself, not to a child "1" as SetPicExploreState does. An id without
    // a node is passed over silently.
    if (HotRote::Tree node = HotRote::NodeAt(Tab(tab), {farsail::Format(id)})) {
        node->hotNum(TextTool::GetItemNum(id) > 0 ? 1 : 0);
    }
}

void DataCenterTool::CheckPicExploreTreasue(std::int32_t id, std::int32_t tab) {
    if (!ExploreBadgesOpen()) {
        return;
    }
    if (HotRote::Tree node = HotRote::NodeAt(Tab(tab), {farsail::Format(id)})) {
        node->hotNum(TextTool::GetItemNum(id) > 0 ? 0 : 1);
    }
}

std::shared_ptr<Table::union_lv> DataCenterTool::GetMyUnionLv() {
    UnionData& unions = UnionData::Instance();
    const std::string id = unions.myUnionId();
    // The cache is checked before myUnionData() is dereferenced, so the level is read only from a
    // record that is there.
    if (id.empty() || unions.dic.find(id) == unions.dic.end()) {
        return nullptr;
    }
    return TableCache::Instance().union_lvTable()->Get(unions.myUnionData()->Lv());
}

void DataCenterTool::SetPicUnionTask(std::int64_t time, const std::vector<std::pair<std::string, bool>>& open,
                                     const std::string& childId) {
    const auto& root = AllValueData::Instance().rootData;
    HotRote::Tree tasks = HotRote::Instance().PicUnionTaskTree;
    std::shared_ptr<Table::union_lv> level = GetMyUnionLv();
    if (!root || !tasks) {
        return;
    }
    if (!level) {
        farsail::engine::Log::Warning(
            "DataCenterTool.CheckPicUnionTask: the union's level is not known; tasks " + childId +
            " left as they are");
        return;
    }
    const auto& mission = root->Our()->Mission();
    // Each kind compares its own counter with its own limit: with BuildTimes 3, child "0" is used
    // up once Times reaches 3. Another `childId` is never used up.
    const bool usedUp = (childId == "0" && mission->UBMissions()->Times() >= level->BuildTimes) ||
                        (childId == "1" && mission->UMMissions()->Times() >= level->GrouthTaskTimes);
    if (usedUp) {
        // Comes before the refresh test, so used-up tasks do not raise the root even when the
        // record is from an earlier day.
        tasks->RemoveTree(childId);
        return;
    }
    // RefreshTime closes the current day, so its start is 86400 seconds earlier, the same bound
    // that isInRefreshTodayTime uses.
    const std::int64_t dayStart = root->All()->Global()->RefreshTime() - 86400;
    if (time < dayStart || (time == 0 && UnionData::Instance().HaveUnion())) {
        // Returns without touching the task nodes, since the states in `open` belong to a record
        // that is out of date.
        tasks->hotNum(1);
        return;
    }
    tasks->hotNum(0);
    HotRote::Tree child = tasks->Child(childId);
    if (!child) {
        return;
    }
    for (const auto& [key, isOpen] : open) {
        // The add must come first: Child(key) is dereferenced at once, and a new task has no node
        // until then.
        child->AddTree(key);
        child->Child(key)->hotNum(isOpen ? 1 : 0);
    }
}
