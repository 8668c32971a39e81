// UIToolMain: classification by id range, category names, span tables, sources and
// the hero and expiry readers.
#include <memory>

#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIToolMain.h"
#include "ui/UIToolMain_items.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using namespace uitoolmain;

namespace uitoolmain {

namespace {

// Sorts item ids into kinds by number range and answers questions about them from the row tables.
// KindOf does the sorting for CategoryOf and the one-argument GetPropFrom, which then switch on
// the kind to pick a table or a fixed text. CategoryOf first passes the id through Redirect, while
// the source and span look-ups take the id as given. PropTypeName and GetItemType do without
// KindOf and scan range rows held in tables. No state is kept here: answers come from TableCache,
// AllValueData and the redirect map at the time of the call.
struct Span {
    int32_t first, last;
    ItemKind kind;
};

// The ranges after the task items and heroes, in the order they are tested.
constexpr Span kSpans[] = {
    {310001, 319999, ItemKind::Piece},     {320001, 329999, ItemKind::Resource},
    {330001, 339999, ItemKind::Equip},     {340001, 349999, ItemKind::Inscription},
    {350001, 359999, ItemKind::HeroSkin},  {380001, 389999, ItemKind::Fashion},
    {390001, 399999, ItemKind::Title},     {410001, 419999, ItemKind::CoreValue},
    {430001, 439999, ItemKind::ShipSkin},  {440001, 449999, ItemKind::ShipyardSkin},
    {450001, 459999, ItemKind::IconBg},    {460001, 469999, ItemKind::BackProp},
    {470001, 479999, ItemKind::EquipEx},   {500000, 509999, ItemKind::Handbook},
    {540000, 549999, ItemKind::Pet},       {550000, 559999, ItemKind::PetSkin},
    {560000, 569999, ItemKind::SkillBook}, {570000, 579999, ItemKind::Mount},
};

}  // namespace

// The order of the tests decides the kind: a row in rand_prop wins over every number range. An id
// that no range holds, such as 320000 or 365000, ends as Prop. Zero and negative ids count as task
// items unless rand_prop holds them.
ItemKind KindOf(int32_t id, Column column) {
    if (FindRow(Tables().rand_propTable(), id)) {
        return ItemKind::RandProp;
    }
    if (id <= 99999) {
        return ItemKind::TaskItem;
    }
    // Id 100000 is an edge where the columns differ: Desc, Category and Source make it a Hero,
    // while for Name and Sprite it matches no range and ends as Prop.
    const int32_t firstHero = column == Column::Name || column == Column::Sprite ? 100001 : 100000;
    if (id >= firstHero && id <= 109999) {
        return ItemKind::Hero;
    }
    // Id 110000 falls between the hero range and this one and ends as Prop. NpcBattle comes out
    // for the Name column alone.
    if (id >= 110001 && id <= 119999) {
        return column == Column::Name ? ItemKind::NpcBattle : ItemKind::Prop;
    }
    // The ranges do not overlap, so their order has no effect today; if a new entry overlapped,
    // the earlier one would win. Both ends count: 319999 is a Piece and 320001 a Resource.
    for (const Span& span : kSpans) {
        if (id >= span.first && id <= span.last) {
            return span.kind;
        }
    }
    // Id 585000 is a Mount for Name and Desc but a Prop for the other columns, because the span
    // table ends mounts at 579999.
    const bool longMounts = column == Column::Name || column == Column::Desc;
    if (longMounts && id >= 580000 && id <= 589999) {
        return ItemKind::Mount;
    }
    return ItemKind::Prop;
}

// An id without an entry comes back unchanged. In a cycle of two ids, sixteen steps end on the
// starting id, which is returned after the error line.
int32_t Redirect(int32_t id) {
    const auto& keys = SceneMainData::OverDueRealKey;
    int32_t at = id;
    for (int step = 0; step < kMaxChain; ++step) {
        auto it = keys.find(at);
        if (it == keys.end()) {
            return at;
        }
        at = it->second;
    }
    // Sixteen steps may land exactly on the end of a chain, so the error depends on whether the id
    // reached still has an entry.
    if (keys.contains(at)) {
        ChainTooLong("time-limited redirect", id);
    }
    return at;
}

// Logs and returns; each caller decides which value it goes on with.
void ChainTooLong(std::string_view what, int32_t id) {
    Log::Error(std::string(what) + " of item " + farsail::Format(id) + " is longer than " +
               farsail::Format(kMaxChain) + " steps (a cycle in the data); stopped");
}

}  // namespace uitoolmain

