/*
 * Checks how TableHelp turns attribute texts into named, sorted records and how it merges, levels
 * and prints them. Texts are items "type_kind_value" joined by "|"; names and sort positions come
 * from the hero_value rows of HeroFixture. The calls return a result that may hold an error, so
 * tests assert ok() before reading a list and compare it through Show. Expected strings therefore
 * cover name, number, percent sign and type together.
 */
#include <gtest/gtest.h>

#include "features/heroes/HeroFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/RegexTool.h"

namespace farsail::heroes::testing {
namespace {

// Adds the inscription tables to HeroFixture; only tests that call Inscriptions() get them.
class AttributesTest : public HeroFixture {
protected:
    void Inscriptions() {
        // Row 1 is general (heroId 0) and has both addition lists and a skill. Row 2 belongs to
        // one hero and has no skill. Row 3 has no additions, and its skill 99 has no effect row.
        Table("inscriptions", {RowOf<Table::inscriptions>({{"id", "1"},
                                                           {"Addition", "4_2_10|5_1_20"},
                                                           {"SeniorAddition", "7_1_30|4_1_5"},
                                                           {"InscriptionUp_type", "2"},
                                                           {"heroId", "0"},
                                                           {"skillId", "12"}}),
                               RowOf<Table::inscriptions>({{"id", "2"},
                                                           {"Addition", "4_1_10"},
                                                           {"InscriptionUp_type", "1"},
                                                           {"heroId", "100001"},
                                                           {"skillId", "0"}}),
                               RowOf<Table::inscriptions>({{"id", "3"}, {"skillId", "99"}})});
        // The row id is the level. Its text holds groups "number&items" separated by "^", and the
        // inscription's InscriptionUp_type picks the group: inscription 1 has type 2, so at level
        // 2 it reads "4_2_2.5|8_1_1".
        Table("inscriptions_lv_up",
              {RowOf<Table::inscriptions_lv_up>({{"id", "1"}, {"InscriptionUp_type", "1&4_1_0"}}),
               RowOf<Table::inscriptions_lv_up>(
                   {{"id", "2"}, {"InscriptionUp_type", "1&7_1_3|4_2_1^2&4_2_2.5|8_1_1^3&5_1_9"}})});
        // A skill's first effect has the skill id followed by 001: skill 12 reads 12001, and skill
        // 0 ends up at row 1.
        Table("skill_effect", {RowOf<Table::skill_effect>({{"id", "12001"}, {"desc", "造成120点伤害"}}),
                               RowOf<Table::skill_effect>({{"id", "1"}, {"desc", "零号"}})});
    }
};

TEST_F(AttributesTest, NamingRuleByTypeAndKind) {
    struct Case {
        const char* item;
        const char* record;
    };
    // Type and kind decide the name together. 406 becomes "Atk" only when flat; as a percentage it
    // stays "EqAtk" and gets no suffix, as 406 lies outside 4..7. The type field keeps the
    // original 406 in both cases.
    const Case cases[] = {
        {"406_1_30", "Atk|30||406"},                            // flat equipment-only: the plain name of 4
        {"409_1_7", "Hp|7||409"},                               // 409 stands for 7
        {"406_2_5", "EqAtk|5|%|406"},                           // percentage keeps its own name
        {"4_2_10", "Atk加成|10|%|4"},                           // a percentage of 4..7 gets the suffix
        {"7_3_1.5", "Hp加成|1.5|%|7"},                          // any kind but "1" is a percentage
        {"4_1_10", "Atk|10||4"},       {"8_2_3", "Spd|3|%|8"},  // no suffix outside 4..7, still "%"
        {"8_1_3", "Spd|3||8"},
    };
    for (const Case& c : cases) {
        auto recs = TableHelp::GetBaseAttributes({c.item}, false);
        // Stops here on failure, because dereferencing a failed result or indexing an empty list
        // would not be valid.
        ASSERT_TRUE(recs.ok()) << c.item << ": " << recs.error();
        ASSERT_EQ(recs->size(), 1u) << c.item;
        EXPECT_EQ(Show((*recs)[0]), c.record) << c.item;
    }
}

// The result is the base value plus growth times level. For row 1 at level 4 that is 10.5 + 3 x 4
// = 22.5, and level 0 leaves the base. The product is formed in 32-bit integers before it meets
// the float, which the wrapping case pins down.
TEST_F(AttributesTest, MainAttributeGrowsByIntegerProduct) {
    Table("equip",
          {RowOf<Table::equip>({{"id", "1"}, {"MainAdditionValues", "4_1_10.5"}, {"AdditionGrowth", "3"}}),
           RowOf<Table::equip>({{"id", "2"}, {"MainAdditionValues", "5_2_1"}, {"AdditionGrowth", "2"}}),
           RowOf<Table::equip>(
               {{"id", "3"}, {"MainAdditionValues", "4_1_10"}, {"AdditionGrowth", "2147483647"}}),
           RowOf<Table::equip>({{"id", "4"}, {"MainAdditionValues", "4_1"}})});
    struct Case {
        int32_t id;
        int32_t lv;
        const char* record;
    };
    const Case cases[] = {
        {1, 4, "Atk|22.5||4"},
        {1, 0, "Atk|10.5||4"},
        {2, 5, "Def加成|11|%|5"},
        {3, 2, "Atk|8||4"},  // 2147483647 x 2 wraps to -2 in 32 bits
    };
    for (const Case& c : cases) {
        auto rec = TableHelp::EuipMainAttribute(c.id, c.lv);
        ASSERT_TRUE(rec.ok()) << rec.error();
        EXPECT_EQ(Show(*rec), c.record) << c.id << " lv " << c.lv;
    }
    auto malformed = TableHelp::EuipMainAttribute(4, 1);
    ASSERT_FALSE(malformed.ok());
    // Only the offending item is looked for in the message, so its wording may change. The
    // missing-row message below is compared in full.
    EXPECT_NE(malformed.error().find("4_1"), std::string::npos) << malformed.error();
    auto missing = TableHelp::EuipMainAttribute(77, 1);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "equip: no row 77");
}

TEST_F(AttributesTest, ListsSortedInOrderAAndCutAtAnEmptyItem) {
    // Sort 0 types (Spd, Crit) first in input order, then ascending Sort, equal Sort by name.
    auto sorted = TableHelp::GetAttributes("7_1_1|4_2_2|9_1_3|4_1_4|8_1_5|5_1_6");
    ASSERT_TRUE(sorted.ok()) << sorted.error();
    // The input has Atk as a percentage before the flat one; both have Sort 1, so the name decides
    // and "Atk" comes before its suffixed form. Crit precedes Spd because it stands first in the
    // input.
    EXPECT_EQ(Show(*sorted), (std::vector<std::string>{"Crit|3||9", "Spd|5||8", "Atk|4||4", "Atk加成|2|%|4",
                                                       "Def|6||5", "Hp|1||7"}));

    auto empty = TableHelp::GetAttributes("");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
    // The empty first item ends the reading at once, so the valid item behind it is never used and
    // the call still succeeds.
    auto firstEmpty = TableHelp::GetBaseAttributes({"", "4_1_1"}, true);
    ASSERT_TRUE(firstEmpty.ok());
    EXPECT_TRUE(firstEmpty->empty());
    // An empty item in the middle returns what came before it, unsorted.
    auto cut = TableHelp::GetAttributes("7_1_1|4_1_2||5_1_3");
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(Show(*cut), (std::vector<std::string>{"Hp|1||7", "Atk|2||4"}));

    // Unlike an empty item, a malformed one fails the whole call: too few fields, a type or value
    // that is not a number, or an unknown type after a good item. No partial list is returned.
    for (const char* bad : {"4_1", "x_1_2", "4_1_abc", "4_1_2|77_1_1"}) {
        auto r = TableHelp::GetAttributes(bad);
        EXPECT_FALSE(r.ok()) << bad;
    }
    auto unknown = TableHelp::GetAttributes("77_1_1");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), "hero_value: no row 77");
}

