// Item cells: star rows, award, equipment and hero cells, new cells from templates, and the
// award list of server award records.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/rows/AwardData.h"
#include "ui/UIClickEffect.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIToolMain.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Transform;
namespace kit = engine::ui;

// The tests build small scene trees by hand, pass a transform to a UIToolMain function and read
// back the active flags, texts and sprites it wrote. SetUp seeds the id ranges that decide whether
// an id is a prop, an equipment or an inscription, plus three star sprites. Rows and player
// records that a test needs on top of that go into the tables before the call. NewCells adds a
// template bundle for cells that are instantiated rather than filled in place. The award list
// tests at the end need no scene and compare the returned records.
class ItemCells : public EngineFixture {
protected:
    void SetUp() override {
        ui::RegisterUIComponentTypes();
        // The ids in the tests rely on these ranges: 300001 is a prop, 330001 an equipment and
        // 340001 an inscription. Equipment has two separate ranges, so 479999 falls in the fourth
        // row and is equipment as well.
        tables.AddRowOf<Table::all_type>(1, {{"name", "道具"}, {"minId", "10000"}, {"maxIdId", "330000"}});
        tables.AddRowOf<Table::all_type>(2, {{"name", "装备"}, {"minId", "330000"}, {"maxIdId", "340000"}});
        tables.AddRowOf<Table::all_type>(3, {{"name", "铭文"}, {"minId", "340000"}, {"maxIdId", "350000"}});
        tables.AddRowOf<Table::all_type>(4, {{"name", "装备"}, {"minId", "470000"}, {"maxIdId", "480000"}});
        // Star sprites 1, 6 and 11, told apart by their names.
        for (const char* s : {"1", "6", "11"}) {
            // Texture and sprite both carry the tier number as their name, which is what Stars()
            // later reports.
            OpenBundle(std::string("res/image/changeimage/herostarpoint/") + s,
                       {PngTexture(s, 1, 1), SpriteAsset(s, s, 1, 1)});
        }
    }

