// HotRote: the badges that follow item counts: hero stars, bag pieces and gifts, card
// draws, play awards and the handbook items. A row or record these checks need and do
// not find leaves its badge as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Config.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/BadgeData.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::badges::Id;
using farsail::badges::OurData;

namespace {

// Turns item counts and award states into badge values. The two bag checks take one id, or 0 for a
// walk over their table, and leave the decision for each row to CheckBagPieceOne and
// CheckBagGiftOne. The draw check works on change: it compares the count with the one it
// remembered in oldDrawTreeData. The play award and handbook checks keep no memory and derive
// their values from the current data.
constexpr int32_t kDrawUnlock = 24;
constexpr int32_t kPlayAwardUnlock = 42;
constexpr int32_t kGiftProp = 2;

TableCache& Tables() {
    return TableCache::Instance();
}

}  // namespace

void HotRote::CheckBagPiece(int32_t id) {
    const auto& rows = *Tables().pieceTable();
    // 0 means all rows. A nonzero id without a row ends here and does not start the full walk.
    if (id != 0) {
        if (auto row = rows.Get(id)) {
            CheckBagPieceOne(*row);
        }
        return;
    }
    for (const auto& [key, row] : rows) {
        if (row) {
            CheckBagPieceOne(*row);
        }
    }
}

void HotRote::CheckBagGift(int32_t id) {
    const auto& rows = *Tables().propTable();
    if (id != 0) {
        if (auto row = rows.Get(id)) {
            CheckBagGiftOne(*row);
        }
        return;
    }
    for (const auto& [key, row] : rows) {
        // The type filter belongs to the walk; a single id above is passed on without it.
        if (row && row->prop_type == kGiftProp) {
            CheckBagGiftOne(*row);
        }
    }
}

void HotRote::CheckDrawTreeOne(int32_t id) {
    if (!UnLockMgr::IsUIOpenSystem(kDrawUnlock)) {
        return;
    }
    // The memory is created by the first call that finds the system open. A card starts from a
    // count of 0, so holding enough at the first check already raises its badge.
    if (!oldDrawTreeData) {
        oldDrawTreeData.emplace();
    }
    auto& seen = *oldDrawTreeData;
    if (seen.find(id) == seen.end()) {
        seen[id] = 0;
    }
    auto row = Tables().draw_cardTable()->Get(id);
    if (!row) {
        return;
    }
    const auto entries = TextTool::SplitToString(row->drawTen, u'|');
    // Only the first '|' entry of drawTen matters, as item and count: "101_10|102_5" asks for 10
    // of item 101.
    auto first = entries.empty() ? std::nullopt : std::optional(TextTool::SplitToString(entries[0], u'_'));
    if (!first || first->size() < 2) {
        return;
    }
    auto item = farsail::ParseInt32((*first)[0]);
    auto need = farsail::ParseInt64((*first)[1]);
    if (!item || !need) {
        return;
    }
    const int64_t count = TextTool::GetItemNum(*item);
    // Raises the badge only when the count crosses the need. With a need of 10, going from 0 to 12
    // raises it, 12 to 15 does nothing, and after a drop to 3 reaching 10 raises it again. The
    // badge is not lowered here.
    if (seen[id] < *need && count >= *need) {
        SetCount(DrawTree, {Id(id)}, 1);
    }
    // Must follow the comparison; stored earlier, old and new count would be equal and the
    // crossing would never show.
    seen[id] = count;
}

void HotRote::CheckAwardPlayTree() {
    if (!UnLockMgr::IsUIOpenSystem(kPlayAwardUnlock)) {
        return;
    }
    // Cleared before the player data is looked at, so missing data ends as 0, while a closed
    // system above leaves the badge alone.
    SetCount(PlayTree, {"0"}, 0);
    auto our = OurData();
    const auto& states = our && our->Play() ? our->Play()->PlayDaily() : nullptr;
    if (!states) {
        return;
    }
    for (const auto& [id, row] : *Tables().play_dailyTable()) {
        auto state = row ? states->Find(Id(id)) : nullptr;
        // A row counts when its state is 0, it has lockAwards and its own lock is open; lockId 0
        // means no lock. Several such rows still give 1, not their number.
        if (state && state->State() == 0 && !row->lockAwards.empty() &&
            (row->lockId == 0 || UnLockMgr::IsUIOpenSystem(row->lockId))) {
            SetCount(PlayTree, {"0"}, 1);
        }
    }
}

void HotRote::CheckPicTotal() {
    const auto& rows = *Tables().handbook_detailedTable();
    // Only handbook types 1 to 3 are written, and items not held are set to 0, so a used-up item
    // loses its badge.
    for (int32_t tab = 1; tab <= 3; ++tab) {
        for (const auto& [id, row] : rows) {
            if (row && row->handbook_type == tab) {
                SetCount(PicExploreTree, {Id(tab), Id(id)}, TextTool::GetItemNum(id) > 0 ? 1 : 0);
            }
        }
    }
}
