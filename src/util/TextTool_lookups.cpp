// [look-ups] Item counts, id ranges, role asset paths and small game look-ups.
#include <algorithm>
#include <cmath>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/widgets/LoopScroll.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace {

using farsail::Error;

// The player's Our.Item.Itemlist entry of the item, or null.
std::shared_ptr<TreeData::Itemlistone> OwnedEntry(int64_t id) {
    // Without root data the item counts as not owned, so the counts built on this lookup fall to 0
    // instead of failing.
    const std::shared_ptr<TreeData::Root>& root = AllValueData::Instance().rootData;
    if (!root) {
        return nullptr;
    }
    return root->Our()->Item()->Itemlist()->Find(farsail::Format(id));
}

// Gives the id of the item's back_prop copy. Nothing comes back when the tables do not exist, the
// item has no row, or its row is null, and the callers treat all three as "no copy".
std::optional<int32_t> BackPropFor(int64_t id) {
    if (!TableMgr::Exists()) {
        return std::nullopt;
    }
    const auto& backProp = TableMgr::Instance().BackProp;
    auto it = backProp.find(farsail::Format(id));
    if (it == backProp.end() || !it->second) {
        return std::nullopt;
    }
    return it->second->id;
}

// Declared ahead because BackItemNum and ItemNum32 call each other, one step for each copy along
// the chain.
int64_t ItemNum32(int64_t id, std::vector<int64_t>& chain);

// The count of the back_prop copy of `id`; `chain` holds the ids on the way
// here, so that a table whose copies lead back to an earlier item stops.
int64_t BackItemNum(int64_t id, std::vector<int64_t>& chain) {
    std::optional<int32_t> copy = BackPropFor(id);
    if (!copy) {
        return 0;
    }
    // Without this check a cycle in the table would recurse without end. If 1 copies to 2 and 2
    // back to 1, counting from 1 reaches 2 with the chain {1, 2}, finds 1 in it, logs "1 -> 2 ->
    // 1" and adds 0 for that step.
    if (std::find(chain.begin(), chain.end(), int64_t{*copy}) != chain.end()) {
        std::string ids;
        for (int64_t step : chain) {
            ids += farsail::Format(step) + " -> ";
        }
        farsail::engine::Log::Error("item count: back_prop rows form a cycle " + ids +
                                    farsail::Format(*copy) + "; the copy is not counted");
        return 0;
    }
    return ItemNum32(*copy, chain);
}

// Adds the item's own count to that of its copies: 3 owned plus 2 of the copy give 5. An item that
// is not owned still counts its copies.
int64_t ItemNum32(int64_t id, std::vector<int64_t>& chain) {
    // The id must be on the chain before its copy is followed, or a row that points to itself
    // would go unnoticed. The pop below hands the caller's chain back as it was.
    chain.push_back(id);
    int64_t count = 0;
    if (auto entry = OwnedEntry(id)) {
        count = entry->Num() + BackItemNum(id, chain);
    } else if (BackPropFor(id)) {
        count = BackItemNum(id, chain);
    }
    chain.pop_back();
    return count;
}

// Role skeleton number of the three role path operations.
int64_t RoleSkeleton(int32_t roleId, int64_t FTime, int32_t fashionId) {
    // Role 0 stands for role 1, so a missing role still gives a valid number.
    int32_t r = roleId == 0 ? 1 : roleId;
    bool expired = false;
    // An FTime below 1 means that the fashion has no end, and isEnd is not asked.
    if (FTime >= 1) {
        expired = TimeTool::isEnd(FTime);
    }
    if (fashionId != 0 && !expired) {
        if (auto row = TableCache::Instance().fashionTable()->Get(fashionId)) {
            // The last digit tells roles 1 to 3 from the others, the same split as in getSex. With
            // spineId 12 the result is 1300121 for role 2 and 1300122 for role 5. Widening to 64
            // bits before the multiplication keeps it from overflowing.
            return int64_t{row->spineId} * 10 + (r >= 1 && r <= 3 ? 1300001 : 1300002);
        }
        farsail::engine::Log::Error("role skeleton: table fashion has no row " + farsail::Format(fashionId) +
                                    "; the role is shown without it");
    }
    // Reached without a fashion, with an expired one, or with one that has no table row: the plain
    // skeleton, such as 130002 for role 2.
    return 130000 + int64_t{r};
}

}  // namespace

