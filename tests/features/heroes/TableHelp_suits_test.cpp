#include <gtest/gtest.h>

#include "features/heroes/HeroFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/StringTool.h"

namespace farsail::heroes::testing {
namespace {

class SuitsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        // equip id = 100 x suit + part; quality 3, type 1, star 3 unless named.
        std::vector<std::string> rows;
        auto add = [&](int32_t id, int32_t suit, int32_t part, int32_t quality = 3, int32_t type = 1,
                       int32_t star = 3) {
            rows.push_back(RowOf<Table::equip>({{"id", std::to_string(id)},
                                                {"equipSuitId", std::to_string(suit)},
                                                {"equip_part_type", std::to_string(part)},
                                                {"quality", std::to_string(quality)},
                                                {"equip_type", std::to_string(type)},
                                                {"star", std::to_string(star)},
                                                {"MainAdditionValues", "4_1_1"}}));
        };
        for (int32_t part = 1; part <= 6; ++part) {
            add(500 + part, 5, part);
            add(700 + part, 7, part);
            add(part, 0, part);  // no suit
        }
        add(901, 9, 1, 3, 2);     // another armour type
        add(902, 9, 2, 4);        // another quality
        add(903, 9, 3, 3, 1, 5);  // five stars
        Table("equip", rows);
        Table("equip_suit", {RowOf<Table::equip_suit>({{"id", "5"},
                                                       {"towAddition", "4_1_10|5_1_1"},
                                                       {"fourAddition", "406_2_5"},
                                                       {"sixAddition", "7_2_3"}}),
                             RowOf<Table::equip_suit>({{"id", "7"},
                                                       {"towAddition", "6_1_2"},
                                                       {"fourAddition", "6_1_4"},
                                                       {"sixAddition", "6_1_6"}})});
    }
    static std::vector<std::string> Types(const TableHelp::Additions& list) {
        std::vector<std::string> out;
        for (const auto& a : list) {
            out.push_back(Format(a->AddType()) + "_" + Format(a->ValueType()) + "_" + Format(a->Value()));
        }
        return out;
    }
    static std::vector<std::pair<int32_t, std::string>> Pairs(const TableHelp::PartMap& m) {
        return {m.begin(), m.end()};
    }
};

TEST_F(SuitsTest, BonusesGrantedByPieceCount) {
    struct Case {
        std::vector<int32_t> equips;
        std::vector<std::string> bonus;
    };
    const Case cases[] = {
        {{501}, {}},
        {{501, 1, 2}, {}},         // suit 0 pieces count nothing
        {{501, 502}, {"4_1_10"}},  // only the first item of a text
        {{501, 502, 503, 504, 505}, {"4_1_10", "406_2_5"}},
        {{501, 502, 503, 504, 505, 506}, {"4_1_10", "406_2_5", "7_2_3"}},
        {{701, 501, 702, 502, 503, 504}, {"6_1_2", "4_1_10", "406_2_5"}},
        // The same equip twice: both count, the id is marked once the group is counted.
        {{501, 501, 501}, {"4_1_10"}},
    };
    for (const Case& c : cases) {
        Tree().Our()->Item()->UserEquips()->clear();
        std::vector<int32_t> serials;
        for (size_t i = 0; i < c.equips.size(); ++i) {
            Piece(static_cast<int32_t>(i + 1), c.equips[i]);
            serials.push_back(static_cast<int32_t>(i + 1));
        }
        auto bonus = TableHelp::GetSuitAddtion(serials);
        ASSERT_TRUE(bonus.ok()) << bonus.error();
        EXPECT_EQ(Types(*bonus), c.bonus) << c.equips.size() << " pieces";
    }
    EXPECT_EQ(TableHelp::GetSuitAddtion({99}).error(), "Our.Item.UserEquips: no piece 99");
}

TEST_F(SuitsTest, PieceCountsOfASet) {
    // Hero 100: slots 0..2 suit 5, slot 3 and 4 no suit, slot 7 (orange set) suit 5.
    const std::pair<int32_t, int32_t> slots[] = {{0, 501}, {1, 502}, {2, 503}, {3, 4}, {4, 5}, {7, 504}};
    int32_t serial = 1;
    farsail::OrderedMap<int32_t, int32_t> byEquip;
    for (const auto& [slot, equip] : slots) {
        Piece(serial, equip, 0, 100);
        Wear(100, slot, serial);
        byEquip.emplace(slot, equip);
        ++serial;
    }
    const auto& equips = *Tree().Our()->Hero()->HaveHeroDic()->Find("100")->Equips();
    struct Case {
        int32_t pos;
        int32_t set;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "(3/6)"},
        {3, 0, "(2/6)"},  // suit 0 counts suit 0
        {7, 1, "(1/6)"},
        {0, 1, "(2/6)"},  // the set's slots only, the piece itself counted once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*TableHelp::GetSuitHaveNum(c.pos, equips, c.set), c.text) << c.pos << "/" << c.set;
        EXPECT_EQ(*TableHelp::GetOhterSuitHaveNum(c.pos, byEquip, c.set), c.text) << c.pos << "/" << c.set;
    }
    EXPECT_FALSE(TableHelp::GetSuitHaveNum(5, equips, 0).ok());
    EXPECT_FALSE(TableHelp::GetOhterSuitHaveNum(5, byEquip, 0).ok());
}

