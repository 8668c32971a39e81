// UIToolMain: the sprites of items (icon, quality frame, star frame), the icon-number
// maps and the sprites of filter entries.
#include <optional>

#include "platform/base/TextSplit.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIToolMain.h"
#include "ui/UIToolMain_items.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using farsail::Format;
using farsail::engine::Log;
using namespace uitoolmain;

namespace {

// Builds sprite paths of the form folder/number for item icons, quality frames, star frames and
// filter entries. Each of the three item getters redirects the id, classifies it with KindOf for
// the Sprite column, then chooses a folder and a number. Icons may lead on to another item: IconOf
// and PieceIcon call each other with a shared step count that ends long chains. Both frame getters
// share PieceFrameOf for pieces and Quality for the rest. The number maps belong to TableMgr and
// may not be there yet, in which case ids are used unmapped.
constexpr int32_t kLastEquipVariantIcon = 479998;
// KindOf still calls 419999 a CoreValue; the frame getters compare with this limit to treat that
// last id apart.
constexpr int32_t kLastCoreValueFrame = 419998;
// One past the last Handbook id of KindOf, so 510000 has to be tested by number.
constexpr int32_t kHandbookStarLast = 510000;

// The mapped id of one of the table manager's maps, or the id itself.
int32_t Mapped(const std::optional<TableMgr::IntMap<int32_t>> TableMgr::*map, int32_t id) {
    if (!TableMgr::Exists()) {
        return id;
    }
    const auto& ids = TableMgr::Instance().*map;
    if (!ids) {
        return id;
    }
    auto it = ids->find(id);
    return it != ids->end() ? it->second : id;
}

// Needed beside Mapped, which returns the same number for an unmapped piece and for one mapped to
// itself.
bool HasPieceIcon(int32_t id) {
    if (!TableMgr::Exists()) {
        return false;
    }
    const auto& ids = TableMgr::Instance().ModifyPieceId;
    return ids && ids->contains(id);
}

// Each spineId has a block of ten numbers: spineId 12 gives 1300121 when getSex is not 0 and
// 1300122 when it is. The result follows the current OurRoleIcon, so it can change for the same
// row.
int32_t FashionIcon(const Table::fashion& row) {
    return 1300001 + row.spineId * 10 + (TextTool::getSex(SceneMainData::OurRoleIcon) != 0 ? 0 : 1);
}

std::string Sprite(std::string_view folder, int32_t number) {
    return std::string(folder) + "/" + Format(number);
}

// Declared ahead because PieceIcon and IconOf call each other.
std::string IconOf(int32_t iconId, int step);

// The piece rule of the icon.
std::string PieceIcon(int32_t id, int step) {
    if (!HasPieceIcon(id)) {
        return Sprite("heropiece", id);
    }
    const int32_t a = UIToolMain::ModifyPieceId(id);
    // The mapped number, not the piece id, selects the folder from here on. Values up to 99 name a
    // picture in the piece folder directly.
    if (a <= 99) {
        return Sprite("piece", a);
    }
    // The literals below must match the name column of all_type exactly; a type that matches none
    // of them is drawn with the icon of the mapped item.
    const std::string type = UIToolMain::GetItemType(a);
    if (type == "铭文") {
        return Sprite("Inscriptions", a);
    }
    if (type == "船皮肤道具") {
        return Sprite("shipskinpieceIcon", a);
    }
    if (type == "宠物") {
        return Sprite("petspiece", a);
    }
    if (type == "坐骑") {
        return Sprite("Mountsspiece", a);
    }
    // The count starts at 0, so IconOf runs at most sixteen times for one request. At the limit
    // the mapped number is drawn from the heropiece folder.
    if (step + 1 >= kMaxChain) {
        ChainTooLong("piece icon chain", id);
        return Sprite("heropiece", a);
    }
    return IconOf(a, step + 1);
}

// Redirects again at every step, since a piece or rand_prop target may itself be a time-limited
// id.
std::string IconOf(int32_t iconId, int step) {
    const int32_t id = Redirect(iconId);
    TableCache& t = Tables();
    switch (KindOf(id, Column::Sprite)) {
        case ItemKind::RandProp: {
            // No null test is needed: KindOf returned RandProp because this same look-up found a
            // row.
            auto row = FindRow(t.rand_propTable(), id);
            // Modify names the item whose icon is borrowed; 0 means the id has its own picture in
            // the prop folder.
            if (row->Modify == 0) {
                return Sprite("prop", id);
            }
            if (step + 1 >= kMaxChain) {
                ChainTooLong("rand_prop Modify chain", iconId);
                return Sprite("prop", row->Modify);
            }
            return IconOf(row->Modify, step + 1);
        }
        case ItemKind::TaskItem:
            return Sprite("prop", id);
        case ItemKind::Hero:
            return Sprite("heroicons", StringTool::ModifyHeroId(id, 0));
        case ItemKind::Piece:
            return PieceIcon(id, step);
        case ItemKind::Resource:
        case ItemKind::Title:
        case ItemKind::IconBg:
        case ItemKind::BackProp:
            // These kinds go through the prop number map, while task items and core values use the
            // same folder with the bare id.
            return Sprite("prop", UIToolMain::ModifyPropId(id));
        case ItemKind::Equip:
            return Sprite("equip", UIToolMain::ModifyEquipId(id));
        case ItemKind::Inscription:
            return Sprite("Inscriptions", UIToolMain::ModifyInsId(id));
        case ItemKind::HeroSkin:
            return Sprite("heroskinicon", UIToolMain::ModifyPropId(id));
        case ItemKind::Fashion: {
            auto row = RowOf(t.fashionTable(), id);
            return row ? Sprite("fashion", FashionIcon(*row)) : std::string();
        }
        case ItemKind::CoreValue:
            return Sprite("prop", id);
        case ItemKind::ShipSkin:
            return Sprite("shipskinIcon", UIToolMain::ModifyPropId(id));
        case ItemKind::ShipyardSkin:
            return Sprite("shipyardskinIcon", UIToolMain::ModifyPropId(id));
        case ItemKind::EquipEx: {
            // Id 479999 is still EquipEx for KindOf but leaves the switch here and gets the plain
            // prop icon.
            if (id > kLastEquipVariantIcon) {
                break;
            }
            // A variant shows the icon of its base equipment, so EquipId goes through the
            // equipment map rather than the variant id.
            auto row = RowOf(t.equip_exTable(), id);
            return row ? Sprite("equip", UIToolMain::ModifyEquipId(row->EquipId)) : std::string();
        }
        case ItemKind::Handbook:
            return Sprite("handbookdetailed", id);
        case ItemKind::Pet:
            return Sprite("pets", id);
        case ItemKind::PetSkin:
            return Sprite("petskinicon", id);
        case ItemKind::SkillBook:
            return Sprite("skillbooks", id);
        case ItemKind::Mount:
            return Sprite("Mountsicon", id);
        case ItemKind::NpcBattle:
        case ItemKind::Prop:
            break;
    }
    return Sprite("prop", UIToolMain::ModifyPropId(id));
}

// The column is passed as a callable because the row classes spell or name it differently. An
// empty optional stands for a missing row, which keeps it apart from a stored quality of 0.
template <class R, class F>
std::optional<int32_t> QualityIn(const farsail::tables::TablePtr<R>& table, int32_t id, F column) {
    auto row = RowOf(table, id);
    return row ? std::optional<int32_t>(column(*row)) : std::nullopt;
}

// The quality column of the row of `id` in its table (the last row: `prop`, whose
// missing row logs the bare id).
std::optional<int32_t> Quality(ItemKind kind, int32_t id) {
    TableCache& t = Tables();
    auto Q = [](const auto& r) { return r.Quality; };
    auto q = [](const auto& r) { return r.quality; };
    switch (kind) {
        case ItemKind::RandProp:
            return QualityIn(t.rand_propTable(), id, Q);
        case ItemKind::TaskItem:
            return 3;
        case ItemKind::Hero:
            return QualityIn(t.heroTable(), id, [](const auto& r) { return r.hero_quality; });
        case ItemKind::Resource:
            return QualityIn(t.resourceTable(), id, Q);
        case ItemKind::Equip:
            return QualityIn(t.equipTable(), id, q);
        case ItemKind::Inscription:
            return QualityIn(t.inscriptionsTable(), id, [](const auto& r) { return r.prop_quality; });
        case ItemKind::HeroSkin:
            return QualityIn(t.hero_skinTable(), id, Q);
        case ItemKind::Fashion:
            return QualityIn(t.fashionTable(), id, Q);
        case ItemKind::Title:
            return QualityIn(t.titleTable(), id, Q);
        case ItemKind::CoreValue:
            return 1;
        case ItemKind::ShipSkin:
            return QualityIn(t.ship_skinTable(), id, Q);
        case ItemKind::ShipyardSkin:
            return QualityIn(t.shipyard_skinTable(), id, Q);
        case ItemKind::IconBg:
            return QualityIn(t.icon_bgTable(), id, Q);
        case ItemKind::BackProp:
            return QualityIn(t.back_propTable(), id, Q);
        case ItemKind::EquipEx:
            return QualityIn(t.equip_exTable(), id, q);
        case ItemKind::Handbook:
            return 0;
        case ItemKind::Pet:
            return QualityIn(t.petsTable(), id, Q);
        case ItemKind::PetSkin:
            return QualityIn(t.pet_skinTable(), id, Q);
        case ItemKind::SkillBook:
            return QualityIn(t.skillbooksTable(), id, Q);
        case ItemKind::Mount:
            return QualityIn(t.MountsTable(), id, Q);
        case ItemKind::Piece:
        case ItemKind::NpcBattle:
        case ItemKind::Prop:
            break;
    }
    auto row = FindRow(t.propTable(), id);
    if (!row) {
        Log::Error(Format(id));
        return std::nullopt;
    }
    return row->Quality;
}

// The piece rule of both frames: the quality, and for hero pieces the frame folder.
struct PieceFrame {
    std::string folder;
    int32_t quality = 0;  // adjusted for hero pieces with several targets
};

std::optional<PieceFrame> PieceFrameOf(int32_t id) {
    auto row = RowOf(Tables().pieceTable(), id);
    if (!row) {
        return std::nullopt;
    }
    const int32_t q = row->Quality;
    if (row->piece_type == 1) {
        // TargetId lists item ids separated by a bar, so "101|102" counts as two targets.
        const size_t targets = farsail::text::Split(row->TargetId, '|').size();
        if (targets <= 1) {
            return PieceFrame{"heroquaboxsmallpiecebg", q};
        }
        // Quality 3 becomes 2 and quality 4 becomes 5 for pieces with several targets, so the
        // number 4 comes out only if the row holds 5 or less than 4 never reaches it.
        return PieceFrame{"propqualitypiecebg", q >= 4 ? q + 1 : q - 1};
    }
    if (row->piece_type == 4) {
        return PieceFrame{"petsqualitypiecebg", q};
    }
    return PieceFrame{"propqualitypiecebg", q};
}

// Kinds without a folder of their own share the prop frames.
const char* QualityFolder(ItemKind kind) {
    switch (kind) {
        case ItemKind::Hero:
            return "heroquaboxsmallbg";
        case ItemKind::Pet:
        case ItemKind::Mount:
            return "petsqualitybg";
        default:
            return "propqualitybg";
    }
}

}  // namespace

