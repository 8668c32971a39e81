/*
 * Drives the TableHelp functions that fill attribute panels and compares the rows they leave in a
 * scene grid. Equipment pieces and table rows go in, the functions turn them into records, merging
 * and sorting where the panel needs it, and the tests read back texts, icons, colours and active
 * flags. Attribute strings hold type_kind_value items split by |, where kind 1 is a flat number
 * and kind 2 a percentage. The fixture remembers just the last frame it built, so a frame check
 * belongs after the call that filled that frame and before the next one is made.
 */
#include <gtest/gtest.h>

#include "features/heroes/HeroFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/StringTool.h"

namespace farsail::heroes::testing {
namespace {

using engine::TextAnchor;

// The expected texts rest on these names: type 4 shows as Atk, 5 as Def, 6 as Res and 7 as Hp,
// with 加成 added for a percentage, and icons 14 to 17 follow the type. Type 406 also reads Atk in
// the panels but has icon 46.
class PanelsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        // Equips 1 and 2 share suit 5, so wearing both grants its 2-piece text, and equip 6 worn
        // twice does the same for suit 6. Equips 3 and 4 name no suit and carry a single Def
        // value, which leaves the race bonus visible on its own.
        Table("equip", {RowOf<Table::equip>({{"id", "1"},
                                             {"quality", "3"},
                                             {"star", "2"},
                                             {"equipSuitId", "5"},
                                             {"MainAdditionValues", "406_1_100"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>({{"id", "2"},
                                             {"quality", "3"},
                                             {"star", "2"},
                                             {"equipSuitId", "5"},
                                             {"MainAdditionValues", "4_2_5"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>(
                            {{"id", "3"}, {"MainAdditionValues", "5_1_120"}, {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>(
                            {{"id", "4"}, {"MainAdditionValues", "5_1_125"}, {"equip_quality_star", "2"}}),
                        RowOf<Table::equip>({{"id", "6"},
                                             {"equipSuitId", "6"},
                                             {"MainAdditionValues", "5_1_1"},
                                             {"equip_quality_star", "1"}})});
        Table("equip_suit", {RowOf<Table::equip_suit>(
                                 {{"id", "5"}, {"towAddition", "7_1_40|4_1_9"}, {"fourAddition", "7_1_1"}}),
                             RowOf<Table::equip_suit>(
                                 {{"id", "6"}, {"towAddition", "406_2_20"}, {"fourAddition", "406_1_50"}})});
        // raceAddition is the percentage a piece gains when its race matches the hero's: 5 for
        // equip 3, 2 for equip 4.
        Table("equip_quality_star", {RowOf<Table::equip_quality_star>({{"id", "1"}, {"raceAddition", "5"}}),
                                     RowOf<Table::equip_quality_star>({{"id", "2"}, {"raceAddition", "2"}})});
        Table("hero", {RowOf<Table::hero>({{"id", "100"}, {"race", "2"}})});
        IconBundles();
    }

    // A grid inside a frame: frame / list / grid, the frame holding "point" and "nohave".
    engine::Transform* FramedGrid() {
        // Each call replaces m_frame, so the point and nohave markers that FrameShows reads belong
        // to the grid returned last.
        m_frame = Make("frame");
        Make("point", m_frame);
        Make("nohave", m_frame);
        return Grid(Make("list", m_frame));
    }
    // Needs a FramedGrid call first, since m_frame is null until then.
    bool FrameShows(std::string_view child) { return ActiveAt(&m_frame->GetTransform(), child); }

    // Reads the rows that Shown returns, in grid order. An empty path reads the text on the row
    // itself instead of on a child.
    static std::vector<std::string> Texts(engine::Transform* grid, std::string_view path = "text") {
        std::vector<std::string> out;
        for (engine::Transform* row : Shown(grid)) {
            out.push_back(TextAt(row, path));
        }
        return out;
    }
    static std::vector<std::string> Icons(engine::Transform* grid) {
        std::vector<std::string> out;
        for (engine::Transform* row : Shown(grid)) {
            out.push_back(IconAt(row));
        }
        return out;
    }
    static engine::Color Colour(engine::Transform* row) {
        return row->Owner().GetComponent<engine::ui::Image>()->GetColor();
    }

private:
    engine::SceneObject* m_frame = nullptr;
};

// The rolled Atk values 10 and 5 merge into +15, but the main 5% and the rolled 3% stay two rows
// instead of adding up to 8%. With showAwaken the panel lists just the awakening additions, Def 3
// + 4 = 7, even though needMain is true in that case.
TEST_F(PanelsTest, EquipmentSummaryVariants) {
    Piece(1, 1, 0, 0, 0, {{4, 1, 10}}, {{5, 1, 3}});
    Piece(2, 2, 0, 0, 0, {{4, 1, 5}, {7, 2, 2}, {4, 2, 3}}, {{5, 1, 4}});
    struct Case {
        const char* name;
        bool needMain, showAwaken;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // Main attributes: the flat 406 under the plain name, the percentage under kind 0
        // apart from the rolled 4_2; the suit's first 2-piece item (Hp 40) once.
        {"main", true, false, {"Atk +15", "Atk加成 +5%", "Atk加成 +3%", "Hp +40", "Hp加成 +2%", "Atk +100"}},
        {"no main", false, false, {"Atk +15", "Atk加成 +3%", "Hp +40", "Hp加成 +2%"}},
        {"awakening", true, true, {"Def +7"}},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps the rows of the previous one out of the comparison.
        engine::Transform* grid = FramedGrid();
        auto count = TableHelp::EquitAttribute({1, 2}, grid, c.needMain, c.showAwaken, 1);
        ASSERT_TRUE(count.ok()) << c.name << ": " << count.error();
        EXPECT_EQ(*count, static_cast<int32_t>(c.texts.size())) << c.name;
        EXPECT_EQ(Texts(grid), c.texts) << c.name;
        EXPECT_TRUE(FrameShows("point")) << c.name;
        EXPECT_FALSE(FrameShows("nohave")) << c.name;
    }
    engine::Transform* grid = FramedGrid();
    ASSERT_TRUE(TableHelp::EquitAttribute({1, 2}, grid, true, false, 1).ok());
    // Flat and percentage rows of one type share an icon, hence 14 three times. The last row reads
    // Atk too, and its icon is what tells it from the others.
    EXPECT_EQ(Icons(grid), (std::vector<std::string>{"14", "14", "14", "17", "17", "46"}));
    // No piece has id 9, and that is an error, unlike an empty id list, which succeeds with 0
    // rows.
    EXPECT_FALSE(TableHelp::EquitAttribute({9}, FramedGrid(), true, false, 1).ok());
}

// With nothing to list the call still succeeds. The frame swaps point for nohave, and both the
// grid and its first row are switched off, so no template row stays visible.
TEST_F(PanelsTest, AnEmptySummaryShowsNoHave) {
    engine::Transform* grid = FramedGrid();
    auto count = TableHelp::EquitAttribute({}, grid, true, false, 1);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 0);
    EXPECT_FALSE(FrameShows("point"));
    EXPECT_TRUE(FrameShows("nohave"));
    EXPECT_FALSE(grid->Owner().ActiveSelf());
    EXPECT_FALSE(grid->Child(0)->Owner().ActiveSelf());
    // This builds a second frame, so the nohave check below is about EquitAttributeAll and not
    // about the call above.
    auto all = TableHelp::EquitAttributeAll({}, FramedGrid(), 100, 1);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(*all, 0);
    EXPECT_TRUE(FrameShows("nohave"));
}

// The totals show a single Atk row made from the 406 records, the flat amount raised by the 406
// percentage; a percentage with nothing flat to raise gives no row. Def is the main attribute of
// equip 3 or 4. For equip 4 the bonus of 2.5 becomes 2 and the total 127, where rounding half up
// would give 128.
TEST_F(PanelsTest, TotalsFoldTheEquipmentOnlyTypes) {
    struct Case {
        const char* name;
        int32_t equip;
        int32_t race;
        std::vector<Add> adds;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // 406 flat 100 raised by its own 10%: Atk + 110; the 406 records are not listed.
        {"fold", 3, 0, {{406, 1, 100}, {406, 2, 10}}, {"Atk +110", "Def +120"}},
        {"no percentage", 3, 0, {{406, 1, 100}}, {"Atk +100", "Def +120"}},
        {"percentage alone", 3, 0, {{406, 2, 10}}, {"Def +120"}},
        // The hero's race: 120 x 5% = 6 more Def; 125 x 2% = 2.5 rounds to 2.
        {"race", 3, 2, {}, {"Def +126"}},
        {"race half to even", 4, 2, {}, {"Def +127"}},
        {"other race", 3, 1, {}, {"Def +120"}},
    };
    for (const Case& c : cases) {
        // Each case uses piece id 1 again, so the piece of the case before is dropped first.
        Tree().Our()->Item()->UserEquips()->clear();
        auto piece = Piece(1, c.equip, 0, 100, c.race);
        // Piece returns the object that the tree holds, so additions pushed here after its
        // creation still count in the call below.
        for (const Add& a : c.adds) {
            auto one = std::make_shared<TreeData::Additionsone>();
            one->AddType(a.type);
            one->ValueType(a.kind);
            one->Value(a.value);
            piece->Additions()->push_back(one);
        }
        engine::Transform* grid = FramedGrid();
        auto count = TableHelp::EquitAttributeAll({1}, grid, 100, 1);
        ASSERT_TRUE(count.ok()) << c.name << ": " << count.error();
        EXPECT_EQ(Texts(grid), c.texts) << c.name;
        EXPECT_EQ(*count, static_cast<int32_t>(c.texts.size())) << c.name;
    }
}

// Each piece is raised and rounded on its own before the sum. Piece 2 has its own 10% plus the
// suit's 20%, piece 1 just the suit's; pooling both pieces would give 110 x 1.3 = 143 instead of
// 120 + 13 = 133. Def +2 is the main value 1 of equip 6, counted once per piece.
TEST_F(PanelsTest, TotalsFoldWithTheSuitPercentages) {
    // Two pieces of suit 6: its 2-piece text gives U[406_2] = 20 (the 4-piece text is not granted).
    Piece(1, 6, 0, 100, 0, {{406, 1, 100}});               // 100 + round(100 x 20%) = 120
    Piece(2, 6, 0, 100, 0, {{406, 1, 10}, {406, 2, 10}});  // 10 + round(10 x 30%) = 13
    engine::Transform* grid = FramedGrid();
    auto count = TableHelp::EquitAttributeAll({1, 2}, grid, 100, 1);
    ASSERT_TRUE(count.ok()) << count.error();
    EXPECT_EQ(Texts(grid), (std::vector<std::string>{"Atk +133", "Def +2"}));
    EXPECT_FALSE(TableHelp::EquitAttributeAll({1}, FramedGrid(), 555, 1).ok()) << "no hero row";
}

// Keys are type_kind, and values added under one key accumulate: 5 + 6 = 11 for 4_1. Types ascend,
// but within type 4 the kinds go 1, 2, 0, so sorting the kind as a plain number would put 4_0 in
// the wrong place. Kinds 0 and 2 both carry the % sign.
TEST_F(PanelsTest, OrderCPutsFlatBeforePercentageOfOneSort) {
    TableHelp::Summary summary;
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 7, 2, 1).ok());
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 4, 2, 2).ok());
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 7, 1, 3).ok());
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 4, 0, 4).ok());
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 4, 1, 5).ok());
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 4, 1, 6).ok());
    auto sorted = TableHelp::SortOrderC(summary);
    ASSERT_TRUE(sorted.ok());
    std::vector<std::string> keys;
    for (const auto& [key, rec] : *sorted) {
        keys.push_back(key + "=" + Format(rec->num) + rec->modify);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"4_1=11", "4_2=2%", "4_0=4%", "7_1=3", "7_2=1%"}));
}

