// HotRote: the handbook award-tier badges. A handbook type's awards are tiers
// "threshold&award^threshold&award..."; tier k (from 1) waits while the collected count has
// reached its threshold and character k of the type's award state text reads 0.
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

// Counts the award tiers of a handbook type that are waiting and puts that number on the root of
// the matching tree. CheckPicTree does the counting from the table row, the collected total and
// the stored state text. The CheckPic...Tree methods each name an unlock id, a handbook type and a
// tree member, and SetAwardRoot joins the two halves. Nothing is remembered between calls.
int32_t HotRote::CheckPicTree(int32_t index) {
    auto row = TableCache::Instance().handbook_typeTable()->Get(index);
    if (!row) {
        return 0;
    }
    std::string marks;
    // Only element 0 of the result is used; marks is there because the call takes it and is not
    // read afterwards.
    const int32_t collected = DataCenterTool::GetTotalItem(index, marks)[0];
    std::string state;
    const auto& root = AllValueData::Instance().rootData;
    if (root && root->Our() && root->Our()->Handbook()->HandbookScoreDic()) {
        if (auto entry = root->Our()->Handbook()->HandbookScoreDic()->Find(farsail::Format(index))) {
            state = entry->State();
        }
    }
    int32_t waiting = 0;
    const auto tiers = TextTool::SplitToString(row->awards, u'^');
    // k starts at 1 to match the character position in state. With 12 collected, thresholds 5, 10
    // and 20 and state "100", tier 1 is already marked, tier 2 waits and tier 3 is not reached, so
    // the result is 1.
    for (size_t k = 1; k <= tiers.size(); ++k) {
        const std::string& tier = tiers[k - 1];
        // A tier without '&' is read as a bare threshold, since substr with npos takes the whole
        // text.
        auto threshold = farsail::ParseInt32(std::string_view(tier).substr(0, tier.find('&')));
        if (!threshold) {
            continue;  // a malformed tier is never reached
        }
        if (*threshold <= collected && TextTool::StringGetOne(state, static_cast<int>(k)) == 0) {
            ++waiting;
        }
    }
    return waiting;
}

namespace {

struct AwardRoot {
    int32_t unlock;
    int32_t type;
    // A pointer to member, so the tree is read from the object at the time of the call.
    HotRote::Tree HotRote::*root;
};

void SetAwardRoot(HotRote& rote, const AwardRoot& which) {
    // A closed system leaves the root's count as it was; it is not reset to 0.
    if (!UnLockMgr::IsUIOpenSystem(which.unlock) || !(rote.*which.root)) {
        return;
    }
    (rote.*which.root)->hotNum(rote.CheckPicTree(which.type));
}

}  // namespace

void HotRote::CheckPicEquipTree() {
    SetAwardRoot(*this, {29, 5, &HotRote::PicEquipTree});
}
void HotRote::CheckPicInsTree() {
    SetAwardRoot(*this, {30, 6, &HotRote::PicInsTree});
}
void HotRote::CheckPicPlaceTree() {
    SetAwardRoot(*this, {29, 1, &HotRote::PicPlaceTree});
}
void HotRote::CheckPicMosterTree() {
    SetAwardRoot(*this, {31, 2, &HotRote::PicMosterTree});
}
void HotRote::CheckPicPreciousTree() {
    SetAwardRoot(*this, {31, 3, &HotRote::PicPreciousTree});
}
void HotRote::CheckPicAdventureTree() {
    SetAwardRoot(*this, {31, 7, &HotRote::PicAdventureTree});
}
