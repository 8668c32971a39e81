// [ids] Game ids, level labels and unlock texts of StringTool.
#include <algorithm>
#include <cassert>
#include <limits>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Separators.h"
#include "platform/base/TextSplit.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/Msg.h"
#include "util/StringTool.h"

namespace {

// Maps game ids to other ids, resource paths, level labels and unlock texts. Most functions are
// plain arithmetic or a lookup in tables and role data that other code must have loaded, and
// several have a fallback for data that is not there yet. Unlock texts run in stages: a table row
// is split into two groups of conditions, each condition becomes a title, and the titles are
// joined into one sentence. That sentence is either returned or queued as a message, as the
// caller's flag says.
constexpr int32_t kShipSkinFallback = 139999;
constexpr int32_t kFirstLevelId = 2;
constexpr int32_t kLevelsPerSection = 15;
// Shared by dealLevel and GetRealSectionId, so a new value shifts the labels of both.
constexpr int32_t kSectionsPerChapter = 7;
constexpr int32_t kLevelsPerChapter = kLevelsPerSection * kSectionsPerChapter;

std::vector<std::string> SplitConditions(std::string_view cell) {
    std::vector<std::string> out;
    // The early return keeps an empty cell at zero conditions, which is what lets LockDesc skip
    // that group.
    if (cell.empty()) {
        return out;
    }
    for (std::string_view piece : farsail::text::Split(cell, farsail::sep::kItem)) {
        // Copies each piece, so the result does not depend on the cell's storage.
        out.emplace_back(piece);
    }
    return out;
}

std::string LockTitle(std::string_view condition) {
    return TaskData::Instance().GetLockTitle(condition);
}

// Null until the role data tree is there; dealLevel and IsFriend both test for that.
std::shared_ptr<TreeData::Our> Our() {
    const std::shared_ptr<TreeData::Root>& tree = AllValueData::Instance().rootData;
    return tree ? tree->Our() : nullptr;
}

void Toast(std::string text) {
    Msg::Queue(std::move(text));
}

}  // namespace

// A fashion id other than 0 wins and is returned as it is; only the plain hero id goes through the
// mapping tables.
int32_t StringTool::ModifyHeroId(int32_t heroId, int32_t fashionId) {
    return fashionId != 0 ? fashionId : GetNewHeroId(heroId);
}

int32_t StringTool::GetNewHeroId(int32_t tabId) {
    if (!TableMgr::Exists()) {
        return tabId;
    }
    const TableMgr& tables = TableMgr::Instance();
    // The hero table is searched before the npc table, so an id found in both takes the hero
    // mapping. A table that is not set is skipped, and an id without a mapping comes back
    // unchanged. Both members must have the same type, or the braced list does not compile.
    for (const auto* ids : {&tables.ModifyHeroId, &tables.ModifyNpcId}) {
        if (*ids) {
            auto it = (*ids)->find(tabId);
            if (it != (*ids)->end()) {
                return it->second;
            }
        }
    }
    return tabId;
}

int32_t StringTool::ModifyPetId(int32_t petId, int32_t fashionId) {
    return fashionId != 0 ? fashionId : petId;
}

bool StringTool::IsHeroId(int32_t skelId) {
    // Both ranges include their ends. The first stops at 109998, so 109999 is not a hero id.
    return (skelId >= 100000 && skelId <= 109998) || (skelId >= 350000 && skelId <= 359999);
}

bool StringTool::IsMoifyHeroId(int32_t tabId) {
    // Tests the id after mapping, so an id outside the hero ranges still counts when its mapped id
    // lies inside.
    return IsHeroId(GetNewHeroId(tabId));
}

float StringTool::GetSkelScale(int32_t skelId) {
    return IsHeroId(skelId) ? 1.3f : 1.6f;
}

int32_t StringTool::ModifyShipSkinId(int32_t shipSkinId) {
    auto row = TableCache::Instance().ship_skinTable()->Get(shipSkinId);
    // An id without a table row gets the fallback skin 139999 instead of an error.
    return row ? row->ModifyId : kShipSkinFallback;
}

int32_t StringTool::GetIslandSeaId(int32_t isLandId) {
    // Five island ids in a row share one sea: 6001 to 6005 give 1010, 6006 gives 1011, and 6013
    // gives 12 / 5 + 1010 = 1012.
    return (isLandId - 6001) / 5 + 1010;
}

std::string StringTool::ChangeToMinterPath(uint32_t minId) {
    const char* folder = "king/";
    if (minId >= 10000 && minId <= 10999) {
        folder = "minster/";
    } else if (minId >= 11000 && minId <= 11999) {
        folder = "beauty/";
    } else if (minId >= 12000 && minId <= 12999) {
        folder = "npc/";
    }
    return folder + farsail::Format(minId);
}

std::string StringTool::ChangeToMinterPath(int32_t minId) {
    // The cast wraps a negative id to a large unsigned one, which lies outside the three ranges:
    // -1 gives "king/4294967295".
    return ChangeToMinterPath(static_cast<uint32_t>(minId));
}

farsail::Result<std::string> StringTool::ChangeToMinterPath(std::string_view minId) {
    auto parsed = farsail::ParseInt64(minId);
    // The range is checked before the cast below, so text such as "-1" or "4294967296" yields an
    // error and is not wrapped to another id.
    if (!parsed || *parsed < 0 || *parsed > std::numeric_limits<uint32_t>::max()) {
        return farsail::Error{"ChangeToMinterPath: \"" + std::string(minId) +
                              "\" is not an unsigned 32-bit number"};
    }
    return ChangeToMinterPath(static_cast<uint32_t>(*parsed));
}