// AniIdNames holds the same pairs the other way round. A new animation has to go into both, or
// GetAniId and GetAniName stop being inverses.
const farsail::OrderedMap<std::string, int32_t> TextTool::AniNamesTypes = {
    {"kiss", 1}, {"taunt", 2}, {"call", 3}, {"cry", 4}, {"search", 5}};
const farsail::OrderedMap<int32_t, std::string> TextTool::AniIdNames = {
    {1, "kiss"}, {2, "taunt"}, {3, "call"}, {4, "cry"}, {5, "search"}};

// The argument's integer type selects the overload, and the two differ for an item that is not
// owned: this one still counts its copies. With 0 of the item and 2 of its copy it gives 2, where
// the 64-bit overload gives 0.
int64_t TextTool::GetItemNum(int32_t id) {
    std::vector<int64_t> chain;
    return ItemNum32(id, chain);
}

int64_t TextTool::GetItemNum(int64_t id) {
    auto entry = OwnedEntry(id);
    // The copies are added only when the item has an entry of its own.
    return entry ? entry->Num() + GetBackItemNum(id) : 0;
}

int64_t TextTool::GetBackItemNum(int64_t id) {
    // The chain starts with the id itself, so a copy that leads back to it is recognised. The id's
    // own count is not included in the result.
    std::vector<int64_t> chain{id};
    return BackItemNum(id, chain);
}

// Reads the running total from the item's own entry; back_prop copies are not added, unlike in
// GetItemNum. GetItemNumTotalReduce works the same way.
int64_t TextTool::GetItemNumTotalAdd(int32_t id) {
    auto entry = OwnedEntry(id);
    return entry ? entry->Add() : 0;
}

int64_t TextTool::GetItemNumTotalReduce(int32_t id) {
    auto entry = OwnedEntry(id);
    return entry ? entry->Reduce() : 0;
}

bool TextTool::IsResourceProp(int32_t id) {
    // Both ranges include their ends. The ids 310000 to 320000 between them are not resources.
    return (id >= 300001 && id <= 309999) || (id >= 320001 && id <= 329999);
}

int32_t TextTool::getSex(int32_t iconId) {
    return iconId >= 1 && iconId <= 3 ? 1 : 0;
}

bool TextTool::HaveRole(int32_t skelId) {
    // Judges by number alone and looks nothing up. The ranges take in RoleSkeleton's plain numbers
    // (130001) and its fashion numbers (1300121).
    return (skelId >= 130000 && skelId <= 139999) || (skelId >= 1300000 && skelId <= 1399999);
}

std::string TextTool::GetRoleFashionSkelPathByIconId(int32_t roleId, int64_t FTime, int32_t fashionId) {
    return "middle/" + farsail::Format(RoleSkeleton(roleId, FTime, fashionId));
}

std::string TextTool::GetUIRoleFashionSkelPathByIconId(int32_t roleId, int64_t FTime, int32_t fashionId) {
    return "big/" + farsail::Format(RoleSkeleton(roleId, FTime, fashionId));
}

// Takes the fashion before its end time, the reverse of the two path methods above. Both are
// integers, so swapped arguments would still compile.
std::string TextTool::GetRoleIcon(int32_t iconId, int32_t fashion, int64_t FTime) {
    return "roleiconm/" + farsail::Format(RoleSkeleton(iconId, FTime, fashion));
}

std::string TextTool::GetRoleIconBg(int32_t iconBgId) {
    return "iconbg/" + farsail::Format(iconBgId);
}

std::string TextTool::GetRoleTile(int32_t titleId) {
    return "title/" + farsail::Format(titleId);
}