TEST_F(PanelsTest, MaximumTintAndMarkers) {
    TableMgr::Instance().InitEquipAdditions();
    // The key joins the attribute name with the quality and star of the equip, Atk, 3 and 2 for
    // equip 1. With 15 as the maximum, the record of 15 is tinted and the one of 14 stays white.
    TableMgr::Instance().EquipMaxAdditions->emplace("Atk32", 15);
    auto rec = [](const char* str, float num, const char* modify, int32_t type) {
        auto r = std::make_shared<BaseEquitAttirbuteData>();
        r->str = str;
        r->num = num;
        r->modify = modify;
        r->addType = type;
        return r;
    };
    TableHelp::Records records{rec("Atk", 15, "", 4), rec("Atk", 14, "", 4), rec("Def", 7, "", 5)};
    TableHelp::MarkerStates states;
    // States are looked up by type and then by the record's modify text, and state 1 switches on
    // the new marker. The Def record has an empty modify, so the state stored under "%" does not
    // reach it.
    states[4][""] = 1;
    states[5]["%"] = 2;
    engine::Transform* grid = Grid();
    auto maxima = TableHelp::ShowEquitBaseItems1(records, grid, states, 1);
    ASSERT_TRUE(maxima.ok()) << maxima.error();
    // Each entry is the type, a bar and the row text. The one record at its maximum appears twice,
    // so the length of this list is not the number of tinted rows.
    EXPECT_EQ(*maxima, (std::vector<std::string>{"4|Atk +15", "4|Atk +15"}));
    auto rows = Shown(grid);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Colour(rows[0]), (engine::Color{1, 0.92f, 0.7f, 1}));
    EXPECT_EQ(Colour(rows[1]), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Colour(rows[2]), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Texts(grid), (std::vector<std::string>{"Atk +15", "Atk +14", "Def +7"}));
    EXPECT_TRUE(ActiveAt(rows[0], "new"));
    EXPECT_FALSE(ActiveAt(rows[0], "attrup"));
    EXPECT_FALSE(ActiveAt(rows[2], "new"));
    EXPECT_FALSE(ActiveAt(rows[2], "attrup")) << "state 2 is filed under \"%\"";
    EXPECT_FALSE(TableHelp::ShowEquitBaseItems1(records, Grid(), states, 99).ok())
        << "the list form needs an equip";

    // The map form: equip 99 is no equip, so quality and star are 0 and nothing is at its maximum.
    TableHelp::Summary summary;
    // Type 4 of kind 1 becomes a record named Atk, so the same maximum of 15 applies to it once
    // quality 3 and star 2 are known.
    ASSERT_TRUE(TableHelp::AddToSummary(summary, 4, 1, 15).ok());
    engine::Transform* other = Grid();
    ASSERT_TRUE(TableHelp::ShowEquitBaseItems(summary, other, 99, false).ok());
    EXPECT_EQ(Colour(Shown(other)[0]), (engine::Color{1, 1, 1, 1}));
    // This map form writes the value without a plus sign, unlike the list form above.
    EXPECT_EQ(Texts(other), (std::vector<std::string>{"Atk 15"}));
    // The same summary with equip 1 leads to the key Atk32 again, and 15 reaches the maximum.
    engine::Transform* tinted = Grid();
    ASSERT_TRUE(TableHelp::ShowEquitBaseItems(summary, tinted, 1, true).ok());
    EXPECT_EQ(Colour(Shown(tinted)[0]), (engine::Color{1, 0.92f, 0.7f, 1}));
}