TEST_F(AttributesTest, OrderBTiesFlatBeforePercent) {
    TreeData::AwakenAdditionsone a, b, c;
    auto make = [](int32_t t, int32_t k, float v) {
        auto one = std::make_shared<TreeData::AwakenAdditionsone>();
        one->AddType(t);
        one->ValueType(k);
        one->Value(v);
        return one;
    };
    // Def is given as a percentage first and flat second, so input order cannot produce the
    // expected result by accident.
    TableHelp::Awakens list{make(5, 2, 1), make(5, 1, 2), make(4, 2, 3), make(8, 1, 4)};
    auto recs = TableHelp::EquipAssiAttribute(list);
    ASSERT_TRUE(recs.ok()) << recs.error();
    EXPECT_EQ(Show(*recs),
              (std::vector<std::string>{"Spd|4||8", "Atk加成|3|%|4", "Def|2||5", "Def加成|1|%|5"}));

    // A single star addition is named by the same rule: kind 2 of type 6 gets the suffix and the
    // percent sign.
    TreeData::StarAddition star;
    star.AddType(6);
    star.ValueType(2);
    star.Value(4);
    auto one = TableHelp::AssiAttributeOne(star);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(Show(*one), "Res加成|4|%|0");  // the star form leaves addType 0
}

TEST_F(AttributesTest, AttributeOneAddsTheFirstMatchingValue) {
    // Two entries for type 4, with 7 ahead of 50, show which one is taken. Item 4_1_1 becomes 1 +
    // 7 = 8 even though the 50 has the matching kind.
    auto adds = TableHelp::AttributeOne("5_1_100|4_2_7|4_1_50");
    ASSERT_TRUE(adds.ok());
    // The additions are passed by pointer, so they must outlive the call; the calls without them
    // leave values as parsed.
    auto list = TableHelp::AttributeOne("4_1_1|6_1_2|5_2_3", &*adds);
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list->size(), 3u);
    const float expected[] = {8, 2, 103};  // by type whatever the kind, first match only
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*list)[i]->Value(), expected[i]) << i;
        EXPECT_EQ((*list)[i]->Key(), 0);
    }
    // The item keeps its own kind 2, although the 100 added to it came from a kind 1 entry.
    EXPECT_EQ((*list)[2]->ValueType(), 2);
    EXPECT_TRUE(TableHelp::AttributeOne("")->empty());
    EXPECT_FALSE(TableHelp::AttributeOne("4_one_1").ok());
}