std::string UIToolMain::GetIconPath(int32_t iconId) {
    return IconOf(iconId, 0);
}

// An empty string means that the row with the quality is missing; the error has been logged by
// then.
std::string UIToolMain::GetIconQuaBg(int32_t iconId) {
    const int32_t id = Redirect(iconId);
    ItemKind kind = KindOf(id, Column::Sprite);
    if (kind == ItemKind::Piece) {
        auto frame = PieceFrameOf(id);
        return frame ? Sprite(frame->folder, frame->quality) : std::string();
    }
    // Turning the kind into Prop makes Quality read the prop row of 419999 instead of returning
    // the fixed 1. The folder stays the same.
    if (kind == ItemKind::CoreValue && id > kLastCoreValueFrame) {
        kind = ItemKind::Prop;
    }
    auto q = Quality(kind, id);
    return q ? Sprite(QualityFolder(kind), *q) : std::string();
}

std::string UIToolMain::GetIconStarQuaBg(int32_t iconId) {
    const int32_t id = Redirect(iconId);
    const ItemKind kind = KindOf(id, Column::Sprite);
    if (kind == ItemKind::Piece) {
        auto frame = PieceFrameOf(id);
        return frame ? Sprite("propstarbg", frame->quality) : std::string();
    }
    // Tested by number because 410000 is not in the CoreValue span. The whole block gets star
    // frame 1; its two edge ids also log an error but still return the frame. Ids held by
    // rand_prop are left to their own row.
    if (id >= 410000 && id <= 419999 && kind != ItemKind::RandProp) {
        if (id == 410000 || id > kLastCoreValueFrame) {
            Log::Error("出现核心数值物品(非道具),联系程序!");
        }
        return Sprite("propstarbg", 1);
    }
    // Must come before Quality, which gives handbook cards 0, while their star frame is 1.
    if (kind == ItemKind::Handbook || id == kHandbookStarLast) {
        return Sprite("propstarbg", 1);
    }
    auto q = Quality(kind, id);
    return q ? Sprite("propstarbg", *q) : std::string();
}

