// UIToolMain: item cells (award, hero, pet, equipment, inscription), star rows, new
// equipment and inscription cells from their templates, and the award list of server
// award records.
//
// Sections: [star rows and click zoom] [award cell] [hero and pet cells]
// [equipment and inscription cells] [new cells] [award list]
#include <algorithm>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/AwardData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIClickEffect.h"
#include "ui/UIToolMain.h"
#include "ui/UIToolMain_items.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::Format;
using farsail::engine::Log;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;
using namespace uitoolmain;

namespace {

// Fills ready-made cell objects by setting the images, texts and visibility of children found by
// path. The item id drives the fill: fixed id ranges and type names choose the kind, and the table
// rows of that kind supply stars and marks, while levels come from arguments or the player's own
// records. The Add methods go through NewCell, which instantiates a template, scales it and hands
// it to the matching Show method. A missing row skips or blanks what depends on it. SwitchAward
// stands apart and turns server records into the AwardData entries a cell is filled from.
constexpr int32_t kKeyReset = -1;

bool InRange(int32_t id, int32_t low, int32_t high) {
    return id >= low && id <= high;
}
bool IsEquip(int32_t id) {
    // Equipment covers two separate ranges, the base ids and the variants, with the inscription
    // range of IsIns between them. Both ends count: 330001 and 479999 are equipment, 330000 is
    // not.
    return InRange(id, 330001, 339999) || InRange(id, 470001, 479999);
}
bool IsEquipVariant(int32_t id) {
    return InRange(id, 470001, 479999);
}
bool IsIns(int32_t id) {
    return InRange(id, 340001, 349999);
}
bool IsHero(int32_t id) {
    return InRange(id, 100001, 109999);
}
bool IsHandbook(int32_t id) {
    return InRange(id, 500000, 509999);
}
bool IsPet(int32_t id) {
    return InRange(id, 540000, 549999);
}
bool HasPieceIcon(int32_t id) {
    // Without a table manager or an id set the answer is no, and IsPiece then rests on the type
    // name alone.
    if (!TableMgr::Exists()) {
        return false;
    }
    const auto& ids = TableMgr::Instance().ModifyPieceId;
    return ids && ids->contains(id);
}
bool IsPiece(int32_t id) {
    // Ids listed in ModifyPieceId are left out, so ShowAward gives them no race or profession
    // marks and does not look up a target hero.
    return UIToolMain::GetItemType(id) == "碎片" && !HasPieceIcon(id);
}

Transform* ChildAt(Transform* item, std::string_view path) {
    // A null item gives null just like an unknown path, so callers need one check for both.
    return item != nullptr ? item->Find(std::string(path)) : nullptr;
}

// The sprite with the image widget's keyIndex reset.
void KeyedImage(Transform* item, const std::string& sprite, std::string_view path) {
    TranTool::SetImage(item, sprite, kKeyReset, path);
}

// Every existing child of the element at `path` gets `sprite`.
void ChildrenImage(Transform* item, std::string_view path, const std::string& sprite) {
    Transform* grid = ChildAt(item, path);
    if (grid == nullptr) {
        return;
    }
    // Reaches just the children present now. Callers therefore set the sprite before they raise
    // the count, and children cloned from the first one bring it along.
    for (int i = 0; i < grid->ChildCount(); ++i) {
        TranTool::SetImage(grid->Child(i), sprite);
    }
}

// Exactly `num` visible children of the grid at `path` (the first cloned when short).
void GridCount(Transform* item, std::string_view path, int32_t num) {
    if (Transform* grid = ChildAt(item, path)) {
        TranTool::AddChilds(grid, num);
    }
}

// The element keeps its on-screen size under the cell's scale.
void KeepScreenSize(Transform* item, std::string_view path) {
    Transform* child = ChildAt(item, path);
    if (child == nullptr) {
        return;
    }
    const Vec3 scale = item->LocalScale();
    // Cancels the cell's own scale but not that of its ancestors: a cell at 0.5 gives the child 2,
    // so the product is 1. An axis with scale 0 gets 1 to avoid a division by zero.
    child->SetLocalScale(Vec3{scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1, 1});
}

void GridSpacing(Transform* item, std::string_view path, Vec2 spacing) {
    Transform* child = ChildAt(item, path);
    if (child == nullptr) {
        return;
    }
    if (auto* grid = child->Owner().GetComponent<farsail::engine::ui::GridLayoutGroup>()) {
        grid->spacing = spacing;
    }
}

void Anchored(Transform* item, std::string_view path, Vec2 position) {
    Transform* child = ChildAt(item, path);
    if (auto* rect = child != nullptr ? RectTransform::Of(&child->Owner()) : nullptr) {
        rect->SetAnchoredPosition(position);
    }
}

TreeData::Root* Tree() {
    // Null as long as there is no root data, so callers have to check it.
    return AllValueData::Instance().rootData.get();
}

// The equipment id whose `equip` row a cell reads: the base equipment of a variant.
int32_t BaseEquip(int32_t id) {
    auto variant = RowOf(Tables().equip_exTable(), id);
    // An id without an equip_ex row comes back unchanged, so a base id can be passed as well.
    return variant ? variant->EquipId : id;
}

// The hero mark of equipment and inscription cells.
void HeroMark(Transform* item, bool isShowHero, int32_t heroId, int32_t fashion) {
    // isShowHero off hides the mark whatever heroId says. With it on, hero 0 means that nobody
    // wears the item and hides the mark too.
    if (!isShowHero) {
        TranTool::SetActive(item, false, "hashero");
        return;
    }
    TranTool::SetActive(item, heroId != 0, "hashero");
    if (heroId != 0) {
        // The fashion takes part in choosing the icon id, so a hero in a skin can show that skin's
        // picture.
        TranTool::SetImage(item, "heroiconxs/" + Format(StringTool::ModifyHeroId(heroId, fashion)),
                           "hashero/heroicon");
    }
}

std::string OddsText(float odds) {
    return Format(odds) + "%";
}

void ShowOdds(Transform* item, float odds, const std::string& desc100) {
    const char* const kParts[] = {"odds/halfodds", "odds/quartersodds", "odds/oneodds", "odds/muchodds"};
    int shown = 0;
    // Picks an index into kParts: exactly 100 gives 2, from 80 gives 3, above 50 gives 1, and the
    // rest stays at 0. So 80 shows muchodds, 79.5 shows quartersodds and 50 shows halfodds. The
    // test for 100 has to come first, as 100 would also pass the test for 80.
    if (odds == 100) {
        shown = 2;
    } else if (odds >= 80) {
        shown = 3;
    } else if (odds > 50) {
        shown = 1;
    }
    for (int i = 0; i < 4; ++i) {
        TranTool::SetActive(item, i == shown, kParts[i]);
    }
    // The text goes to the one visible part. The description is put in front at exactly 100 only,
    // so 80 reads "80%".
    TranTool::SetText(item, odds == 100 ? desc100 + "100%" : OddsText(odds), kParts[shown]);
}

bool IsSkinKind(int32_t id) {
    const std::string kind = UIToolMain::GetCheckIconTypeName(id);
    return kind == "主角皮肤" || kind == "英雄皮肤";
}

int32_t OverDueTarget(int32_t id) {
    auto found = SceneMainData::OverDueRealKey.find(id);
    // 0 stands for "no redirect", which ShowAward tests before it asks for the kind of the target.
    return found != SceneMainData::OverDueRealKey.end() ? found->second : 0;
}

// The race, profession and rare mark of a hero row.
void HeroMarks(Transform* item, const Table::hero& hero) {
    TranTool::SetImage(item, "race/" + Format(hero.race), "race");
    TranTool::SetImage(item, "profession/" + Format(hero.profession), "profession");
    // Sets the mark both ways, so a cell that showed a rare hero before loses it for an ordinary
    // one.
    TranTool::SetActive(item, hero.Special == 1, "rare");
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Star rows and click zoom
// ---------------------------------------------------------------------------

void UIToolMain::ShowStarLv(Transform* item, int32_t starLv, std::string_view path) {
    Transform* grid = ChildAt(item, path);
    if (grid == nullptr) {
        return;
    }
    // Stars come in tiers of five, each with its own sprite: levels up to 5 use 1, 6 to 10 use 6,
    // and higher ones use 11.
    const int32_t sprite = starLv <= 5 ? 1 : starLv <= 10 ? 6 : 11;
    ChildrenImage(item, path, "herostarpoint/" + Format(sprite));
    // The count is the place within the tier. Level 7 gives two children with sprite 6, and 13
    // gives three with sprite 11. Level 10 has remainder 0 but fills its tier, so it gives five.
    const int32_t rest = starLv % 5;
    TranTool::AddChilds(grid, rest == 0 ? 5 : rest);
}

void UIToolMain::AddClickZoom(Transform* item) {
    if (item == nullptr) {
        return;
    }
    // Both the cell and its parent get the effect, an existing component being reused, so filling
    // the same cell again does not stack components.
    TranTool::GetOrAddComponent<UIClickEffect>(item)->ClickZoom = true;
    if (Transform* parent = item->Parent()) {
        TranTool::GetOrAddComponent<UIClickEffect>(parent)->ClickZoom = true;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Award cell
// ---------------------------------------------------------------------------

void UIToolMain::ShowItem(Transform* item, int32_t id, int64_t num, bool isHaveNum) {
    AwardData data;
    data.id = id;
    data.num = num;
    // Odds 0 hides the odds mark, and "1" asks ShowAward for its default text.
    ShowAward(item, data, isHaveNum, 0, "1");
}

void UIToolMain::ShowAward(Transform* item, const AwardData& data, bool isHaveNum, float odds,
                           std::string desc100Ponits) {
    if (item == nullptr) {
        return;
    }
    // "1" is a marker for the default text, not a text to show. It matters only when odds are
    // exactly 100.
    if (desc100Ponits == "1") {
        desc100Ponits = StringTool::ChangeTextStr("首击");
    }
    Transform* icon = ChildAt(item, "icon");
    RectTransform* iconRect = icon != nullptr ? RectTransform::Of(&icon->Owner()) : nullptr;
    if (iconRect != nullptr) {
        // Brings the icon back to filling its parent: zero offset and size, then anchors spanning
        // 0 to 1. A cell that last showed a handbook item still carries the inset set further
        // down, and this removes it.
        iconRect->SetAnchoredPosition(Vec2{0, 0});
        iconRect->SetInsetAndSizeFromParentEdge(farsail::engine::ui::Edge::Left, 0, 0);
        iconRect->SetInsetAndSizeFromParentEdge(farsail::engine::ui::Edge::Top, 0, 0);
        iconRect->SetAnchorMin(Vec2{0, 0});
        iconRect->SetAnchorMax(Vec2{1, 1});
    }
    int32_t id = data.id;
    // Icon, background and star background use the id as given. They have to be set before a
    // variant id is swapped for its base equipment, or the variant would show the base item's
    // look.
    KeyedImage(item, GetIconPath(id), "icon");
    KeyedImage(item, GetIconQuaBg(id), "bg");
    TranTool::SetActive(item, data.goAution, "goaution");
    // Cells without this child are passed over, as with isspc below.
    if (ChildAt(item, "isdouble") != nullptr) {
        TranTool::SetActive(item, data.isDouble, "isdouble");
    }
    if (ChildAt(item, "isspc") != nullptr) {
        TranTool::SetActive(item, data.isSpc, "isspc");
    }
    ChildrenImage(item, "gridstarbg", GetIconStarQuaBg(id));

    KeepScreenSize(item, "num");
    // A count of zero or less greys the whole cell.
    TranTool::SetAllGrey(item, data.num <= 0, "", true);
    // A count of 1 leaves the text empty, so a single item carries no number even when isHaveNum
    // shows the element.
    TranTool::SetText(item, data.num >= 2 ? StringTool::ChangeNum(data.num) : std::string(), "num");
    TranTool::SetActive(item, isHaveNum, "num");

    const bool piece = IsPiece(id);
    const bool hero = IsHero(id);
    const bool equip = IsEquip(id);
    const bool ins = IsIns(id);
    const bool pet = IsPet(id);

    // Id 0 (no redirect) names no skin.
    const int32_t redirected = OverDueTarget(id);
    // An id also counts as a skin when the item it redirects to is one. Asking about the target
    // only when it is not 0 keeps the "no redirect" value out of the type look-up.
    const bool skin = IsSkinKind(id) || (redirected != 0 && IsSkinKind(redirected));
    TranTool::SetActive(item, skin, "herofashion");
    if (Transform* fashion = ChildAt(item, "herofashion")) {
        const Vec3 scale = item->LocalScale();
        // This mark follows the cell's scale, unlike num: at a cell scale of 0.5 its local scale
        // is 0.3.
        fashion->SetLocalScale(Vec3{0.6f * scale.x, 0.6f * scale.y, 1});
    }

    // The layout for heroes. The pet branch replaces position and spacing later, so setting them
    // here first puts a cell right that held a pet before.
    Anchored(item, "herostar", Vec2{-38.7f, -24.4f});
    GridSpacing(item, "herostar", Vec2{0, 2.6f});
    // The level text is cleared for every kind; the equipment and inscription branches write their
    // own below.
    TranTool::SetText(item, "", "lv");
    TranTool::SetActive(item, equip || ins, "gridstar");
    TranTool::SetActive(item, equip || ins, "gridstarbg");
    TranTool::SetActive(item, hero || pet, "herostar");
    TranTool::SetActive(item, piece || hero, "race");
    TranTool::SetActive(item, piece || hero, "profession");
    TranTool::SetActive(item, odds != 0, "odds");
    // Hidden for all kinds first. HeroMarks turns it on again for a hero, or a piece's hero, whose
    // Special is 1, so this line must stay ahead of the branches.
    TranTool::SetActive(item, false, "rare");

    if (IsEquipVariant(id)) {
        // From here on id names the base equipment, whose row gives suit and stars. The kind flags
        // above were worked out from the original id and stay valid.
        id = BaseEquip(id);
    }
    if (IsHandbook(data.id) && iconRect != nullptr) {
        // With anchors spanning the parent, these offsets leave a margin of 10 on each side.
        iconRect->SetOffsetMin(Vec2{10, 10});
        iconRect->SetOffsetMax(Vec2{-10, -10});
    }

    if (equip) {
        GridCount(item, "gridstarbg", 5);
        if (auto row = RowOf(Tables().equipTable(), id)) {
            if (row->equip_suit_type != 1) {
                TranTool::SetImage(item, "SuitMark/" + Format(row->equip_suit_type), "suitmark");
            }
            TranTool::SetText(item, "Lv.0", "lv");
            ShowStarLv(item, row->star, "gridstar");
        }
    } else if (ins) {
        TranTool::SetText(item, "Lv.1", "lv");
        GridCount(item, "gridstarbg", 5);
        if (auto row = RowOf(Tables().inscriptionsTable(), id)) {
            // Overrides the visibility of the level: inscriptions bound to a hero, with heroId
            // other than 0, show none.
            TranTool::SetActive(item, row->heroId == 0, "lv");
            ShowStarLv(item, row->star, "gridstar");
        }
    } else if (piece) {
        auto row = RowOf(Tables().pieceTable(), id);
        // TargetId is written as an award, and the id of its first entry is the hero. A missing
        // piece row is turned into an empty list, so the check below handles a missing row,
        // unreadable text and an empty target alike.
        farsail::Result<TranTool::Awards> target =
            row ? TranTool::ToAward(row->TargetId, "", '|', true)
                : farsail::Result<TranTool::Awards>(TranTool::Awards{});
        if (!target || target.value().empty()) {
            Log::Error("ShowAward: piece " + Format(id) + " names no hero");
        } else if (auto heroRow = RowOf(Tables().heroTable(), target.value().front()->id)) {
            HeroMarks(item, *heroRow);
        }
    } else if (hero) {
        if (auto row = RowOf(Tables().heroTable(), id)) {
            HeroMarks(item, *row);
            ShowStarLv(item, row->star, "herostar");
        }
    } else if (pet) {
        // Replaces the hero layout set above, as pet cells place the star column elsewhere.
        GridSpacing(item, "herostar", Vec2{0, 2.3f});
        Anchored(item, "herostar", Vec2{-39, -6.8f});
        if (auto row = RowOf(Tables().petsTable(), id)) {
            ShowStarLv(item, row->star, "herostar");
        }
    }

    // Runs after the visibility of "odds" was set from the same test, so the parts are chosen only
    // when their parent shows.
    if (odds != 0) {
        ShowOdds(item, odds, desc100Ponits);
    }
    TranTool::SetActive(item, false, "suitmark");
    AddClickZoom(item);
}

// ---------------------------------------------------------------------------
// [SECTION] Hero and pet cells
// ---------------------------------------------------------------------------

void UIToolMain::ShowHero(Transform* item, const std::string& heroId) {
    if (item == nullptr) {
        return;
    }
    TreeData::Root* root = Tree();
    std::shared_ptr<TreeData::HaveHeroDicone> own =
        root != nullptr ? root->Our()->Hero()->HaveHeroDic()->Find(heroId) : nullptr;
    if (!own) {
        // The cell is still filled from a default record, so a hero the player lacks leaves no
        // stale content from an earlier fill in its level, stars and box.
        Log::Error("ShowHero: the player does not own hero " + heroId);
        own = std::make_shared<TreeData::HaveHeroDicone>();
    }
    farsail::ParseResult<int32_t> id = farsail::ParseInt32(heroId);
    // An id that is not a number is looked up as 0; without a row the marks below are skipped and
    // the name is empty.
    std::shared_ptr<Table::hero> row = RowOf(Tables().heroTable(), id ? *id : 0);

    const int32_t qua = own->Qua();
    KeyedImage(item, "heroquaboxbig/" + Format(qua), "box");
    TranTool::SetActive(item, row && row->Special == 1, "rare");
    // The name colour follows the quality of the owned record, not the table row. Qualities
    // outside 2 to 5 get black.
    const char* colour = qua == 2   ? "0F5733"
                         : qua == 3 ? "114B6B"
                         : qua == 4 ? "882725"
                         : qua == 5 ? "4E2C87"
                                    : "000000";
    TranTool::SetActive(item, false, "godname");
    TranTool::SetActive(item, true, "name");

    const std::string ownUser = root != nullptr ? root->Our()->Role()->UserId() : std::string();
    // The condition is the whole "or": the fashion counts if either check accepts it, otherwise 0
    // selects the hero without a skin.
    const int32_t fashion =
        HaveRankOverDue(ownUser, own->Fashion()) || HaveOverDue(own->Fashion()) ? own->Fashion() : 0;
    KeyedImage(item, "heroiconm/" + Format(ModifyHeroId(heroId, fashion)), "icon");
    if (row) {
        KeyedImage(item, "race/" + Format(row->race), "race");
        KeyedImage(item, "profession/" + Format(row->profession), "profession");
        KeyedImage(item, "heroclassify/" + Format(row->hero_classify), "heroclassify");
    }
    TranTool::SetText(item, own->Lv(), "lv");
    TranTool::SetText(item, StringTool::ChangeColor(row ? row->name() : std::string(), colour), "name");
    ShowStarLv(item, own->Star(), "herostar/gridstar");
}

void UIToolMain::ShowPetSamll(Transform* item, int32_t id, int32_t lv, int32_t star, int32_t fashion,
                              bool islock) {
    if (item == nullptr) {
        return;
    }
    TranTool::SetImage(item, GetIconQuaBg(id), "bg");
    // The fashion may change the icon, while the background above depends on the pet id alone.
    TranTool::SetImage(item, "pets/" + Format(StringTool::ModifyPetId(id, fashion)), "icon");
    TranTool::SetText(item, lv, "lv");
    ShowStarLv(item, star, "herostar/gridstar");
    // Cells without a lock child end here, so the lock text is not worked out for them.
    if (ChildAt(item, "lock") == nullptr) {
        return;
    }
    TranTool::SetActive(item, islock, "lock");
    if (auto row = RowOf(Tables().petsTable(), id)) {
        // The row's own text wins; an empty one falls back to the description made from LockId.
        const std::string desc =
            row->LockDesc.empty() ? StringTool::LockDesc(row->LockId, true) : row->LockDesc;
        TranTool::SetText(item, desc, "lock/text");
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Equipment and inscription cells
// ---------------------------------------------------------------------------

void UIToolMain::ShowEquip(Transform* item, int32_t id, int32_t lv, int32_t heroId, bool isShowHero,
                           int32_t Fashion, int32_t state, int32_t race, int32_t awakenlv) {
    if (item == nullptr) {
        return;
    }
    // Images come from the id as given, so a variant keeps its own look. Only the row read after
    // the swap below, with suit, stars and awakening quality, belongs to the base equipment.
    TranTool::SetImage(item, GetIconQuaBg(id), "bg");
    TranTool::SetImage(item, GetIconPath(id), "icon");
    ChildrenImage(item, "gridstarbg", GetIconStarQuaBg(id));
    GridCount(item, "gridstarbg", 5);
    // The last variant id keeps its own row.
    if (InRange(id, 470001, 479998)) {
        id = BaseEquip(id);
    }
    std::shared_ptr<Table::equip> row = RowOf(Tables().equipTable(), id);
    TranTool::SetActive(item, false, "suitmark");
    KeepScreenSize(item, "lv");
    if (row) {
        if (row->equip_suit_type != 1) {
            TranTool::SetImage(item, "SuitMark/" + Format(row->equip_suit_type), "suitmark");
        }
        ShowStarLv(item, row->star, "gridstar");
    }
    HeroMark(item, isShowHero, heroId, Fashion);
    // The awakening level takes the place of the normal one: at awakenlv 3 the cell shows "+3" and
    // hides "Lv.", at 0 it is the other way round.
    TranTool::SetActive(item, awakenlv > 0, "awakenlv");
    TranTool::SetActive(item, awakenlv > 0, "awakenbg");
    if (awakenlv > 0 && row) {
        TranTool::SetImage(item, "awakenbg/" + Format(row->quality), "awakenbg");
    }
    TranTool::SetActive(item, awakenlv == 0, "lv");
    TranTool::SetText(item, "+" + Format(awakenlv), "awakenlv");
    TranTool::SetText(item, "Lv." + Format(lv), "lv");
    TranTool::SetActive(item, state != -1, "race");
    // A state of -1 means no race mark, so the race value is not used then.
    if (state != -1) {
        TranTool::SetImage(item, "equiprace/" + Format(race), "race");
    }
    AddClickZoom(item);
}

void UIToolMain::ShowIns(Transform* item, int32_t id, int32_t lv, int32_t heroId, bool isShowHero,
                         int64_t num) {
    if (item == nullptr) {
        return;
    }
    std::shared_ptr<Table::inscriptions> row = RowOf(Tables().inscriptionsTable(), id);
    if (row) {
        TranTool::SetImage(item, "propqualitybg/" + Format(row->prop_quality), "bg");
    }
    TranTool::SetImage(item, "Inscriptions/" + Format(ModifyInsId(id)), "icon");
    TranTool::SetText(item, num, "num");
    // The number shows from 2 upwards; a single inscription carries none.
    TranTool::SetActive(item, num > 1, "num");
    ChildrenImage(item, "gridstarbg", GetIconStarQuaBg(id));
    GridCount(item, "gridstarbg", 5);
    if (row) {
        ShowStarLv(item, row->star, "gridstar");
    }
    TranTool::SetText(item, "Lv." + Format(lv), "lv");
    // Without a row the level is hidden as well, and so it is for inscriptions bound to a hero.
    TranTool::SetActive(item, row && row->heroId == 0, "lv");
    KeepScreenSize(item, "lv");
    // Inscription cells pass fashion 0, so the wearer's skin is not taken into account here.
    HeroMark(item, isShowHero, heroId, 0);
    AddClickZoom(item);
}

void UIToolMain::ShowIns(Transform* item, const UserInssoneMain& data, bool isShowHero) {
    ShowIns(item, data.Id, data.Lv, data.HeroId, isShowHero, data.Num);
}

// ---------------------------------------------------------------------------
// [SECTION] New cells
// ---------------------------------------------------------------------------

namespace {

// The template `path` as a new, shown cell under `parent` scaled to `size`, replacing the
// holder's first child; `fill` fills it. Null, with the holder unchanged, without the template.
Transform* NewCell(Transform* parent, const char* path, Vec3 size,
                   const std::function<void(Transform*)>& fill) {
    if (parent == nullptr) {
        return nullptr;
    }
    Transform* cell = nullptr;
    // The holder is tracked by a reference instead of a raw pointer, so the callback can tell when
    // it has gone.
    farsail::engine::Ref<farsail::engine::SceneObject> holder(&parent->Owner());
    // The callback captures cell, size and fill by reference and its result is returned below. It
    // must therefore run before LoadPrefab returns; a delayed load would write to locals that no
    // longer exist.
    AssetLoadOld::Instance().LoadPrefab(path, [&](farsail::engine::Template* prefab) {
        farsail::engine::SceneObject* live = holder.Get();
        if (prefab == nullptr || live == nullptr) {
            return;
        }
        Transform& at = live->GetTransform();
        // The old cell goes only once the template is known to exist, which is what keeps the
        // holder unchanged on failure. Immediate destruction means the old cell is gone before the
        // new one is added.
        if (at.ChildCount() > 0) {
            farsail::engine::Engine::Get().DestroyImmediate(&at.Child(0)->Owner());
        }
        farsail::engine::SceneObject* copy = prefab->Instantiate(&at);
        cell = &copy->GetTransform();
        // The scale must be set before fill, because KeepScreenSize and the skin mark read the
        // cell's scale while it is being filled.
        cell->SetLocalScale(size);
        fill(cell);
        // Shown last, so the cell appears with its content in place.
        copy->SetActive(true);
    });
    if (cell == nullptr) {
        Log::Error(std::string("no cell template ") + path + "; the holder keeps its cell");
    }
    return cell;
}

}  // namespace

Transform* UIToolMain::AddOneIns(Transform* parent, const UserInssoneMain& data, Vec3 size, bool isShowHero) {
    return NewCell(parent, "BaseUIPrefab/ins", size,
                   [&](Transform* cell) { ShowIns(cell, data, isShowHero); });
}

Transform* UIToolMain::AddOneEuqip(Transform* parent, const TreeData::UserEquipsone& data, Vec3 size,
                                   int32_t fashion, bool isShowHero) {
    // The fill runs inside NewCell, so holding the record by reference lasts long enough.
    return NewCell(parent, "BaseUIPrefab/equip", size, [&](Transform* cell) {
        ShowEquip(cell, data.Id(), data.Lv(), data.HeroId(), isShowHero, fashion, data.State(), data.Race(),
                  data.AwakenLv());
    });
}

Transform* UIToolMain::AddOneEuqipPvp(Transform* parent, int32_t Id, int32_t heroId,
                                      const TreeData::BEquipDicone& data, Vec3 size, int32_t fashion,
                                      bool isShowHero) {
    return NewCell(parent, "BaseUIPrefab/equip", size, [&](Transform* cell) {
        // Item and hero ids come from the caller, not from the record. The final 0 is the
        // awakening level, so these cells show the normal level.
        ShowEquip(cell, Id, data.Lv(), heroId, isShowHero, fashion, data.State(), data.Race(), 0);
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Award list
// ---------------------------------------------------------------------------

std::vector<std::shared_ptr<AwardData>> UIToolMain::SwitchAward(
    const farsail::TreeList<TreeData::Awardsone>& awardSers) {
    std::vector<std::shared_ptr<AwardData>> list;
    for (const std::shared_ptr<TreeData::Awardsone>& ser : awardSers) {
        // Null records are dropped without an entry.
        if (!ser) {
            continue;
        }
        auto award = std::make_shared<AwardData>();
        award->isDouble = ser->IsDouble() == 1;
        award->isSpc = ser->IsSpc() == 1;
        // Equipment is never stacked: a count of 3 becomes three entries with num 1. A count of
        // zero or less adds none. These entries carry no time data, since the branch ends before
        // that part.
        if (GetItemType(ser->Id()) == "装备") {
            award->id = ser->Id();
            award->num = 1;
            int64_t times = ser->Count();
            // The cap bounds how many entries a single record can add to the list.
            if (times > kMaxEquipRepeat) {
                Log::Error("SwitchAward: equipment " + Format(ser->Id()) + " count " + Format(times) +
                           " cut to " + Format(kMaxEquipRepeat));
                times = kMaxEquipRepeat;
            }
            for (int64_t i = 0; i < times; ++i) {
                // Every repeat is the same shared object, so a change made through one entry shows
                // in all of them.
                list.push_back(award);
            }
            continue;
        }
        // Either time makes the award a timed one, and a timed award is never merged with others.
        if (ser->EndTime() != 0 || ser->RealTime() != 0) {
            award->showTime = true;
            award->realTime = ser->RealTime();
            // An end time of 0 next to a real time is replaced by -3, so such an award differs
            // from one with an end time set.
            award->endTime = ser->EndTime() != 0 ? ser->EndTime() : -3;
        }
        award->id = ser->Id();
        award->num = ser->Count();
        const int32_t id = award->id;
        // The ids kept apart are 330000 to 349999 and 470000 to 479999. Everything else may be
        // added up, for example 350000, which the last range lets back in.
        const bool mergeable = id < 330000 || id > 479999 || InRange(id, 350000, 469999);
        if (!award->showTime && mergeable) {
            // Two untimed records of the same item with counts 10 and 5 become one entry of 15,
            // which keeps its place and its flags. Only the first entry with the id is tried; if
            // that one is timed, the record gets an entry of its own.
            auto first = std::find_if(list.begin(), list.end(), [id](const auto& a) { return a->id == id; });
            if (first != list.end()) {
                // A sum past the 64-bit range keeps the two records apart, as they came.
                int64_t sum = 0;
                if (!(*first)->showTime && !__builtin_add_overflow((*first)->num, award->num, &sum)) {
                    (*first)->num = sum;
                    continue;
                }
            }
        }
        list.push_back(award);
    }
    return list;
}