TEST_F(AttributesTest, AdditionUnionSumsByTypeThenKind) {
    struct Case {
        const char* text;
        const char* merged;
    };
    // Types keep the order of first appearance, and so do the kinds within a type. In the third
    // case type 5 gathers 1 + 2 = 3 for kind 2 and 3 for kind 1, then type 4 gives 2 + 1 = 3. A
    // sum of zero drops the item. Numbers print with seven significant digits, so 0.1 + 0.2 gives
    // 0.3 and 12345678 turns to exponent form.
    const Case cases[] = {
        {"4_1_10|4_1_-10|5_2_3", "5_2_3"},
        {"4_1_1.5|4_1_1", "4_1_2.5"},
        {"5_2_1|4_1_2|5_1_3|4_1_1|5_2_2", "5_2_3|5_1_3|4_1_3"},
        {"4_1_120", "4_1_120"},
        {"7_1_0.1|7_1_0.2", "7_1_0.3"},
        {"4_1_12345678", "4_1_1.234568E+07"},
        {"4_1_0", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto merged = TableHelp::AdditionUnion(c.text);
        ASSERT_TRUE(merged.ok()) << c.text;
        EXPECT_EQ(*merged, c.merged) << c.text;
    }
    // Type 4 occurs in both texts and sums to 3 + 1 = 4, while its place comes from the second
    // text.
    auto two = TableHelp::AdditionUnion("4_1_1|6_2_1", "5_1_2|4_1_3");
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(*two, "5_1_2|4_1_4|6_2_1");  // the second text's types first
    EXPECT_EQ(*TableHelp::AdditionUnion("", ""), "");
    EXPECT_FALSE(TableHelp::AdditionUnion("4_1_x").ok());
    EXPECT_FALSE(TableHelp::AdditionUnion("4_1_1", "4_1").ok());
}

TEST_F(AttributesTest, InscriptionMainAttributesByLevel) {
    Inscriptions();
    // Level 1: plain names, no suffix and no "%" even for a percentage item.
    auto lv1 = TableHelp::InsMainAttribute(1, 1);
    ASSERT_TRUE(lv1.ok()) << lv1.error();
    EXPECT_EQ(Show(*lv1), (std::vector<std::string>{"Atk|10||4", "Def|20||5"}));
    // Level 2: group 2 of the level row, value of its first item's third field added to each.
    auto lv2 = TableHelp::InsMainAttribute(1, 2);
    ASSERT_TRUE(lv2.ok()) << lv2.error();
    // The added 2.5 comes from an item of type 4 but is applied to Def too: 10 + 2.5 and 20 + 2.5.
    EXPECT_EQ(Show(*lv2), (std::vector<std::string>{"Atk加成|12.5|%|4", "Def|22.5||5"}));
    // Exclusive above level 1: one empty slot per item.
    auto exclusive = TableHelp::InsMainAttribute(2, 2);
    ASSERT_TRUE(exclusive.ok());
    ASSERT_EQ(exclusive->size(), 1u);
    // The slots are null records, so a caller has to test each entry before reading it.
    EXPECT_EQ((*exclusive)[0], nullptr);

    auto all1 = TableHelp::InsMainAttributes(1, 1);
    // There are two layers to test: ok() for a failed lookup and has_value() for an inscription
    // that has no list at this level.
    ASSERT_TRUE(all1.ok() && all1->has_value());
    EXPECT_EQ(Show(**all1), (std::vector<std::string>{"Atk加成|10|%|4", "Def|20||5"}));
    // Level 2 merges the group's list into Addition: 4_2 grows by 2.5, 8_1 joins.
    auto all2 = TableHelp::InsMainAttributes(1, 2);
    ASSERT_TRUE(all2.ok() && all2->has_value()) << (all2.ok() ? "" : all2.error());
    EXPECT_EQ(Show(**all2), (std::vector<std::string>{"Spd|1||8", "Atk加成|12.5|%|4", "Def|20||5"}));
    auto none = TableHelp::InsMainAttributes(2, 2);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());  // no list at all, not an empty one
    auto exclusive1 = TableHelp::InsMainAttributes(2, 1);
    ASSERT_TRUE(exclusive1.ok() && exclusive1->has_value());
    EXPECT_EQ(Show(**exclusive1), (std::vector<std::string>{"Atk|10||4"}));
    // Inscription 3 has no additions and is not bound to a hero, so it yields a present but empty
    // list, unlike inscription 2 above.
    auto empty = TableHelp::InsMainAttributes(3, 2);
    ASSERT_TRUE(empty.ok() && empty->has_value());
    EXPECT_TRUE((*empty)->empty());

    // A missing level row or inscription row is an error and is not treated as an empty list.
    EXPECT_FALSE(TableHelp::InsMainAttributes(1, 3).ok());  // no level row 3
    EXPECT_FALSE(TableHelp::InsMainAttribute(1, 3).ok());
    EXPECT_FALSE(TableHelp::InsMainAttribute(9, 1).ok());
}

