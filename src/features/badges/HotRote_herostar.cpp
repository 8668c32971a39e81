// HotRote: whether each owned hero can rise a star now (HeroTree hero "4"), from the
// pieces and extra items in the bag. A hero whose rows are missing keeps its badge.
#include <memory>
#include <optional>
#include <string>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/AwardData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

constexpr int32_t kHeroesUnlock = 25;

// The count of the first "quality_count" entry of a '|' list whose quality is `q`; 0
// when none is (or its count is no number).
int64_t CountForQuality(const std::string& list, int32_t q) {
    const std::string wanted = farsail::Format(q);
    for (const auto& entry : TextTool::SplitToString(list, u'|')) {
        const auto cut = entry.find('_');
        if (cut == std::string::npos || entry.substr(0, cut) != wanted) {
            continue;
        }
        auto count = farsail::ParseInt64(std::string_view(entry).substr(cut + 1));
        return count ? *count : 0;
    }
    return 0;
}

// Whether the bag holds every "item_count" entry of a '|' list (a malformed entry fails).
bool HoldsAll(const std::string& list) {
    for (const auto& entry : TextTool::SplitToString(list, u'|')) {
        const auto cut = entry.find('_');
        if (cut == std::string::npos) {
            return false;
        }
        auto id = farsail::ParseInt32(std::string_view(entry).substr(0, cut));
        auto count = farsail::ParseInt64(std::string_view(entry).substr(cut + 1));
        if (!id || !count || TextTool::GetItemNum(*id) < *count) {
            return false;
        }
    }
    return true;
}

// The flag of the star rule; nothing when a row it needs is missing.
std::optional<bool> CanRiseStar(int32_t heroId, const TreeData::HaveHeroDicone& data) {
    auto& tables = TableCache::Instance();
    auto hero = tables.heroTable()->Get(heroId);
    if (!hero) {
        return std::nullopt;
    }
    const int32_t q = hero->hero_quality;
    const int64_t pieces = TextTool::GetItemNum(hero->Piece);
    auto quality = tables.hero_qualityTable()->Get(data.Qua());
    if (!quality) {
        return std::nullopt;
    }
    if (quality->MaxStar == data.Star()) {
        // The top star of the current quality: the quality step's extra items first.
        return HoldsAll(quality->needItems) && pieces >= CountForQuality(quality->piece, q);
    }
    auto up = tables.hero_up_starTable()->Get(data.Star());
    if (!up) {
        return std::nullopt;
    }
    bool flag = pieces >= CountForQuality(up->levelPiece, q);
    if (up->needHeroStar != 0) {
        flag = flag && data.StarIndex() != 5;
    }
    if (!up->needItems.empty()) {
        const std::string wanted = farsail::Format(q);
        for (const auto& entry : TextTool::SplitToString(up->needItems, u'^')) {
            const auto cut = entry.find('#');
            if (entry.substr(0, cut) != wanted) {
                continue;
            }
            auto awards = TranTool::ToAward(
                cut == std::string::npos ? std::string_view() : std::string_view(entry).substr(cut + 1), {},
                '|', true);
            if (!awards) {
                return false;  // unreadable extra items are never held
            }
            for (const auto& award : *awards) {
                if (award && TextTool::GetItemNum(award->id) < award->num) {
                    flag = false;
                }
            }
            break;
        }
    }
    return flag;
}

}  // namespace

void HotRote::CheckOneHeroStar(const std::string& heroId,
                               const std::shared_ptr<TreeData::HaveHeroDicone>& data) {
    if (!data) {
        return;
    }
    auto node = NodeAt(HeroTree, {heroId, "4"});
    if (data->Star() == Config::HeroMaxStarLv) {
        if (node) {
            node->hotNum(0);
        }
        return;
    }
    auto id = farsail::ParseInt32(heroId);
    if (!id) {
        return;
    }
    std::optional<bool> flag = CanRiseStar(*id, *data);
    if (!flag || !_CheckOneHeroStar_NeedSet(heroId, *flag)) {
        return;
    }
    if (node) {
        node->hotNum(*flag ? 1 : 0);
    }
}

void HotRote::CheckAllHeroStar() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock)) {
        return;
    }
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Hero()->HaveHeroDic()) {
        return;
    }
    for (const auto& [key, hero] : *root->Our()->Hero()->HaveHeroDic()) {
        CheckOneHeroStar(key, hero);
    }
}