namespace {

// Category name; `translated` picks the translated words and name columns.
std::string CategoryOf(int32_t iconId, bool translated) {
    const int32_t id = Redirect(iconId);
    auto word = [translated](std::string_view text) {
        return translated ? StringTool::ChangeTextStr(text) : std::string(text);
    };
    // Generic because the type rows are of different classes, and tolerant of null so that a RowOf
    // result can be passed straight in.
    auto typeName = [translated](const auto& row) -> std::string {
        if (!row) {
            return {};
        }
        return translated ? row->name() : row->_name;
    };
    switch (KindOf(id, Column::Category)) {
        case ItemKind::RandProp:
            return word("随机道具");
        case ItemKind::TaskItem:
            return word("任务道具");
        case ItemKind::Hero:
            return word("英雄");
        case ItemKind::Piece: {
            auto row = RowOf(Tables().pieceTable(), id);
            return row ? typeName(RowOf(Tables().piece_typeTable(), row->piece_type)) : std::string();
        }
        case ItemKind::Resource:
            // The resource range is split by number: 329003 to 329099 are event items, while
            // 329002 and 329100 are plain resources.
            return word(id >= 329003 && id <= 329099 ? "活动道具" : "资源");
        case ItemKind::Equip: {
            auto row = RowOf(Tables().equipTable(), id);
            return row ? typeName(RowOf(Tables().equip_typeTable(), row->equip_type)) : std::string();
        }
        case ItemKind::Inscription:
            return word("铭文");
        case ItemKind::HeroSkin:
            return word("英雄皮肤");
        case ItemKind::Fashion:
            return word("主角皮肤");
        case ItemKind::Title:
            return word("称号");
        case ItemKind::CoreValue:
            return word("积分");
        case ItemKind::ShipSkin:
            return word("船皮肤");
        case ItemKind::ShipyardSkin:
            return word("船舱皮肤");
        case ItemKind::IconBg:
            return word("头像框");
        case ItemKind::BackProp:
            return word("返还道具");
        case ItemKind::EquipEx: {
            // A variant takes the type of its base equipment, found through EquipId. When the
            // variant row is missing, the later look-ups are skipped, so one error is logged
            // instead of several.
            auto variant = RowOf(Tables().equip_exTable(), id);
            auto base = variant ? RowOf(Tables().equipTable(), variant->EquipId) : nullptr;
            return base ? typeName(RowOf(Tables().equip_typeTable(), base->equip_type)) : std::string();
        }
        case ItemKind::Handbook:
            return word("图鉴卡片");
        case ItemKind::Pet:
            return word("宠物");
        case ItemKind::PetSkin:
            return word("宠物皮肤");
        case ItemKind::SkillBook:
            return word("技能书");
        case ItemKind::Mount:
            return word("坐骑");
        case ItemKind::NpcBattle:
        case ItemKind::Prop:
            break;
    }
    auto row = RowOf(Tables().propTable(), id);
    return row ? typeName(RowOf(Tables().prop_typeTable(), row->prop_type)) : std::string();
}

// The first span row holding id (minId <= id < maxIdId), in table order.
template <class R>
std::shared_ptr<R> SpanRow(const farsail::tables::TablePtr<R>& table, int32_t id) {
    if (!table) {
        return nullptr;
    }
    for (const auto& [key, row] : *table) {
        if (row->minId <= id && id < row->maxIdId) {
            return row;
        }
    }
    return nullptr;
}

// Lower than the 99999 limit in KindOf: id 50000 is a task item for CategoryOf, but PropTypeName
// and GetItemType look it up in their span tables.
constexpr int32_t kTaskSpanLast = 9999;

// The prop_type span name of id, translated or stored.
std::string PropTypeName(int32_t id, bool translated) {
    if (id <= kTaskSpanLast) {
        return translated ? StringTool::ChangeTextStr("任务道具") : std::string("任务道具");
    }
    auto row = SpanRow(Tables().prop_typeTable(), id);
    if (!row) {
        return {};
    }
    return translated ? row->name() : row->_name;
}

// The source text of the row of `id` in table R.
template <class R>
std::string SourceOf(const farsail::tables::TablePtr<R>& table, int32_t id) {
    auto row = RowOf(table, id);
    return row ? row->prop_from_type : std::string();
}

// The source is a text, not a number: 999 gives "6" and 1000 gives an empty string.
std::string FallbackSource(int32_t id) {
    return id <= 999 ? "6" : "";
}

// Takes the column as a member pointer so that the hero getters share one look-up. A missing hero
// is logged and gives 0, which a caller cannot tell from a stored 0.
template <class R>
int32_t HeroColumn(int32_t heroId, int32_t R::*column) {
    auto row = RowOf(Tables().heroTable(), heroId);
    return row ? (*row).*column : 0;
}

}  // namespace