TEST_F(AttributesTest, SeniorAttributesAndSkillTexts) {
    Inscriptions();
    auto senior = TableHelp::GetInsAttributes(1);
    ASSERT_TRUE(senior.ok());
    EXPECT_EQ(Show(*senior), (std::vector<std::string>{"Atk|5||4", "Hp|30||7"}));
    EXPECT_TRUE(TableHelp::GetInsAttributes(2)->empty());

    // Joins Addition and SeniorAddition. 4_2_10 and 4_1_5 share a type but not a kind, so they
    // stay separate records.
    auto merged = TableHelp::InsHeroSeniorAttr(1);
    ASSERT_TRUE(merged.ok()) << merged.error();
    EXPECT_EQ(Show(*merged),
              (std::vector<std::string>{"Atk|5||4", "Atk加成|10|%|4", "Def|20||5", "Hp|30||7"}));
    // The merged text is logged before sorting: the percentage of type 4 still stands first here,
    // while the records above have the flat one first.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "4_2_10|4_1_5|5_1_20|7_1_30"));
    EXPECT_TRUE(TableHelp::InsHeroSeniorAttr(3)->empty());

    EXPECT_TRUE(*TableHelp::IsHaveSkill(1));
    EXPECT_FALSE(*TableHelp::IsHaveSkill(2));

    struct Case {
        int32_t id;
        bool title;
        std::string text;
    };
    // Built with the same function the code under test is expected to use, so the cases do not
    // depend on the colour markup. The last check of this test proves that the markup is there at
    // all.
    const std::string coloured = RegexTool::ChangeNumColor("造成120点伤害");
    // heroId decides the heading: 0 gives the general one, a hero id the exclusive one. A missing
    // effect row is not an error; the returned text names the id that was sought.
    const Case cases[] = {
        {1, true, "◆通用被动:\n" + coloured},
        {1, false, coloured},
        {2, true, "◆专属被动:\n无被动"},
        {2, false, RegexTool::ChangeNumColor("零号")},  // skill 0 without title looks up effect 1
        {3, true, "找不到技能Id:99001"},
    };
    for (const Case& c : cases) {
        auto text = TableHelp::GetInsMsc(c.id, c.title);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(*text, c.text) << c.id << " " << c.title;
    }
    EXPECT_NE(coloured, "造成120点伤害") << "the number is coloured";
}