TEST_F(SuitsTest, SuitLinesGreyAboveThePiecesWorn) {
    const std::vector<std::string> texts = {"4_1_10", "406_2_5", "7_2_3"};
    const std::string lines[] = {"2件套属性:Atk +10.00", "4件套属性:EqAtk +5.00%", "6件套属性:Hp加成 +3.00%"};
    for (int32_t have = 0; have <= 6; ++have) {
        engine::Transform* grid = Grid();
        ASSERT_TRUE(TableHelp::ShowEquitSuit(texts, grid, have).ok());
        auto rows = Shown(grid);
        ASSERT_EQ(rows.size(), 3u);
        for (int32_t i = 0; i < 3; ++i) {
            const bool lit = i < have / 2;
            EXPECT_EQ(TextAt(rows[static_cast<size_t>(i)]),
                      lit ? lines[i] : StringTool::ChangeGreyColor(lines[i]))
                << have << " pieces, row " << i;
        }
        engine.DestroyImmediate(&grid->Owner());
    }
    // The count text of a detail: "(5/6)" lights two rows; an empty one none.
    Piece(1, 501);
    for (const auto& [suitStr, lit] :
         std::vector<std::pair<std::string, int>>{{"(5/6)", 2}, {"()", 0}, {"", 0}}) {
        engine::Transform* grid = Grid();
        ASSERT_TRUE(TableHelp::ShowSuitEquitAttributes(501, grid, suitStr).ok());
        auto rows = Shown(grid);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(TextAt(rows[1]), lit == 2 ? lines[1] : StringTool::ChangeGreyColor(lines[1])) << suitStr;
        engine.DestroyImmediate(&grid->Owner());
    }
    EXPECT_FALSE(TableHelp::ShowSuitEquitAttributes(501, Grid(), "(x/6)").ok());
    // An equip without a suit shows no line.
    engine::Transform* none = Grid();
    ASSERT_TRUE(TableHelp::ShowSuitEquitAttributes(1, none, "(1/6)").ok());
    EXPECT_TRUE(Shown(none).empty());
}

TEST_F(SuitsTest, OneKeyWithFewerThanSixParts) {
    auto p10 = Piece(10, 501, 5, 0);
    auto p2 = Piece(2, 501, 5, 0);  // ties with 10: "10" sorts before "2" as text
    Piece(3, 502, 9, 200);          // worn by another hero
    Piece(4, 901, 9, 0);            // another armour type
    Piece(5, 999, 9, 0);            // no equip row: left out
    Piece(6, 2, 1, 100);            // worn by this hero, no suit
    Piece(7, 902, 9, 0);            // another quality
    Piece(8, 503, 1, 0)->State(1);  // part 3
    Piece(9, 503, 1, 0);            // same but lower State
    auto chosen = TableHelp::GetEquipOneKey("3_0_1", 100);
    ASSERT_TRUE(chosen.ok()) << chosen.error();
    EXPECT_EQ(Pairs(*chosen), (std::vector<std::pair<int32_t, std::string>>{{1, "10"}, {3, "8"}, {2, "6"}}));
    EXPECT_FALSE(TableHelp::GetEquipOneKey("3_0", 100).ok());
    EXPECT_FALSE(TableHelp::GetEquipOneKey("3_x_y", 100).ok());
}

TEST_F(SuitsTest, RankingOrder) {
    Piece(1, 503, 1);  // star 3
    Piece(2, 903, 1);  // star 5
    Piece(3, 503, 2);  // higher Lv
    Piece(4, 503, 1)->State(1);
    Piece(11, 503, 1);
    auto ranked = TableHelp::RankPieces({"1", "2", "3", "4", "11"});
    ASSERT_TRUE(ranked.ok());
    EXPECT_EQ(*ranked, (std::vector<std::string>{"2", "3", "4", "1", "11"}));
}

