// UIToolMain: display names and descriptions of items.
#include "ui/UIToolMain.h"

#include <utility>

#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "ui/UIToolMain_items.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using farsail::engine::Log;
using namespace uitoolmain;

namespace {

// Turns an hour count into text, with -2 and -1 as markers rather than hours. Every other value, 0
// included, goes to HourTurnToDays. The marker -3 has no case here: GetIconName handles it before
// calling.
std::string DurationText(int32_t time) {
    if (time == -2) {
        return StringTool::ChangeTextStr("限时");
    }
    if (time == -1) {
        return StringTool::ChangeTextStr("永久");
    }
    return TextTool::HourTurnToDays(time);
}

std::string Parenthesised(const std::string& duration) {
    return StringTool::ChangeTextStr1("({0})", duration);
}

// The duration of a time-limited item: permanent below one hour (or without an entry).
std::string OverDueDuration(int32_t id) {
    // A missing entry counts as 0 hours. Unlike in DurationText, negative values are no markers
    // here: a stored -2 would read as permanent, not as limited.
    auto it = SceneMainData::OverDueTime.find(id);
    const int32_t hours = it != SceneMainData::OverDueTime.end() ? it->second : 0;
    return hours < 1 ? StringTool::ChangeTextStr("永久") : TextTool::HourTurnToDays(hours);
}

// The granted item of a time-limited item, or none.
const int32_t* Granted(int32_t id) {
    auto it = SceneMainData::OverDueRealKey.find(id);
    // The pointer refers into the map entry itself, so it is valid only while that entry stays in
    // place; use it at once or copy the id.
    return it != SceneMainData::OverDueRealKey.end() ? &it->second : nullptr;
}

// One piece of a fashion's show_name split at '_': the second for role icons 1 to 3, else the
// first; pieces after the second are never shown.
std::string FashionName(const Table::fashion& row) {
    const std::string showName = row.show_name();
    const size_t cut = showName.find('_');
    if (cut == std::string::npos) {
        return showName;
    }
    if (TextTool::getSex(SceneMainData::OurRoleIcon) == 0) {
        return showName.substr(0, cut);
    }
    const size_t end = showName.find('_', cut + 1);
    // For "a_b_c" cut is 1 and end is 3, so substr(2, 1) gives "b". For "a_b" there is no second
    // '_' and the rest of the text is taken. A text ending in its only '_' gives "", since substr
    // may start exactly at the end.
    return showName.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
}

// The explore_type row whose score item is `id`, or none.
const int32_t* ScoreRow(int32_t id) {
    // Instance() is reached only once the manager exists. Before that the answer is "no score
    // row", and TableDescription falls back to the role_core_value row.
    if (!TableMgr::Exists()) {
        return nullptr;
    }
    const auto& ids = TableMgr::Instance().ScoreIds;
    auto it = ids.find(id);
    return it != ids.end() ? &it->second : nullptr;
}

template <class R, class F>
std::string Read(const farsail::tables::TablePtr<R>& table, int32_t id, F column) {
    // The column reader runs only on a row that was found, so readers such as FashionName may use
    // the row without checking. A missing row gives the empty text.
    auto row = RowOf(table, id);
    return row ? column(*row) : std::string();
}

// The name column of the category table, without the redirect.
std::string TableName(int32_t id) {
    TableCache& t = Tables();
    auto name = [](const auto& r) { return r.name(); };
    // The column is passed along because one id near a range edge can belong to different kinds
    // for its name and its description. Keep Column::Name here and Column::Desc in
    // TableDescription.
    switch (KindOf(id, Column::Name)) {
        case ItemKind::RandProp:
            return Read(t.rand_propTable(), id, name);
        case ItemKind::TaskItem: {
            // Looked up apart from the other kinds so that a missing row logs this message with
            // the id.
            auto row = FindRow(t.taskitemTable(), id);
            if (!row) {
                Log::Error("找不到任务道具:" + farsail::Format(id));
                return {};
            }
            return row->name();
        }
        case ItemKind::Hero:
            return Read(t.heroTable(), id, name);
        case ItemKind::NpcBattle:
            return Read(t.npc_battleTable(), id, name);
        case ItemKind::Piece:
            return Read(t.pieceTable(), id, name);
        case ItemKind::Resource:
            return Read(t.resourceTable(), id, name);
        case ItemKind::Equip:
            return Read(t.equipTable(), id, name);
        case ItemKind::Inscription:
            return Read(t.inscriptionsTable(), id, name);
        case ItemKind::HeroSkin:
            return Read(t.hero_skinTable(), id, name);
        case ItemKind::Fashion:
            return Read(t.fashionTable(), id, FashionName);
        case ItemKind::Title:
            return Read(t.titleTable(), id, name);
        case ItemKind::CoreValue:
            return Read(t.role_core_valueTable(), id, name);
        case ItemKind::ShipSkin:
            return Read(t.ship_skinTable(), id, name);
        case ItemKind::ShipyardSkin:
            // These rows hold name as a data member, not an accessor, so the shared name lambda
            // would not compile for them.
            return Read(t.shipyard_skinTable(), id, [](const auto& r) { return r.name; });
        case ItemKind::IconBg:
            return Read(t.icon_bgTable(), id, name);
        case ItemKind::BackProp:
            return Read(t.back_propTable(), id, name);
        case ItemKind::EquipEx:
            return Read(t.equip_exTable(), id, [](const auto& r) { return r.name; });
        case ItemKind::Pet:
            return Read(t.petsTable(), id, name);
        case ItemKind::PetSkin:
            return Read(t.pet_skinTable(), id, name);
        case ItemKind::SkillBook:
            return Read(t.skillbooksTable(), id, [](const auto& r) { return r.config_name(); });
        case ItemKind::Mount:
            return Read(t.MountsTable(), id, [](const auto& r) { return r.config_name(); });
        case ItemKind::Handbook:
        case ItemKind::Prop:
            break;
    }
    // Reached by the kinds that break out of the switch, and by any kind added without a case of
    // its own.
    return Read(t.propTable(), id, name);
}

// The description column of the category table, without the redirect.
std::string TableDescription(int32_t id) {
    TableCache& t = Tables();
    // Two readers are needed because the row types spell the accessor differently. Being generic,
    // each is compiled per row type, so choosing the wrong one for a table is a compile error.
    auto desc = [](const auto& r) { return r.desc(); };
    auto Desc = [](const auto& r) { return r.Desc(); };
    switch (KindOf(id, Column::Desc)) {
        case ItemKind::RandProp:
            return Read(t.rand_propTable(), id, Desc);
        case ItemKind::TaskItem:
            return Read(t.taskitemTable(), id, Desc);
        case ItemKind::Hero:
            return Read(t.heroTable(), id, Desc);
        case ItemKind::Piece:
            return Read(t.pieceTable(), id, desc);
        case ItemKind::Resource:
            return Read(t.resourceTable(), id, Desc);
        case ItemKind::Equip:
            return Read(t.equipTable(), id, desc);
        case ItemKind::Inscription:
            return Read(t.inscriptionsTable(), id, desc);
        case ItemKind::HeroSkin:
            return Read(t.hero_skinTable(), id, desc);
        case ItemKind::Fashion:
            return Read(t.fashionTable(), id, desc);
        case ItemKind::Title:
            return Read(t.titleTable(), id, desc);
        case ItemKind::CoreValue: {
            // An id that is a score item takes its text from explore_type, under the mapped row id
            // rather than its own. Any other core value shows its name as its description.
            if (const int32_t* score = ScoreRow(id)) {
                return Read(t.explore_typeTable(), *score, [](const auto& r) { return r.scoredesc(); });
            }
            return Read(t.role_core_valueTable(), id, [](const auto& r) { return r.name(); });
        }
        case ItemKind::ShipSkin:
            return Read(t.ship_skinTable(), id, desc);
        case ItemKind::ShipyardSkin:
            return Read(t.shipyard_skinTable(), id, [](const auto& r) { return r.desc; });
        case ItemKind::IconBg:
            return Read(t.icon_bgTable(), id, desc);
        case ItemKind::BackProp:
            return Read(t.back_propTable(), id, Desc);
        case ItemKind::EquipEx:
            return Read(t.equip_exTable(), id, [](const auto& r) { return r.desc; });
        case ItemKind::Pet:
            return Read(t.petsTable(), id, desc);
        case ItemKind::PetSkin:
            return Read(t.pet_skinTable(), id, desc);
        case ItemKind::SkillBook:
            return Read(t.skillbooksTable(), id, [](const auto& r) { return r.config_desc(); });
        case ItemKind::Mount:
            return Read(t.MountsTable(), id, desc);
        // NpcBattle has a name table but no description case, so its description is read from the
        // prop table under the same id.
        case ItemKind::NpcBattle:
        case ItemKind::Handbook:
        case ItemKind::Prop:
            break;
    }
    return Read(t.propTable(), id, Desc);
}

// The plain name: a time-limited item names its granted item and the duration.
std::string PlainName(int32_t id, int step = 0) {
    if (const int32_t* granted = Granted(id)) {
        // The step count ends a redirect cycle. At the limit the id reached is named from its
        // table, without adding its duration.
        if (step >= kMaxChain) {
            ChainTooLong("time-limited redirect", id);
            return TableName(id);
        }
        // Durations pile up from the inside out: if A grants B for 48 hours and B grants nothing
        // further, A reads as B's name plus the 48-hour text in parentheses. If B itself grants C,
        // the result is C's name, then B's duration, then A's.
        return PlainName(*granted, step + 1) + Parenthesised(OverDueDuration(id));
    }
    return TableName(id);
}

std::string PlainDescription(int32_t id, int step = 0) {
    const int32_t* granted = Granted(id);
    if (granted == nullptr) {
        return TableDescription(id);
    }
    if (step >= kMaxChain) {
        ChainTooLong("time-limited redirect", id);
        return TableDescription(id);
    }
    // Copied out of the map so that the calls below do not depend on the entry staying in place.
    const int32_t r = *granted;
    const std::string d = OverDueDuration(id);
    // Only the presence of an end time matters, not its value. Both sentences take {0} as the
    // duration and {1} as the name, so the same call fills either.
    const char* sentence = SceneMainData::OverDueEndTime.contains(id)
                               ? "在剩余时间内使用该道具后,可获得{0}的【{1}】使用权,否则过期后会进行回收。"
                               : "背包内使用道具后,可获得{0}的【{1}】使用权。";
    // The granted item's description comes first, then one sentence per redirect, innermost first.
    // PlainName starts its own step count at 0, so its limit is separate from this one.
    return PlainDescription(r, step + 1) + StringTool::ChangeTextStr2(sentence, d, PlainName(r));
}

}  // namespace

