/*
 * Answers the exploration windows' questions from the live data tree and the tables, and sends the
 * one log request of the run. Counts and records are looked up afresh on each call, so nothing
 * here goes stale when server values change. The fight check leans on the record lookup, and the
 * log request is the place where the current exploration kind is used.
 */
#include "features/ExploreData.h"

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/AllValueData_walk.gen.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"
#include "scene/SceneSer.h"
#include "ui/Msg.h"

void ExploreData::OpenLog(std::function<void()> callback) {
    if (!IsFirstOpen) {
        if (callback) {
            callback();
        }
        return;
    }
    TreeData::Root* root = AllValueData::Instance().rootData.get();
    if (root == nullptr) {
        farsail::engine::Log::Error("ExploreData.OpenLog: no data tree, the log is not fetched");
        return;
    }
    // Cleared when the request goes out, not when its reply arrives; the early return above leaves
    // it set, so a call made without a tree can be repeated later.
    IsFirstOpen = false;
    root->Our()->Temp()->IdType(CurExploreType());
    root->Our()->Temp()->Num(1);
    ProtoCenter::Explore_Search(std::move(callback));
}

namespace {

std::shared_ptr<TreeData::ExploreDataDicone> ExploreEntry(int32_t exploreType) {
    const auto& root = AllValueData::Instance().rootData;
    // Any level may be absent, so each is tested before the next is read. Entries are keyed by
    // text: kind 3 is looked up as "3".
    if (!root || !root->All() || !root->All()->Explore() || !root->All()->Explore()->ExploreDataDic()) {
        return nullptr;
    }
    return root->All()->Explore()->ExploreDataDic()->Find(farsail::Format(exploreType));
}

}  // namespace

int64_t ExploreData::GetDayTimes(int32_t exploreType) const {
    int64_t times = 0;
    // Row and entry count independently: DayTimes 5 with ExtraTimes 2 gives 7, and 5 without an
    // entry.
    if (auto row = TableCache::Instance().explore_scene_npc_typeTable()->Get(exploreType)) {
        times += row->DayTimes;
    }
    if (auto entry = ExploreEntry(exploreType)) {
        times += entry->ExtraTimes();
    }
    return times;
}

int64_t ExploreData::GetCurNum(int32_t exploreType) const {
    auto entry = ExploreEntry(exploreType);
    return entry ? entry->Times() : 0;
}

// ------------------------------------------------------------------ server objects

bool ExploreData::GetConfigByKey(const std::string& key) const {
    TreeData::Root* root = AllValueData::Instance().rootData.get();
    if (TreeData::Sea* sea = farsail::treewalk::Sea(root); sea != nullptr && sea->MLst()) {
        for (const auto& one : *sea->MLst()) {
            if (one && one->Key() == key) {
                return true;
            }
        }
    }
    if (TreeData::SeaTemp* temp = farsail::treewalk::SeaTemp(root); temp != nullptr && temp->SeaMonsterList()) {
        for (const auto& one : *temp->SeaMonsterList()) {
            if (one && one->Key() == key) {
                return true;
            }
        }
    }
    return false;
}

bool ExploreData::AsertMonsterPs(const std::string& key, bool isSmall, int32_t) {
    // Small objects skip the record lookup and always pass.
    if (!isSmall && !GetConfigByKey(key)) {
        SceneSer::Instance().RemoveOne(key);
        Msg::Show("怪物已刷新");
        return false;
    }
    return true;
}
