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
#include "features/UnLockMgr.h"
#include "features/badges/BadgeData.h"
#include "features/badges/HotRote.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/TranTool.h"

using farsail::badges::Id;
using farsail::badges::OurData;

namespace {

constexpr int32_t kHeroesUnlock = 25;
constexpr int32_t kDrawUnlock = 24;
constexpr int32_t kPlayAwardUnlock = 42;
constexpr int32_t kGiftProp = 2;
constexpr int32_t kStarIndexBlocked = 5;

TableCache& Tables() { return TableCache::Instance(); }

// The count for quality `quality` in "quality_count|quality_count..."; 0 without an entry
// for it (or with a count that does not read).
int64_t QualityCount(std::string_view list, int32_t quality) {
    const std::string want = Id(quality);
    for (const std::string& entry : TextTool::SplitToString(list, u'|')) {
        const size_t cut = entry.find('_');
        if (std::string_view(entry).substr(0, cut) == want) {
            if (cut == std::string::npos) {
                return 0;
            }
            auto count = farsail::ParseInt64(std::string_view(entry).substr(cut + 1));
            return count ? *count : 0;
        }
    }
    return 0;
}

// Whether the bag holds every "item_count" entry of `list` ('|' between entries); an entry
// that does not read is never satisfied.
bool BagHoldsItems(std::string_view list) {
    for (const std::string& entry : TextTool::SplitToString(list, u'|')) {
        auto pair = TextTool::SplitToLong(entry, u'_');
        if (!pair || pair->size() < 2 || TextTool::GetItemNum((*pair)[0]) < (*pair)[1]) {
            return false;
        }
    }
    return true;
}

// Whether the bag holds the award list of the first "quality#awards" entry of `list` ('^'
// between entries) for `quality`; true when no entry names it.
bool BagHoldsQualityAwards(std::string_view list, int32_t quality) {
    const std::string want = Id(quality);
    for (const std::string& entry : TextTool::SplitToString(list, u'^')) {
        const size_t cut = entry.find('#');
        if (std::string_view(entry).substr(0, cut) != want) {
            continue;
        }
        auto awards = TranTool::ToAward(cut == std::string::npos ? std::string_view() : std::string_view(entry).substr(cut + 1),
                                        {}, '|', true);
        if (!awards) {
            return false;
        }
        for (const auto& award : *awards) {
            if (award && TextTool::GetItemNum(award->id) < award->num) {
                return false;
            }
        }
        return true;
    }
    return true;
}

}  // namespace

void HotRote::CheckOneHeroStar(const std::string& heroId, const std::shared_ptr<TreeData::HaveHeroDicone>& data) {
    auto id = farsail::ParseInt32(heroId);
    auto hero = id ? Tables().heroTable()->Get(*id) : nullptr;
    if (!data || !hero) {
        return;
    }
    if (data->Star() == Config::HeroMaxStarLv) {
        SetCount(HeroTree, {heroId, "4"}, 0);
        return;
    }
    const int32_t quality = hero->hero_quality;
    const int64_t pieces = TextTool::GetItemNum(hero->Piece);
    bool flag = false;
    auto current = Tables().hero_qualityTable()->Get(data->Qua());
    if (!current) {
        return;
    }
    if (current->MaxStar == data->Star()) {
        // The top star of the current quality: the quality's items and pieces.
        if (current->needItems.empty()) {
            return;
        }
        flag = BagHoldsItems(current->needItems) && pieces >= QualityCount(current->piece, quality);
    } else {
        auto up = Tables().hero_up_starTable()->Get(data->Star());
        if (!up) {
            return;
        }
        flag = pieces >= QualityCount(up->levelPiece, quality);
        if (up->needHeroStar != 0) {
            flag = flag && data->StarIndex() != kStarIndexBlocked;
        }
        if (!up->needItems.empty() && !BagHoldsQualityAwards(up->needItems, quality)) {
            flag = false;
        }
    }
    if (!_CheckOneHeroStar_NeedSet(heroId, flag)) {
        return;
    }
    SetCount(HeroTree, {heroId, "4"}, flag ? 1 : 0);
}

void HotRote::CheckAllHeroStar() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock)) {
        return;
    }
    auto our = OurData();
    if (!our || !our->Hero() || !our->Hero()->HaveHeroDic()) {
        return;
    }
    std::vector<std::pair<std::string, std::shared_ptr<TreeData::HaveHeroDicone>>> heroes;
    for (const auto& [key, entry] : *our->Hero()->HaveHeroDic()) {
        heroes.emplace_back(key, entry);
    }
    for (const auto& [key, entry] : heroes) {
        CheckOneHeroStar(key, entry);
    }
}

void HotRote::CheckBagPiece(int32_t id) {
    const auto& rows = *Tables().pieceTable();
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
        if (row && row->prop_type == kGiftProp) {
            CheckBagGiftOne(*row);
        }
    }
}

void HotRote::CheckDrawTreeOne(int32_t id) {
    if (!UnLockMgr::IsUIOpenSystem(kDrawUnlock)) {
        return;
    }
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
    if (seen[id] < *need && count >= *need) {
        SetCount(DrawTree, {Id(id)}, 1);
    }
    seen[id] = count;
}

void HotRote::CheckAwardPlayTree() {
    if (!UnLockMgr::IsUIOpenSystem(kPlayAwardUnlock)) {
        return;
    }
    SetCount(PlayTree, {"0"}, 0);
    auto our = OurData();
    const auto& states = our && our->Play() ? our->Play()->PlayDaily() : nullptr;
    if (!states) {
        return;
    }
    for (const auto& [id, row] : *Tables().play_dailyTable()) {
        auto state = row ? states->Find(Id(id)) : nullptr;
        if (state && state->State() == 0 && !row->lockAwards.empty() &&
            (row->lockId == 0 || UnLockMgr::IsUIOpenSystem(row->lockId))) {
            SetCount(PlayTree, {"0"}, 1);
        }
    }
}

void HotRote::CheckPicTotal() {
    const auto& rows = *Tables().handbook_detailedTable();
    for (int32_t tab = 1; tab <= 3; ++tab) {
        for (const auto& [id, row] : rows) {
            if (row && row->handbook_type == tab) {
                SetCount(PicExploreTree, {Id(tab), Id(id)}, TextTool::GetItemNum(id) > 0 ? 1 : 0);
            }
        }
    }
}