int32_t StringTool::GetRealSectionId(int32_t sectionId) {
    // Turns a section number that runs on across chapters into 1 to 7 within its chapter.
    // Subtracting 1 before the remainder keeps 7 at 7 instead of 0; 8 becomes 1.
    return (sectionId - 1) % kSectionsPerChapter + 1;
}

std::string StringTool::dealLevel() {
    auto our = Our();
    int32_t levelId = our ? our->Level()->OnLevelId() : 0;
    // Level ids start at 2; before the server has sent the level (0) the player
    // stands on the first level rather than on "1-1--1".
    if (levelId < kFirstLevelId) {
        levelId = kFirstLevelId;
    }
    // Zero-based from here on, with 1 added back to each part. Level id 137 gives value 135:
    // chapter 135 / 105 + 1 = 2, section 9 % 7 + 1 = 3, level 135 % 15 + 1 = 1, so "2-3-1".
    int32_t value = levelId - kFirstLevelId;
    int32_t chapter = value / kLevelsPerChapter + 1;
    int32_t section = (value / kLevelsPerSection) % kSectionsPerChapter + 1;
    int32_t level = value % kLevelsPerSection + 1;
    return ChangeTextStr3("{0}-{1}-{2}", chapter, section, level);
}

float StringTool::ModifyRota(float rota) {
    // Angles above 300 become small negative ones, 350 turning into -10; 300 itself and anything
    // lower stay.
    return rota > 300.0f ? rota - 360.0f : rota;
}

farsail::engine::Vec2 StringTool::ModifyRotaVec(farsail::engine::Vec2 rota) {
    return {rota.x, ModifyRota(rota.y)};
}

std::string StringTool::ModifyTablePath(std::string_view str) {
    // Appends the configured name after the word "table" in the path. Apply it once per path,
    // since a second pass finds "table" again and appends the name again.
    return farsail::text::ReplaceAll(str, "table", "table" + Config::modifyTabName);
}

std::string StringTool::ModifySkillPath(std::string_view str) {
    return farsail::text::ReplaceAll(str, "Skill", "Skill" + Config::modifyTabName);
}

bool StringTool::InBlackLis(int64_t userId) {
    const auto& ids = SceneMainData::BlackRoleIds;
    return std::find(ids.begin(), ids.end(), userId) != ids.end();
}

bool StringTool::InBlockLis(int64_t userId) {
    const auto& ids = SceneMainData::BlockRoleIds;
    return std::find(ids.begin(), ids.end(), userId) != ids.end();
}

bool StringTool::IsFriend(std::string_view userId) {
    // Without role data nobody counts as a friend. The id is compared as text with the entry's
    // key.
    auto our = Our();
    if (!our) {
        return false;
    }
    for (const auto& entry : *our->Friend()->FriendList()) {
        if (entry->Key() == userId) {
            return true;
        }
    }
    return false;
}

farsail::OrderedMap<int32_t, std::vector<std::string>> StringTool::GetLockCondition(int32_t unlockId) {
    farsail::OrderedMap<int32_t, std::vector<std::string>> out;
    auto row = TableCache::Instance().unlockTable()->Get(unlockId);
    if (!row) {
        return out;
    }
    // Groups 1 and 2 are both present whenever the row exists, even if empty; a missing row gives
    // an empty map.
    out.emplace(1, SplitConditions(row->OpenCondition1));
    out.emplace(2, SplitConditions(row->OpenCondition2));
    return out;
}

std::vector<std::string> StringTool::GetLockConditionList(int32_t unlockId) {
    std::vector<std::string> out;
    for (const auto& [group, conditions] : GetLockCondition(unlockId)) {
        out.insert(out.end(), conditions.begin(), conditions.end());
    }
    return out;
}

std::string StringTool::LockDesc(int32_t unlockId, bool returnDesc) {
    std::string description;
    bool first = true;
    // Conditions inside a group are joined with "且" (and), the groups with "或" (or). Groups {a, b}
    // and {c} give "a且b或c解锁".
    for (const auto& [group, conditions] : GetLockCondition(unlockId)) {
        if (conditions.empty()) {
            continue;
        }
        std::string groupText = Join(ChangeTextStr("且"), conditions, LockTitle);
        if (!first) {
            description += ChangeTextStr("或");
        }
        description += groupText;
        first = false;
    }
    // Without any condition there is nothing to announce: the result is empty and no message is
    // queued, whatever returnDesc says.
    if (description.empty()) {
        return {};
    }
    std::string text = ChangeTextStr1("{0}解锁", description);
    if (returnDesc) {
        return text;
    }
    Toast(text);
    return {};
}

std::string StringTool::LockConditionDesc(int32_t lv, std::string_view condition, bool returnDesc) {
    std::string text;
    // An empty condition leaves the level alone as the requirement, even at level 0. With a
    // condition, a level other than 0 is offered as an alternative, and level 0 is left out of the
    // text.
    if (condition.empty()) {
        text = ChangeTextStr1("达成探险{0}级解锁", lv);
    } else if (lv != 0) {
        text = ChangeTextStr2("达成探险{0}级或{1}解锁", lv, LockTitle(condition));
    } else {
        text = ChangeTextStr1("{0}解锁", LockTitle(condition));
    }
    if (returnDesc) {
        return text;
    }
    // With returnDesc false the text goes to the message queue, and the caller gets an empty
    // string.
    Toast(text);
    return {};
}