std::string UIToolMain::GetIconTypeName(int32_t iconId) {
    return CategoryOf(iconId, true);
}

std::string UIToolMain::GetCheckIconTypeName(int32_t iconId) {
    return CategoryOf(iconId, false);
}

// Returns the stored wording, not a translation, because GetItemTypeItemName and the piece icon
// rule compare it with fixed Chinese literals.
std::string UIToolMain::GetItemType(int32_t id) {
    if (id <= kTaskSpanLast) {
        return "任务道具";
    }
    auto row = SpanRow(Tables().all_typeTable(), id);
    return row ? row->name : std::string();
}

std::string UIToolMain::GetPropType(int32_t id) {
    return PropTypeName(id, true);
}

std::string UIToolMain::CheckGetPropType(int32_t id) {
    return PropTypeName(id, false);
}

std::string UIToolMain::GetItemTypeItemName(int32_t id) {
    const std::string type = GetItemType(id);
    if (type == "装备") {
        return "equip";
    }
    if (type == "铭文") {
        return "ins";
    }
    return "item";
}

// The id is not redirected here. Kinds with a table of their own read its source column, and a
// missing row is logged and gives an empty string.
std::string UIToolMain::GetPropFrom(int32_t id) {
    TableCache& t = Tables();
    switch (KindOf(id, Column::Source)) {
        case ItemKind::RandProp:
            return SourceOf(t.rand_propTable(), id);
        case ItemKind::Piece:
            return SourceOf(t.pieceTable(), id);
        case ItemKind::Resource:
            return SourceOf(t.resourceTable(), id);
        case ItemKind::Equip:
            return SourceOf(t.equipTable(), id);
        case ItemKind::Inscription:
            return SourceOf(t.inscriptionsTable(), id);
        case ItemKind::HeroSkin:
            return SourceOf(t.hero_skinTable(), id);
        case ItemKind::Fashion:
            return SourceOf(t.fashionTable(), id);
        case ItemKind::Title:
            return SourceOf(t.titleTable(), id);
        case ItemKind::ShipSkin:
            return SourceOf(t.ship_skinTable(), id);
        case ItemKind::ShipyardSkin:
            return SourceOf(t.shipyard_skinTable(), id);
        case ItemKind::IconBg:
            return SourceOf(t.icon_bgTable(), id);
        case ItemKind::BackProp:
            return SourceOf(t.back_propTable(), id);
        case ItemKind::EquipEx:
            return SourceOf(t.equip_exTable(), id);
        case ItemKind::Handbook:
            return SourceOf(t.propTable(), id);
        case ItemKind::Pet:
            return SourceOf(t.petsTable(), id);
        case ItemKind::PetSkin:
            return SourceOf(t.pet_skinTable(), id);
        // Skill book rows keep their source in propfrom, so SourceOf, which reads prop_from_type,
        // does not fit them.
        case ItemKind::SkillBook: {
            auto row = RowOf(t.skillbooksTable(), id);
            return row ? row->propfrom : std::string();
        }
        case ItemKind::Mount:
            return SourceOf(t.MountsTable(), id);
        case ItemKind::Prop:
            // KindOf has no span for 300001 to 309999, so these ids arrive as Prop and are told
            // apart by number.
            if (id >= 300001 && id <= 309999) {
                return SourceOf(t.propTable(), id);
            }
            return FallbackSource(id);
        case ItemKind::TaskItem:
        case ItemKind::Hero:
        case ItemKind::NpcBattle:
        case ItemKind::CoreValue:
            break;
    }
    // Task items up to 999 get "6" here; heroes and core values have larger ids and get an empty
    // string.
    return FallbackSource(id);
}