TEST_F(AttributesTest, AdditionTextDecimalsAndSign) {
    BaseEquitAttirbuteData rec;
    rec.str = "Atk";
    // The nearest float to 2.675 lies slightly below it, so rounding the exact value would give
    // 2.67. The expected 2.68 holds only when rounding starts from the short decimal form 2.675.
    rec.num = 2.675f;
    rec.modify = "%";
    struct Case {
        bool sign;
        const char* decimals;
        const char* text;
    };
    const Case cases[] = {{true, "2", "Atk +2.68%"}, {false, "0", "Atk 3%"}, {true, "4", "Atk +2.6750%"}};
    for (const Case& c : cases) {
        auto text = TableHelp::GetAdditionText(rec, c.sign, c.decimals);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(*text, c.text);
    }
    // The number of decimals arrives as text, so a non-number and a negative count must both fail.
    EXPECT_FALSE(TableHelp::GetAdditionText(rec, true, "x").ok());
    EXPECT_FALSE(TableHelp::GetAdditionText(rec, true, "-1").ok());
    // The form that takes an item text uses a plus sign and two decimals, and it follows the
    // naming rule: flat 406 prints as "Atk".
    EXPECT_EQ(*TableHelp::GetAdditionText("4_2_10"), "Atk加成 +10.00%");
    EXPECT_EQ(*TableHelp::GetAdditionText("406_1_3.456"), "Atk +3.46");
    EXPECT_FALSE(TableHelp::GetAdditionText("4_2").ok());
}

TEST_F(AttributesTest, SuitTextsAndMaximumRolls) {
    Table("equip", {RowOf<Table::equip>({{"id", "1"}, {"equipSuitId", "3"}, {"quality", "4"}, {"star", "5"}}),
                    RowOf<Table::equip>({{"id", "2"}, {"equipSuitId", "0"}})});
    Table("equip_suit",
          {RowOf<Table::equip_suit>(
              {{"id", "3"}, {"towAddition", "4_1_1"}, {"fourAddition", "5_1_2"}, {"sixAddition", "7_2_3"}})});
    // The texts keep the order of two, four and six pieces. Suit id 0 means no suit and gives an
    // empty list, whereas an unknown equip id is an error.
    EXPECT_EQ(*TableHelp::GetSuitEquitAttributes(1), (std::vector<std::string>{"4_1_1", "5_1_2", "7_2_3"}));
    EXPECT_TRUE(TableHelp::GetSuitEquitAttributes(2)->empty());
    EXPECT_FALSE(TableHelp::GetSuitEquitAttributes(9).ok());

    // As shipped the maxima are empty (or not built): no texts.
    auto none = TableHelp::GetEquitMaxValue(1);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
    // Runs before the entries are added, since the map is reached through EquipMaxAdditions.
    TableMgr::Instance().InitEquipAdditions();
    // The key is the attribute name followed by quality and star: equip 1 has quality 4 and star
    // 5, hence "Def45". "Atk44" belongs to star 4 and must not show up.
    TableMgr::Instance().EquipMaxAdditions->emplace("Def45", 80);
    TableMgr::Instance().EquipMaxAdditions->emplace("Hp45", 900);
    TableMgr::Instance().EquipMaxAdditions->emplace("Atk44", 1);
    auto maxima = TableHelp::GetEquitMaxValue(1);
    ASSERT_TRUE(maxima.ok());
    // Each text starts with the attribute's PicId from hero_value, 15 for Def and 17 for Hp,
    // followed by the name and maximum.
    EXPECT_EQ(*maxima, (std::vector<std::string>{"15|Def +80", "17|Hp +900"}));
    // Must hold before back() is called on the log lines.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().message, "2");  // the number of texts, at error level
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace farsail::heroes::testing