    SceneObject* Node(const std::string& name, SceneObject* parent) {
        SceneObject* o = Make(name, parent);
        o->AddComponent<kit::RectTransform>();
        return o;
    }
    // A cell with the children of an award cell; grids hold `stars` star images.
    SceneObject* AwardCell(int stars = 5) {
        // The child names and the nesting are the contract with the functions under test, which
        // get nothing but the cell's transform and must find the parts from there.
        SceneObject* cell = Node("cell", nullptr);
        for (const char* name : {"icon", "bg"}) Node(name, cell)->AddComponent<NewImage>();
        for (const char* name : {"goaution", "suitmark", "rare", "herofashion", "race", "profession"}) {
            Node(name, cell)->AddComponent<kit::Image>();
        }
        // These two are NewText, yet TextOf() reads them as kit::Text, so a NewText has to be
        // found under that type too.
        for (const char* name : {"num", "lv"}) Node(name, cell)->AddComponent<NewText>();
        for (const char* name : {"gridstar", "gridstarbg", "herostar"}) {
            SceneObject* grid = Node(name, cell);
            grid->AddComponent<kit::GridLayoutGroup>();
            // Five stars make one full tier, so the default count lets a test see both a full row
            // and a partly filled one.
            for (int i = 0; i < stars; ++i) Node(std::to_string(i), grid)->AddComponent<kit::Image>();
        }
        // The four bands sit below this node, so their paths start with "odds/" and they carry
        // active flags of their own.
        SceneObject* odds = Node("odds", cell);
        for (const char* name : {"halfodds", "quartersodds", "oneodds", "muchodds"}) {
            Node(name, odds)->AddComponent<kit::Text>();
        }
        return cell;
    }
    // Gives null for a missing path. TextOf(), Shown() and Stars() dereference the result
    // directly, so they need a path that exists in the cell.
    static SceneObject* At(SceneObject* cell, const std::string& path) {
        Transform* t = cell->GetTransform().Find(path);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    static std::string TextOf(SceneObject* cell, const std::string& path) {
        return At(cell, path)->GetComponent<kit::Text>()->GetText();
    }
    // Reads the node's own flag and ignores its parents: a band under a hidden "odds" node can
    // still count as shown, which is why the odds test checks the parent separately.
    static bool Shown(SceneObject* cell, const std::string& path) { return At(cell, path)->ActiveSelf(); }
    // The shown children of the grid and the sprite they carry ("" without one).
    static std::pair<int, std::string> Stars(SceneObject* cell, const std::string& path) {
        Transform& grid = At(cell, path)->GetTransform();
        int shown = 0;
        std::string sprite;
        for (int i = 0; i < grid.ChildCount(); ++i) {
            SceneObject& star = grid.Child(i)->Owner();
            // Hidden stars are skipped because the sprite they carry says nothing about the row on
            // screen.
            if (!star.ActiveSelf())
                continue;
            ++shown;
            engine::Sprite* s = star.GetComponent<kit::Image>()->GetSprite();
            // The last shown star decides the reported sprite.
            sprite = s != nullptr ? s->Name() : "";
        }
        return {shown, sprite};
    }

    LookupsScope tables;
    SceneStateScope sceneState;
};

TEST_F(ItemCells, StarRowsPickTheSpriteByTierAndShowTheRemainder) {
    struct Case {
        int32_t starLv;
        int shown;
        const char* sprite;
    };
    // The tiers start at 1, 6 and 11, and the row shows the level's remainder by 5, with a
    // remainder of 0 shown as 5. Level 7 leaves 2 stars of sprite "6"; level 10 leaves 0 and so
    // fills the row with "6". Level 0 looks the same as level 5.
    for (const Case c :
         {Case{0, 5, "1"}, Case{5, 5, "1"}, Case{7, 2, "6"}, Case{10, 5, "6"}, Case{11, 1, "11"}}) {
        SCOPED_TRACE(c.starLv);
        // A fresh cell for each case keeps flags and sprites of the previous level from passing
        // for a result.
        SceneObject* cell = AwardCell();
        UIToolMain::ShowStarLv(&cell->GetTransform(), c.starLv, "gridstar");
        EXPECT_EQ(Stars(cell, "gridstar"), std::make_pair(c.shown, std::string(c.sprite)));
    }
}

TEST_F(ItemCells, ItemCountsShowShortTextsAndGreyAnEmptyCell) {
    struct Case {
        int64_t num;
        const char* text;
        bool grey;
    };
    // A count of 1 is left unwritten. 0 gives no text either, but greys the cell. From 123456 the
    // text counts in units of 10000: 12.3456 is cut to 12.34, where rounding would give 12.35.
    for (const Case c :
         {Case{1, "", false}, Case{0, "", true}, Case{123456, "12.34万", false}, Case{7, "7", false}}) {
        SCOPED_TRACE(c.num);
        SceneObject* cell = AwardCell();
        // The two axes differ on purpose, so that a count scaled back by one common factor would
        // fail: 1/2 gives 0.5 for x and 1/4 gives 0.25 for y.
        cell->GetTransform().SetLocalScale({2, 4, 1});
        UIToolMain::ShowItem(&cell->GetTransform(), 300001, c.num, true);
        EXPECT_EQ(TextOf(cell, "num"), c.text);
        // The node stays active even where its text is empty; hiding it is left to the last
        // argument of ShowItem.
        EXPECT_TRUE(Shown(cell, "num"));
        EXPECT_EQ(At(cell, "lv")->GetComponent<NewText>()->isGrey, c.grey) << "only an empty cell is greyed";
        const engine::Vec3 numScale = At(cell, "num")->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(numScale.x, 0.5f) << "the count keeps its on-screen size";
        EXPECT_FLOAT_EQ(numScale.y, 0.25f);
        // AwardCell() adds no UIClickEffect, so the component must come from the call.
        EXPECT_TRUE(cell->GetComponent<UIClickEffect>()->ClickZoom);
    }
    // With the flag off, a count of 5, which would otherwise be written, is hidden.
    SceneObject* hidden = AwardCell();
    UIToolMain::ShowItem(&hidden->GetTransform(), 300001, 5, false);
    EXPECT_FALSE(Shown(hidden, "num"));
}

TEST_F(ItemCells, OddsGoToTheirBandWithTheirText) {
    struct Case {
        float odds;
        const char* desc;
        const char* part;
        const char* text;
    };
    // 50 still belongs to "halfodds" and 50.5 is already in "quartersodds", so the upper edge of
    // the half band includes 50. Whole odds print without decimals. The description "1" puts 首击 in
    // front of the percentage, while an empty one adds nothing.
    const Case cases[] = {
        {100, "1", "oneodds", "首击100%"},    {100, "", "oneodds", "100%"},
        {80, "", "muchodds", "80%"},          {50, "", "halfodds", "50%"},
        {50.5f, "", "quartersodds", "50.5%"}, {12.5f, "", "halfodds", "12.5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odds);
        SceneObject* cell = AwardCell();
        AwardData data;
        data.id = 300001;
        data.num = 1;
        UIToolMain::ShowAward(&cell->GetTransform(), data, true, c.odds, c.desc);
        EXPECT_TRUE(Shown(cell, "odds"));
        // The other three bands must be hidden as well, or two odds texts would show at once.
        for (const char* part : {"halfodds", "quartersodds", "oneodds", "muchodds"}) {
            EXPECT_EQ(Shown(cell, std::string("odds/") + part), std::string(part) == c.part) << part;
        }
        EXPECT_EQ(TextOf(cell, std::string("odds/") + c.part), c.text);
    }
    // Without an odds argument the whole "odds" node has to go, not just the bands in it.
    SceneObject* none = AwardCell();
    UIToolMain::ShowItem(&none->GetTransform(), 300001, 1);
    EXPECT_FALSE(Shown(none, "odds"));
}

TEST_F(ItemCells, TheLastEquipmentVariantReadsItsOwnRowInTheEquipmentCellButItsBaseInTheAwardCell) {
    // The two rows differ in their stars so that the result tells which one was read. 479999 has 7
    // stars of its own, and its equip_ex row points to the base 330005 with 11.
    tables.AddRowOf<Table::equip>(479999, {{"star", "7"}, {"equip_suit_type", "1"}});
    tables.AddRowOf<Table::equip>(330005, {{"star", "11"}, {"equip_suit_type", "1"}});
    tables.AddRowOf<Table::equip_ex>(479999, {{"EquipId", "330005"}});
    SceneObject* equipCell = AwardCell();
    UIToolMain::ShowEquip(&equipCell->GetTransform(), 479999, 3, 0, false, 0, -1, 0, 0);
    // 7 stars from the variant's own row: 7 - 5 = 2 of sprite "6".
    EXPECT_EQ(Stars(equipCell, "gridstar"), std::make_pair(2, std::string("6")));
    EXPECT_EQ(TextOf(equipCell, "lv"), "Lv.3");

    SceneObject* awardCell = AwardCell();
    UIToolMain::ShowItem(&awardCell->GetTransform(), 479999, 1);
    // 11 stars from the base row: 11 - 10 = 1 of sprite "11".
    EXPECT_EQ(Stars(awardCell, "gridstar"), std::make_pair(1, std::string("11")));
    EXPECT_TRUE(Shown(awardCell, "gridstar"));
    // ShowItem is given no level, so the equipment in an award cell reads as level 0.
    EXPECT_EQ(TextOf(awardCell, "lv"), "Lv.0");
    EXPECT_FALSE(Shown(awardCell, "herostar"));
}

TEST_F(ItemCells, MissingRowsAndUnownedHeroesFillWhatTheyCanAndNameTheId) {
    SceneObject* equipCell = AwardCell();
    // 330777 lies in the equipment range but has no equip row. The level comes from the argument
    // and is still written, and the error must name the id.
    UIToolMain::ShowEquip(&equipCell->GetTransform(), 330777, 4, 0, false, 0, -1, 0, 0);
    EXPECT_EQ(TextOf(equipCell, "lv"), "Lv.4");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "330777"));

