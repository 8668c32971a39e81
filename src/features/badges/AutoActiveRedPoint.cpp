// AutoActiveRedPoint: the dispatch by activity key and the frame the checkers share.
#include "features/badges/AutoActiveRedPoint.h"

#include "features/TaskData.h"
#include "features/activity/AutoActive.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

// Turns a key into one call of its kind's checker. The model look-up may find nothing; the checker
// still records the call but runs only on a model that holds its record.
void AutoActiveRedPoint::CheckActive(const std::string& key) {
    // Recorded before the early returns, so the list also holds keys that were ignored because of
    // the editor tool or a malformed type.
    checkedActives.push_back(key);
    if (SceneMainData::isEditorTool) {
        return;
    }
    int32_t type = 0;
    if (!AutoActiveShow::TypeOfKey(key, type)) {
        return;
    }
    switch (type) {
// Expands to one case per entry of FARSAIL_ACTIVITY_KINDS: T is the case label, and K names both
// the AutoActive getter and the Check method. A kind added to that list is dispatched here without
// further edits, provided both exist under that name.
#define FARSAIL_ACTIVITY_DISPATCH(T, K, C)       \
    case T:                                      \
        Check##K(AutoActive::Instance().K(key)); \
        break;
        FARSAIL_ACTIVITY_KINDS(FARSAIL_ACTIVITY_DISPATCH)
#undef FARSAIL_ACTIVITY_DISPATCH
        default:
            break;
    }
}

bool AutoActiveRedPoint::IsFreeGift(int32_t rechargeId) {
    auto table = TableCache::Instance().rechargeTable();
    auto row = table ? table->Get(rechargeId) : nullptr;
    return row && row->recharge_type == 10;
}

// Type 17 takes its condition from the growth_rank row of the record's RankId, other types from
// their activity_type row. When the table or row is missing the text stays empty, and the answer
// still comes from Assert.
bool AutoActiveRedPoint::OpenConditionHolds(const TreeData::Activitysone& record) {
    std::string condition;
    if (record.ActType() == 17) {
        auto ranks = TableCache::Instance().growth_rankTable();
        auto rank = ranks ? ranks->Get(record.RankId()) : nullptr;
        if (rank) {
            condition = rank->OpenCondition;
        }
    } else {
        auto types = TableCache::Instance().activity_typeTable();
        auto row = types ? types->Get(record.ActType()) : nullptr;
        if (row) {
            condition = row->OpenCondition;
        }
    }
    return TaskData::Instance().Assert(farsail::NullableText(condition), nullptr);
}

std::shared_ptr<HotTree> AutoActiveRedPoint::BonuNode(const std::string& key) {
    return HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", key});
}

std::shared_ptr<HotTree> AutoActiveRedPoint::RechargeNode(const std::string& key) {
    return HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0", key});
}

std::shared_ptr<HotTree> AutoActiveRedPoint::RechargeGroupHolder(int32_t type) {
    auto types = TableCache::Instance().activity_typeTable();
    auto row = types ? types->Get(type) : nullptr;
    if (row && row->Parent != 0) {
        // Group nodes are named by the negated parent id, so Parent 3 leads to "-3", which keeps
        // them apart from names built from positive numbers. Widening first lets even the smallest
        // int32 be negated.
        return HotRote::NodeAt(HotRote::Instance().RechargeTree,
                               {"0", farsail::Format(-int64_t{row->Parent})});
    }
    return HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0"});
}

std::shared_ptr<HotTree> AutoActiveRedPoint::RechargeGroupNode(int32_t type, const std::string& key) {
    auto holder = RechargeGroupHolder(type);
    // The holder can be null when the path is missing, and that null is passed on; Set accepts it
    // and does nothing.
    return holder ? holder->Child(key) : nullptr;
}

std::shared_ptr<HotTree> AutoActiveRedPoint::AloneNode(const std::string& kindName) {
    return HotRote::NodeAt(HotRote::Instance().AloneBtnTree, {"0", kindName});
}

void AutoActiveRedPoint::Set(const std::shared_ptr<HotTree>& node, int32_t count) {
    if (node) {
        node->hotNum(count);
    }
}