std::string UIToolMain::GetIconName(int32_t iconId, int32_t time) {
    if (time == -3) {
        return PlainName(iconId);
    }
    // PlainName may already end in a duration when the id is itself time-limited; the text for
    // time then follows as a second pair of parentheses.
    return PlainName(iconId) + Parenthesised(DurationText(time));
}

std::string UIToolMain::GetIconMsc(int32_t iconId, int32_t realTime, int32_t endTime) {
    if (endTime == -3) {
        return PlainDescription(iconId);
    }
    const std::string d = DurationText(realTime);
    const std::string name = PlainName(iconId);
    const std::string desc = PlainDescription(iconId);
    // From here endTime selects the sentence: 1 or more is a deadline in hours for using the item,
    // another non-zero value means use without a deadline, and 0 means a ranking reward. Two
    // different times are shown: with endTime 5 and realTime -1, {0} is the text for 5 hours and
    // {1} is "永久".
    if (endTime >= 1) {
        return desc + StringTool::ChangeTextStr3(
                          "在{0}内在背包使用该道具后,可获得{1}的【{2}】使用权,否则过期后会进行回收。",
                          TextTool::HourTurnToDays(endTime), d, name);
    }
    // Only negative values other than -3 get here, for example -1.
    if (endTime != 0) {
        return desc + StringTool::ChangeTextStr2("背包内使用该道具后,可获得{0}的【{1}】使用权。", d, name);
    }
    // A ranking reward marked -2 lasts until the next settlement, so its sentence says so; other
    // values of realTime use the shorter sentence below.
    if (realTime == -2) {
        return desc + StringTool::ChangeTextStr2(
                          "榜单结算后,可获得{0}的【{1}】使用权,直到下次榜单结算后失效。", d, name);
    }
    return desc + StringTool::ChangeTextStr2("榜单结算后,可获得{0}的【{1}】使用权。", d, name);
}