// Runs the row fillers side by side. They differ in rounding, plus sign, spacing and whether the
// text sits on the row or on a child, so replacing one with another changes what is displayed even
// for equal records. The 2.5 and 1.25 values make the rounding visible.
TEST_F(PanelsTest, ListFillersAlignmentAndSums) {
    auto recs = TableHelp::GetAttributes("4_1_10|7_2_2.5");
    ASSERT_TRUE(recs.ok());
    struct Case {
        size_t count;
        bool needMiddle;
        TextAnchor anchor;
    };
    // needMiddle centres the text of a lone row; with two rows the text goes left in spite of it.
    const Case cases[] = {{1, true, TextAnchor::MiddleCenter},
                          {2, true, TextAnchor::MiddleLeft},
                          {1, false, TextAnchor::MiddleLeft}};
    for (const Case& c : cases) {
        TableHelp::Records some(recs->begin(), recs->begin() + static_cast<std::ptrdiff_t>(c.count));
        engine::Transform* grid = Grid();
        ASSERT_TRUE(TableHelp::ShowEquitBaseItems(some, grid, "text", c.needMiddle, true).ok());
        EXPECT_EQ(Shown(grid)[0]->Find("text")->Owner().GetComponent<engine::ui::Text>()->Alignment(),
                  c.anchor)
            << c.count << " " << c.needMiddle;
    }
    engine::Transform* grid = Grid();
    ASSERT_TRUE(TableHelp::ShowEquitBaseItems(*recs, grid, "text", false, true).ok());
    // This form puts two spaces before the value and keeps the fraction, 2.5, which other fillers
    // below round away.
    EXPECT_EQ(Texts(grid), (std::vector<std::string>{"Atk  +10", "Hp加成  +2.5%"}));
    EXPECT_EQ(Icons(grid), (std::vector<std::string>{"14", "17"}));

    // With adds: a record of the same type shows the sum, without sign.
    TreeData::UserEquipsone piece;
    // The added record has kind 1 while the listed Hp has kind 2: matching goes by type alone, so
    // 2.5 + 1.25 = 3.75 is shown with the % of the listed record. Atk has no match and keeps its
    // plus sign.
    auto one = std::make_shared<TreeData::Additionsone>();
    one->AddType(7);
    one->ValueType(1);
    one->Value(1.25f);
    piece.Additions()->push_back(one);
    engine::Transform* summed = Grid();
    ASSERT_TRUE(
        TableHelp::ShowAttributes("4_1_10|7_2_2.5", summed, "", false, false, piece.Additions().get(), true)
            .ok());
    EXPECT_EQ(Texts(summed, ""), (std::vector<std::string>{"Atk +10", "Hp加成 3.75%"}));
    EXPECT_EQ(Icons(summed), (std::vector<std::string>{"", ""})) << "no icon without needIcon";

    // ShowEuqitBaseItems and ShowEquitBaseItems are two functions whose names are easily mixed up.
    // This one rounds, and 2.5 becomes 3 here, whereas the race bonus of 2.5 in the totals becomes
    // 2.
    engine::Transform* plain = Grid();
    ASSERT_TRUE(TableHelp::ShowEuqitBaseItems(*recs, plain).ok());
    EXPECT_EQ(Texts(plain), (std::vector<std::string>{"Atk +10", "Hp加成 +3%"}));
    // The two 7_2 entries merge into 2%, and Def comes first because type 5 sorts before type 7,
    // not because of its place in the list.
    engine::Transform* awaken = Grid();
    ASSERT_TRUE(TableHelp::ShowOneEquitAttribute(
                    awaken, *Piece(5, 1, 0, 0, 0, {}, {{7, 2, 1}, {5, 1, 2}, {7, 2, 1}})->AwakenAdditions())
                    .ok());
    EXPECT_EQ(Texts(awaken, ""), (std::vector<std::string>{"Def +2", "Hp加成 +2%"}));

    // Keyed records in ascending key order, on the row itself.
    farsail::OrderedMap<int32_t, TableHelp::Record> keyed{{9, (*recs)[0]}, {2, (*recs)[1]}};
    engine::Transform* byKey = Grid();
    ASSERT_TRUE(TableHelp::ShowBaseItems(keyed, byKey).ok());
    EXPECT_EQ(Texts(byKey, ""), (std::vector<std::string>{"Hp加成 +3%", "Atk +10"}));
    // Rolled additions in order A with icons; the inscription's senior list with "+".
    engine::Transform* rolled = Grid();
    // Here 1.25 is written in full and without a sign, while ShowOneAddition below turns the same
    // addition into +1.
    ASSERT_TRUE(TableHelp::ShowEquipAssiAttributes(*piece.Additions(), rolled, "text", true, false).ok());
    EXPECT_EQ(Texts(rolled), (std::vector<std::string>{"Hp  1.25"}));
    EXPECT_EQ(Shown(rolled)[0]->Find("text")->Owner().GetComponent<engine::ui::Text>()->Alignment(),
              TextAnchor::MiddleCenter);
    // The text lists Def before Atk, yet the rows come out in type order.
    Table("inscriptions", {RowOf<Table::inscriptions>({{"id", "1"}, {"SeniorAddition", "5_2_4|4_1_2"}})});
    engine::Transform* senior = Grid();
    ASSERT_TRUE(TableHelp::ShowInsAssiAttributes(1, senior, "text", true, false).ok());
    EXPECT_EQ(Texts(senior), (std::vector<std::string>{"Atk +2", "Def加成 +4%"}));
    EXPECT_EQ(Icons(senior), (std::vector<std::string>{"14", "15"}));
    engine::Transform* single = Grid();
    ASSERT_TRUE(TableHelp::ShowOneAddition(*one, single->Child(0)).ok());
    EXPECT_EQ(TextAt(single->Child(0), "text"), "Hp +1");

    TreeData::StarAddition star;
    star.AddType(6);
    star.ValueType(1);
    star.Value(8);
    // ShowOneAddition fills the row it is given, so it gets the child and not the grid.
    engine::Transform* row = Grid()->Child(0);
    ASSERT_TRUE(TableHelp::ShowOneAddition(star, row).ok());
    EXPECT_EQ(TextAt(row, "text"), "Res +8");
    EXPECT_EQ(IconAt(row), "16");
}