    log.Clear();
    SceneObject* heroCell = AwardCell();
    // A hero cell also needs these two nodes, which AwardCell() does not create.
    Node("name", heroCell)->AddComponent<kit::Text>();
    Node("godname", heroCell);
    UIToolMain::ShowHero(&heroCell->GetTransform(), "100042");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "100042"));
    // There is neither a row nor an owned record yet, so the level falls back to 0.
    EXPECT_EQ(TextOf(heroCell, "lv"), "0");

    tables.AddRowOf<Table::hero>(100042, {{"name", "Ada"}, {"Special", "1"}});
    auto own = std::make_shared<TreeData::HaveHeroDicone>();
    own->Qua(3);
    own->Lv(12);
    own->Star(7);
    // Owned heroes are keyed by the id as text, while the hero table takes it as a number; both
    // must stand for the same hero.
    tables.root->Our()->Hero()->HaveHeroDic()->Put("100042", own);
    log.Clear();
    // The same cell is filled a second time, so the values from the failed fill have to be
    // overwritten.
    UIToolMain::ShowHero(&heroCell->GetTransform(), "100042");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "hero 100042"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "no row 100042"));
    EXPECT_EQ(TextOf(heroCell, "lv"), "12");
    EXPECT_EQ(TextOf(heroCell, "name"), "<color=#114B6B>Ada</color>");
    EXPECT_TRUE(Shown(heroCell, "rare"));
    EXPECT_FALSE(Shown(heroCell, "godname"));
}