namespace {

// Whether an award text holds item `id`; a text that does not read is logged and holds none.
bool AwardsHold(const std::string& awards, std::string_view table, int32_t rowId, int32_t id) {
    auto parsed = TranTool::ToAward(awards, {}, '|', true);
    if (!parsed) {
        Log::Error(std::string(table) + " " + farsail::Format(rowId) + ": " + parsed.error());
        return false;
    }
    for (const auto& award : *parsed) {
        // Entries in the parsed list can be null, so each is tested before its id is read.
        if (award && award->id == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Types 3 and 4 scan a whole table and join the names of all rows whose awards hold the item. If
// none does, they fall through to the prop_from_type row like the other types.
std::string UIToolMain::GetPropFrom(int32_t Id, int32_t propFromType) {
    std::string collected;
    if (propFromType == 3) {
        if (auto table = Tables().achieveTable()) {
            for (const auto& [key, row] : *table) {
                if (AwardsHold(row->awards, "achieve", key, Id)) {
                    collected += row->name() + ",";
                }
            }
        }
    } else if (propFromType == 4) {
        if (auto table = Tables().honor_lvTable()) {
            for (const auto& [key, row] : *table) {
                if (AwardsHold(row->awards, "honor_lv", key, Id)) {
                    collected += row->name() + StringTool::ChangeTextStr("解锁,");
                }
            }
        }
    }
    // Every collected name was added with a comma after it, so names A and B stand as "A,B,"
    // before the cut.
    if (!collected.empty()) {
        return StringTool::CutLast(collected, 1);
    }
    auto row = RowOf(Tables().prop_from_typeTable(), propFromType);
    if (!row) {
        return {};
    }
    // Types 7 to 29 show the Mark column; 6 and 30 already use the title.
    return propFromType >= 7 && propFromType <= 29 ? row->Mark : row->Title();
}

// A text that does not parse is treated as hero id 0 and still goes through the StringTool rule.
int32_t UIToolMain::ModifyHeroId(std::string_view heroId, int32_t fashion) {
    auto id = farsail::ParseInt32(heroId);
    return StringTool::ModifyHeroId(id ? *id : 0, fashion);
}

// Skill 1203 at level 5 becomes 1203005. The product is taken in 64 bits to avoid signed overflow;
// the result fits 32 bits for skill ids below 2147483 with levels under 1000.
int32_t UIToolMain::ModifySkillId(int32_t skillId, int32_t lv) {
    return static_cast<int32_t>(static_cast<int64_t>(skillId) * 1000 + lv);
}

int32_t UIToolMain::GetHeroRace(int32_t heroId) {
    return HeroColumn(heroId, &Table::hero::race);
}

int32_t UIToolMain::GetHeroProfession(int32_t heroId) {
    return HeroColumn(heroId, &Table::hero::profession);
}

int32_t UIToolMain::GetHeroBaseQuality(int32_t heroId) {
    return HeroColumn(heroId, &Table::hero::hero_quality);
}

int32_t UIToolMain::GetHeroBaseStar(int32_t heroId) {
    return HeroColumn(heroId, &Table::hero::star);
}

// Uses the look-up without a report, since a missing frame is an expected case with its own
// default name.
std::string UIToolMain::GetRoleIconBgName(int32_t iconBgId) {
    auto row = FindRow(Tables().icon_bgTable(), iconBgId);
    return row ? row->name() : StringTool::ChangeTextStr("默认头像框");
}

std::string UIToolMain::GetVotexSceneId(int32_t) {
    return "5100";
}

// Before the root data exists the answer is false. Entries are keyed by the decimal text of the
// id, and an EndTime of -1 means no expiry.
bool UIToolMain::HaveOverDue(int32_t id) {
    const auto& root = AllValueData::Instance().rootData;
    if (!root) {
        return false;
    }
    auto entry = root->Our()->Item()->HaveOverDueLst()->Find(farsail::Format(id));
    return entry && (entry->EndTime() == -1 || !TimeTool::isEnd(entry->EndTime()));
}

// The namespace prefix is needed: without it the call would find this member itself and recurse.
bool UIToolMain::HaveRankOverDue(const std::string& UserId, int32_t propId) {
    return farsail::HaveRankOverDue(UserId, propId);
}