// Each line shows what its star adds to the star before, and star 1 shows everything. Star 2
// repeats 4_1_10 and skill 5, which leaves Def+20. Star 3 raises Def from 20 to 25 but has as many
// items as star 2, so just its new skill is named: the number of items decides, not their values.
TEST_F(PanelsTest, ExclusiveInscriptionStarLines) {
    Table("inscriptions", {RowOf<Table::inscriptions>({{"id", "11"},
                                                       {"star", "1"},
                                                       {"heroId", "100"},
                                                       {"SeniorAddition", "4_1_10"},
                                                       {"skillId", "5"}}),
                           RowOf<Table::inscriptions>({{"id", "12"},
                                                       {"star", "2"},
                                                       {"heroId", "100"},
                                                       {"SeniorAddition", "4_1_10|5_1_20"},
                                                       {"skillId", "5"}}),
                           RowOf<Table::inscriptions>({{"id", "13"},
                                                       {"star", "3"},
                                                       {"heroId", "100"},
                                                       {"SeniorAddition", "4_1_10|5_1_25"},
                                                       {"skillId", "6"}}),
                           RowOf<Table::inscriptions>({{"id", "14"},
                                                       {"star", "4"},
                                                       {"heroId", "100"},
                                                       {"SeniorAddition", "4_1_10|5_1_25"},
                                                       {"skillId", "6"}}),
                           RowOf<Table::inscriptions>({{"id", "20"}, {"heroId", "0"}})});
    // The descriptions are found under ids built from skillId: 5 leads to row 5001 and 6 to row
    // 6001.
    Table("skill_effect", {RowOf<Table::skill_effect>({{"id", "5001"}, {"desc", "技能甲"}}),
                           RowOf<Table::skill_effect>({{"id", "6001"}, {"desc", "技能乙"}})});
    // InsSkill is keyed by heroId and lists pairs of star and inscription id. It has to be
    // emplaced before it is dereferenced to add hero 100.
    TableMgr& mgr = TableMgr::Instance();
    mgr.InsSkill.emplace();
    // Listed out of order: the lines go by ascending star.
    (*mgr.InsSkill)[100] = {{3, 13}, {1, 11}, {4, 14}, {2, 12}};

    engine::Transform* grid = Grid();
    ASSERT_TRUE(TableHelp::ShowHeroInsItems(grid, 12).ok());
    // The two bytes are U+00A0 in UTF-8, so an ordinary space in the expected text would not
    // match. They need a literal of their own: a hex escape runs on through hex digits, and the A
    // of Atk or the D of Def right behind it would be swallowed.
    const std::string nbsp = "\xC2\xA0";
    // The fourth row exists although it is hidden, so the rows are taken by Child, which counts
    // hidden ones too.
    ASSERT_EQ(grid->ChildCount(), 4);
    std::vector<engine::Transform*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(grid->Child(i));
    }
    EXPECT_EQ(TextAt(rows[0], "text"), "1星:" + nbsp + "Atk+10,技能甲");  // below: plain
    EXPECT_EQ(TextAt(rows[1], "text"), StringTool::ChangeGreenColor1("2星:" + nbsp + "Def+20"));  // current
    EXPECT_EQ(TextAt(rows[2], "text"),
              StringTool::ChangeGreyColor("3星:" + nbsp + "技能乙"));  // same length, new skill
    EXPECT_FALSE(ActiveAt(rows[3])) << "nothing new at star 4";
    // The current star has unlock on and lock off, the star above it the reverse, so both markers
    // are checked on each row.
    EXPECT_TRUE(ActiveAt(rows[1], "unlock"));
    EXPECT_FALSE(ActiveAt(rows[1], "lock"));
    EXPECT_TRUE(ActiveAt(rows[2], "lock"));
    EXPECT_FALSE(ActiveAt(rows[2], "unlock"));

    // A common inscription has no star lines: the grid is left alone.
    engine::Transform* untouched = Grid();
    // Inscription 20 has heroId 0. The call succeeds without adding rows, and the single template
    // row keeps its empty text.
    ASSERT_TRUE(TableHelp::ShowHeroInsItems(untouched, 20).ok());
    EXPECT_EQ(untouched->ChildCount(), 1);
    EXPECT_EQ(TextAt(untouched->Child(0), "text"), "");
}

}  // namespace
}  // namespace farsail::heroes::testing