std::string TextTool::GetUnionIcon(int32_t iconId) {
    // An icon id of 0 falls back to flag 1, giving "unionflag/1".
    return "unionflag/" + farsail::Format(iconId == 0 ? 1 : iconId);
}

int32_t TextTool::MoidfyShipSpeed(int32_t shipSpeed) {
    // Maps 0..200 linearly onto minSpeedX..MaxSpeedX, so 100 lands halfway. Values outside 0..200
    // are not clamped and run past the ends; the fraction is cut off.
    float speed = minSpeedX + (MaxSpeedX - minSpeedX) / 200.0f * static_cast<float>(shipSpeed);
    return static_cast<int32_t>(std::trunc(speed));
}

// Names must match exactly, including case. An unknown name is an error rather than an id of 0.
TextTool::Parsed<int32_t> TextTool::GetAniId(std::string_view aniName) {
    auto it = AniNamesTypes.find(std::string(aniName));
    if (it == AniNamesTypes.end()) {
        return Error{"GetAniId: no social animation named \"" + std::string(aniName) + "\""};
    }
    return it->second;
}

TextTool::Parsed<std::string> TextTool::GetAniName(int32_t aniId) {
    auto it = AniIdNames.find(aniId);
    if (it == AniIdNames.end()) {
        return Error{"GetAniName: no social animation with id " + farsail::Format(aniId)};
    }
    return it->second;
}

tableMenu::scene_type TextTool::GetSceneType(farsail::NullableText sceneId) {
    // "Battle" is the one scene known by name and has to be tested before the number check, which
    // would send it to Other.
    if (sceneId && *sceneId == "Battle") {
        return tableMenu::scene_type::Battle;
    }
    if (!StringTool::IsInt(sceneId)) {
        return tableMenu::scene_type::Other;
    }
    // sceneId is dereferenced here, so IsInt has to have turned a null away. A number that does
    // not fit 32 bits or has no table row ends as Other.
    if (auto id = farsail::ParseInt32(*sceneId)) {
        if (auto row = TableCache::Instance().sceneTable()->Get(*id)) {
            return static_cast<tableMenu::scene_type>(row->scene_type);
        }
    }
    return tableMenu::scene_type::Other;
}

int32_t TextTool::GetMonsterTypeLock(int32_t SceneId, int32_t MonsType) {
    if (!TableMgr::Exists() || !TableMgr::Instance().MoblvLock) {
        return 0;
    }
    const auto& locks = *TableMgr::Instance().MoblvLock;
    // The key is the two numbers written one after the other: scene 12 and type 3 look up "123". A
    // pair that is not listed gives 0, as do missing tables.
    auto it = locks.find(farsail::Format(SceneId) + farsail::Format(MonsType));
    return it == locks.end() ? 0 : it->second;
}

std::string TextTool::ChangeStoryTextStr(farsail::NullableText str) {
    if (!str || str->empty()) {
        return {};
    }
    if (TableMgr::Exists() && TableMgr::Instance().StoryChinese) {
        const auto& texts = *TableMgr::Instance().StoryChinese;
        // The story text itself is the key. Without an entry or without the table, the text comes
        // back unchanged, so untranslated lines still show.
        auto it = texts.find(*str);
        if (it != texts.end()) {
            return it->second;
        }
    }
    return std::string(*str);
}

namespace farsail::detail {

// Looks for the list on the grid's own object and sets its spacing on every call. Null means there
// is none, so the caller must check before using the result.
LoopScroll* AwardGridList(engine::Transform& awardgrid) {
    LoopScroll* list = awardgrid.Owner().GetComponent<LoopScroll>();
    if (list == nullptr) {
        engine::Log::Error("InitItems: the award grid \"" + awardgrid.Owner().Name() +
                           "\" has no recycling list");
        return nullptr;
    }
    list->space = {24.8f, 5.9f};
    return list;
}

void NameAfterIndex(engine::Transform& item, int32_t index) {
    item.Owner().SetName(Format(index));
}

}  // namespace farsail::detail