int32_t UIToolMain::ModifyPieceId(int32_t pieceId) {
    return Mapped(&TableMgr::ModifyPieceId, pieceId);
}

int32_t UIToolMain::ModifyPropId(int32_t propId) {
    return Mapped(&TableMgr::ModifyPropId, propId);
}

int32_t UIToolMain::ModifyEquipId(int32_t insId) {
    return Mapped(&TableMgr::ModifyEquipId, insId);
}

int32_t UIToolMain::ModifyInsId(int32_t insId) {
    return Mapped(&TableMgr::ModifyInsId, insId);
}

// Gives the bare number that the fashion icon path is built from, or 0 with a logged error when
// the row is missing. The id is not redirected here.
int32_t UIToolMain::ModifyFashionId(int32_t iconId) {
    auto row = RowOf(Tables().fashionTable(), iconId);
    return row ? FashionIcon(*row) : 0;
}

// The name is compared with translated words, so it must be passed in the current language. With
// index 3 the first two words give "race/3". Index 0 and unknown names return the name unchanged.
std::string UIToolMain::GetFilterIconPath(const std::string& name, int32_t index) {
    if (index == 0) {
        return name;
    }
    if (name == StringTool::ChangeTextStr("种族") || name == StringTool::ChangeTextStr("鉴定")) {
        return Sprite("race", index);
    }
    if (name == StringTool::ChangeTextStr("职业")) {
        return Sprite("profession", index);
    }
    return name;
}