TEST_F(SuitsTest, OptimalSuitPlacement) {
    for (int32_t s = 1; s <= 40; ++s) {
        Piece(s, 501);
    }
    TableHelp::PartsMap parts;
    for (int32_t p = 1; p <= 6; ++p) {
        parts[p] = {Format(10 + p), Format(20 + p)};
    }
    struct Case {
        const char* name;
        TableHelp::SuitPartMap suitPart;
        std::vector<std::pair<int32_t, std::string>> result;
    };
    const Case cases[] = {
        // Best suit 5 with 3 parts (n = 2): two uncontested pieces, the contested one
        // has no room; part 3 takes the next piece of its list.
        {"three parts",
         {{5, {{1, "11"}, {2, "12"}, {3, "13"}}}, {7, {{3, "23"}, {4, "24"}}}},
         {{1, "11"}, {2, "12"}, {3, "23"}, {4, "14"}, {5, "15"}, {6, "16"}}},
        // Three uncontested parts of a 3-part suit: n = 2 placements; part 3 takes the
        // first piece of its list.
        {"no more than n",
         {{5, {{1, "21"}, {2, "22"}, {3, "23"}}}, {7, {{4, "14"}}}},
         {{1, "21"}, {2, "22"}, {3, "13"}, {4, "14"}, {5, "15"}, {6, "16"}}},
        // A tie on part count prefers the larger suit id; with n = 0 its one part is not
        // placed, and every part takes the first piece of its list.
        {"tie of one",
         {{5, {{1, "21"}}}, {7, {{2, "22"}}}},
         {{1, "11"}, {2, "12"}, {3, "13"}, {4, "14"}, {5, "15"}, {6, "16"}}},
        // Five uncontested parts (n = 4): four placed, the fifth part from its list.
        {"five of a suit",
         {{5, {{1, "21"}, {2, "22"}, {3, "23"}, {4, "24"}, {5, "25"}}}},
         {{1, "21"}, {2, "22"}, {3, "23"}, {4, "24"}, {5, "15"}, {6, "16"}}},
        // Four parts, two contested: n = 4, two uncontested placed, both candidates fit.
        {"candidates placed",
         {{5, {{1, "21"}, {2, "22"}, {3, "23"}, {4, "24"}}}, {7, {{3, "13"}, {4, "14"}}}},
         {{1, "21"}, {2, "22"}, {3, "23"}, {4, "24"}, {5, "15"}, {6, "16"}}},
    };
    log.Clear();
    for (const Case& c : cases) {
        auto result = TableHelp::CheckOptimalSuit(c.suitPart, parts, {});
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
        EXPECT_EQ(Pairs(*result), c.result) << c.name;
    }
    // n of each case at error level.
    std::vector<std::string> logged;
    for (const auto& line : log.Lines()) {
        logged.push_back(line.message);
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"2", "2", "0", "4", "4"}));
    // Fewer than six parts or no suit: the best piece of each part, unchanged.
    TableHelp::PartMap best{{1, "11"}};
    TableHelp::PartsMap five = parts;
    five.erase(6);
    EXPECT_EQ(Pairs(*TableHelp::CheckOptimalSuit({{5, {{1, "21"}}}}, five, best)), Pairs(best));
    EXPECT_EQ(Pairs(*TableHelp::CheckOptimalSuit({}, parts, best)), Pairs(best));
    // A part whose list ran dry is a failure.
    TableHelp::PartsMap dry = parts;
    dry[6] = {};
    EXPECT_FALSE(TableHelp::CheckOptimalSuit({{5, {{1, "21"}}}}, dry, {}).ok());
}

TEST_F(SuitsTest, OneKeyPrefersAnEvenSuit) {
    // Hero 100 choosing purple type 1: suit 7 has 4 parts, suit 5 the two others.
    int32_t serial = 1;
    for (int32_t part = 1; part <= 6; ++part) {
        Piece(serial++, part, 1);  // a plain piece of every part
    }
    for (int32_t part = 1; part <= 4; ++part) {
        Piece(serial++, 700 + part, 0);  // lower Lv than the plain ones
    }
    Piece(serial++, 505, 0);
    Piece(serial++, 506, 0);
    auto chosen = TableHelp::GetEquipOneKey("3_0_1", 100);
    ASSERT_TRUE(chosen.ok()) << chosen.error();
    // Suit 7 (4 parts, n = 4) fills parts 1..4; parts 5 and 6 take their best pieces.
    EXPECT_EQ(Pairs(*chosen), (std::vector<std::pair<int32_t, std::string>>{
                                  {1, "7"}, {2, "8"}, {3, "9"}, {4, "10"}, {5, "5"}, {6, "6"}}));
}

}  // namespace
}  // namespace farsail::heroes::testing
