/*
 * Writes small table texts by hand, runs the item-related Init methods of the manager on them and
 * checks the lookup maps they fill. A text has to be set before the Init call that reads it, and
 * the maps are looked at only after that call. Several inputs repeat a key or leave a field out on
 * purpose, to pin down which row wins and what a missing value gives. The last test rebuilds a
 * single lookup over and over, so it also clears the table cache between rounds.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class ItemLookupsTest : public testing::LookupFixture {};

TEST_F(ItemLookupsTest, MergeRangeTreasuresAndNames) {
    // Materials 300000 and 309999 are taken, 299999 and 310001 are not. In "300000_5|1_1" the
    // first pair gives the material and the needed count 5. Prop 5 names 300000 again with 9, so a
    // result of 9 would mean that the later row had replaced the first.
    texts->Set(
        "prop",
        Rows({RowOf<Table::prop>({{"id", "1"}, {"name", "药"}, {"usepiece", "300000_5|1_1"}}),
              RowOf<Table::prop>({{"id", "2"}, {"name", "宝"}, {"prop_type", "4"}, {"usepiece", "309999_2"}}),
              RowOf<Table::prop>({{"id", "3"}, {"usepiece", "310001_1"}}),
              RowOf<Table::prop>({{"id", "4"}, {"usepiece", "299999_1"}}),
              RowOf<Table::prop>({{"id", "5"}, {"usepiece", "300000_9"}})}));
    // Id 1 exists in both prop and hero, so the name lookup has to choose, while id 100 is found
    // only here.
    texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "1"}, {"name", "英雄"}}),
                             RowOf<Table::hero>({{"id", "100"}, {"name", "船长"}})}));
    // Three rows with the qualities 3, 3 and 2 give the list {3, 2}: the list holds qualities, not
    // ids, and each one once.
    texts->Set(
        "equip",
        Rows({RowOf<Table::equip>({{"id", "50"}, {"name", "剑"}, {"quality", "3"}, {"ModifyId", "51"}}),
              RowOf<Table::equip>({{"id", "52"}, {"quality", "3"}}),
              RowOf<Table::equip>({{"id", "53"}, {"quality", "2"}})}));
    // The capture has to exist before the Init calls, because the repeated material is reported
    // while the map is being built.
    farsail::testing::LogCapture log;
    TableMgr& mgr = Mgr();
    mgr.InitMergeItemDatas();
    mgr.InitTreasureDatas();
    mgr.InitModifyEquip();

    struct Case {
        int32_t material;
        bool listed;
        int32_t mergeTo;
        int64_t need;
    };
    const Case cases[] = {
        {300000, true, 1, 5}, {309999, true, 2, 2}, {310001, false, 0, 0}, {299999, false, 0, 0}};
    for (const Case& c : cases) {
        auto it = mgr.MergeItemDatas->find(c.material);
        // This has to stop the test on a mismatch, since the checks below dereference the
        // iterator.
        ASSERT_EQ(it != mgr.MergeItemDatas->end(), c.listed) << c.material;
        if (c.listed) {
            EXPECT_EQ(it->second->mergeToId, c.mergeTo) << c.material;
            EXPECT_EQ(it->second->needNum, c.need) << c.material;
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MergeItemDatas")) << "prop 5 repeats material 300000";
    EXPECT_EQ(mgr.TreasureData->size(), 1u);
    EXPECT_TRUE(mgr.TreasureData->contains(2));
    EXPECT_EQ(*mgr.EquipIdQua, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(mgr.ModifyEquipId->at(50), 51);

    // Names: the earlier table wins; a missing id gives the not-found text; an empty map fills first.
    EXPECT_EQ(mgr.GetPropName(1), "药");
    EXPECT_EQ(mgr.GetPropName(100), "船长");
    EXPECT_EQ(mgr.GetPropName(50), "剑");
    // The leading space belongs to the expected text.
    EXPECT_EQ(mgr.GetPropName(77), " 缺少道具");
}

TEST_F(ItemLookupsTest, AwakeningBackPropMountsAndShop) {
    // Row 1 has two need groups split by "^", each starting with a number and "&". Rows 2 to 4
    // carry filler needs and exist for their level texts: an upper level of -1, a normal one, and
    // none at all.
    texts->Set("equip_awaken",
               Rows({RowOf<Table::equip_awaken>({{"id", "1"},
                                                 {"awakenLv", "1|5"},
                                                 {"AwakenNeed", "0&300001_2|300002_3^1&300003_1"},
                                                 {"addition", "0&atk_5^1&atk_9"}}),
                     RowOf<Table::equip_awaken>(
                         {{"id", "2"}, {"awakenLv", "6|-1"}, {"AwakenNeed", "0&1_1"}, {"addition", "0&x"}}),
                     RowOf<Table::equip_awaken>(
                         {{"id", "3"}, {"awakenLv", "11|20"}, {"AwakenNeed", "0&1_1"}, {"addition", "0&x"}}),
                     RowOf<Table::equip_awaken>(
                         {{"id", "4"}, {"awakenLv", "30"}, {"AwakenNeed", "0&1_1"}, {"addition", "0&x"}})}));
    texts->Set("back_prop", Rows({RowOf<Table::back_prop>({{"id", "1"}, {"BindProp", "300001"}}),
                                  RowOf<Table::back_prop>({{"id", "2"}, {"BindProp", "300001"}})}));
    // The key of each part is the text before its underscore, or the whole part if it has none.
    // The trailing bar adds no entry.
    texts->Set("Mounts", Rows({RowOf<Table::Mounts>({{"id", "5"}, {"PosInfo", "a_1|b|"}})}));
    texts->Set("Fashion_shop", Rows({RowOf<Table::Fashion_shop>({{"id", "1"}, {"type", "2"}}),
                                     RowOf<Table::Fashion_shop>({{"id", "3"}, {"type", "2"}})}));
    TableMgr& mgr = Mgr();

    mgr.InitEquipAwaken();
    // Row 4 has the single level 30, with no upper level, so it neither raises the cap above 20
    // nor gets a level entry.
    EXPECT_EQ(mgr.EquipAwakenMax, 20);
    EXPECT_EQ(mgr.EquipAwakenLv.at(2), (std::vector<int32_t>{6, -1}));
    EXPECT_FALSE(mgr.EquipAwakenLv.contains(4));
    // The group number is shifted by 2 to form the key: group 0 is found under 2 and group 1 under
    // 3. The additions of the same row follow the same shift.
    const auto& q2 = mgr.EquipAwakenNeed.at(1).at(2);
    ASSERT_EQ(q2.size(), 2u);
    EXPECT_EQ(q2[1]->ToStr(), "300002_3");
    EXPECT_EQ(mgr.EquipAwakenNeed.at(1).at(3).size(), 1u);
    EXPECT_EQ(mgr.EquipAwakenAddition.at(1).at(3), "atk_9");

    mgr.InitEquipAdditions();
    EXPECT_EQ(mgr.GetMaxEquipValue("atk", 3, 1), -1);
    // The lookup key is the name followed by both numbers with nothing between them, "atk" + 3 +
    // 1. Before this entry exists the answer is -1.
    mgr.EquipMaxAdditions->emplace("atk31", 40);
    EXPECT_EQ(mgr.GetMaxEquipValue("atk", 3, 1), 40);

    mgr.InitBackProp();
    // Both rows bind prop 300001, and the first one is kept.
    EXPECT_EQ(mgr.BackProp.at("300001")->id, 1);
    mgr.InitMounts();
    // Copying the pairs into a vector makes the comparison cover their order as well.
    std::vector<std::pair<std::string, std::string>> pos(mgr.MountInfo.at(5).begin(),
                                                         mgr.MountInfo.at(5).end());
    EXPECT_EQ(pos, (std::vector<std::pair<std::string, std::string>>{{"a", "a_1"}, {"b", "b"}}));
    const auto& shop = mgr.GetFashionShopData();
    EXPECT_EQ(shop.at(2).size(), 2u);
    // Comparing addresses shows that the second call hands back the same map and not a new one.
    EXPECT_EQ(&shop, &mgr.GetFashionShopData());
}

TEST_F(ItemLookupsTest, AwakenCapSequence) {
    // The cap after each row: the largest upper level, except that -1 sets it until a larger one comes.
    TableMgr& mgr = Mgr();
    const std::vector<std::pair<std::string, int32_t>> steps = {
        {"1|5", 5}, {"6|-1", -1}, {"11|20", 20}, {"7", 20}};
    std::vector<std::string> rows;
    // Each round appends one row to the earlier ones and builds again from all of them, so a wrong
    // cap points at the row just added.
    for (size_t i = 0; i < steps.size(); ++i) {
        rows.push_back(RowOf<Table::equip_awaken>({{"id", std::to_string(i + 1)},
                                                   {"awakenLv", steps[i].first},
                                                   {"AwakenNeed", "0&1_1"},
                                                   {"addition", "0&x"}}));
        texts->Set("equip_awaken", Rows(rows));
        // Without this the tables already parsed in an earlier round could be used in place of the
        // new text.
        TableCache::Instance().clear();
        // The cap is a field of the manager that lives through all rounds, so it is put back to 0
        // to keep the last result out of this one.
        mgr.EquipAwakenMax = 0;
        mgr.InitEquipAwaken();
        EXPECT_EQ(mgr.EquipAwakenMax, steps[i].second) << "after row " << i + 1;
    }
}

}  // namespace
}  // namespace farsail::tables