class NewCells : public ItemCells {
protected:
    // The root is inactive in the template, so a cell that ends up active was switched on by the
    // call.
    void ServeEquipTemplate() {
        OpenBundle("res/prefab/baseuiprefab/equip",
                   {TemplateAsset("equip", R"({"name": "equip", "active": false, "children": [
                       {"name": "lv", "components": [{"type": "Text"}]},
                       {"name": "hashero", "children": [{"name": "heroicon"}]}]})")});
    }
};

// No bundle is opened here, so the template cannot load. The old child may therefore be removed
// only after loading has succeeded, or the holder would end up empty.
TEST_F(NewCells, AMissingTemplateLeavesTheHolderAsItWas) {
    SceneObject* holder = Node("holder", nullptr);
    SceneObject* old = Node("old", holder);
    TreeData::UserEquipsone data;
    data.Id(330001);
    EXPECT_EQ(UIToolMain::AddOneEuqip(&holder->GetTransform(), data, {1, 1, 1}, 0, false), nullptr);
    ASSERT_EQ(holder->GetTransform().ChildCount(), 1);
    EXPECT_EQ(&holder->GetTransform().Child(0)->Owner(), old);
}

TEST_F(NewCells, ANewCellReplacesTheFirstChildAndIsFilledAndShown) {
    ServeEquipTemplate();
    SceneObject* holder = Node("holder", nullptr);
    Node("first", holder);
    SceneObject* second = Node("second", holder);
    TreeData::UserEquipsone data;
    data.Id(330001);
    data.Lv(9);
    data.HeroId(100001);
    Transform* cell = UIToolMain::AddOneEuqip(&holder->GetTransform(), data, {0.5f, 0.5f, 1}, 0, true);
    ASSERT_NE(cell, nullptr);
    // No frame has run since the call, so the first child must have left the holder at once and
    // not at the end of the frame: two children, minus the first, plus the new cell.
    ASSERT_EQ(holder->GetTransform().ChildCount(), 2);
    EXPECT_EQ(&holder->GetTransform().Child(0)->Owner(), second) << "only the first child goes";
    EXPECT_EQ(cell->Parent(), &holder->GetTransform());
    EXPECT_TRUE(cell->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(cell->LocalScale().x, 0.5f);
    EXPECT_EQ(cell->Find("lv")->Owner().GetComponent<kit::Text>()->GetText(), "Lv.9");
    EXPECT_TRUE(cell->Find("hashero")->Owner().ActiveSelf());
}

// ---- award list

std::shared_ptr<TreeData::Awardsone> Ser(int32_t id, int64_t count, int32_t realTime = 0,
                                         int32_t endTime = 0) {
    // With both times left at 0 the record counts as untimed, which the merge test relies on.
    auto a = std::make_shared<TreeData::Awardsone>();
    a->Id(id);
    a->Count(count);
    a->RealTime(realTime);
    a->EndTime(endTime);
    return a;
}

TEST_F(ItemCells, AwardListMergesOnlyUntimedProps) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<TreeData::Awardsone>> sers;
        std::vector<std::pair<int32_t, int64_t>> awards;  // id and num per entry
    };
    // Results are compared in order. In the 64-bit case, INT64_MAX - 1 plus 2 would overflow, so
    // the 2 gets its own entry; the following 1 still fits the first entry and brings it to
    // INT64_MAX.
    const Case cases[] = {
        {"the same prop twice is summed", {Ser(300001, 2), Ser(300001, 5)}, {{300001, 7}}},
        {"the same equipment twice stays apart",
         {Ser(330001, 1), Ser(330001, 1)},
         {{330001, 1}, {330001, 1}}},
        {"a timed and an untimed prop stay apart",
         {Ser(300001, 1, 24), Ser(300001, 2)},
         {{300001, 1}, {300001, 2}}},
        {"inscriptions are never merged", {Ser(340001, 1), Ser(340001, 1)}, {{340001, 1}, {340001, 1}}},
        {"no equipment for a count of 0", {Ser(330001, 0)}, {}},
        {"a sum past the 64-bit range stays apart, and a later count that fits merges",
         {Ser(300001, INT64_MAX - 1), Ser(300001, 2), Ser(300001, 1)},
         {{300001, INT64_MAX}, {300001, 2}}},
        {"and below it", {Ser(300001, INT64_MIN), Ser(300001, -1)}, {{300001, INT64_MIN}, {300001, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeList<TreeData::Awardsone> sers;
        for (const auto& s : c.sers) sers.push_back(s);
        std::vector<std::pair<int32_t, int64_t>> got;
        for (const auto& a : UIToolMain::SwitchAward(sers)) got.emplace_back(a->id, a->num);
        EXPECT_EQ(got, c.awards);
    }
}

TEST_F(ItemCells, AwardListRepeatsEquipmentAsOneSharedRecordUpToTheCap) {
    TreeList<TreeData::Awardsone> three{Ser(330001, 3)};
    auto list = UIToolMain::SwitchAward(three);
    ASSERT_EQ(list.size(), 3u);
    // Equality here means the same record, not equal contents, so a change made through one entry
    // shows in all three.
    EXPECT_EQ(list[0], list[1]);
    EXPECT_EQ(list[1], list[2]);

    // The count does not fit in 32 bits, so it must be compared with the cap before it is
    // narrowed. The log is cleared first so that exactly one error for the whole list can be
    // checked.
    TreeList<TreeData::Awardsone> huge{Ser(330001, 5000000000LL)};
    log.Clear();
    EXPECT_EQ(UIToolMain::SwitchAward(huge).size(), static_cast<size_t>(UIToolMain::kMaxEquipRepeat));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    // The ids differ so that the two entries stay apart whatever the merge rule, and t[0] and t[1]
    // match the input order.
    TreeList<TreeData::Awardsone> timed{Ser(300002, 1, 0, 0), Ser(300003, 1, 5, 0)};
    auto t = UIToolMain::SwitchAward(timed);
    EXPECT_FALSE(t[0]->showTime);
    EXPECT_TRUE(t[1]->showTime);
    EXPECT_EQ(t[1]->endTime, -3) << "a timed award without an end";
}

}  // namespace
}  // namespace farsail::testing
