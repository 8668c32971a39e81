/*
 * Checks the badge nodes that HotRote builds for activities. Type rows decide the group through
 * ShowType, Put stores the activities, and ActivityCenter::Init then builds the trees, so all rows
 * must be in place before it. The expected child names are compared in order.
 */
#include "features/badges/HotRote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/activity/ActivityFixture.h"

namespace farsail::testing {
namespace {

class ActivityTreesTest : public ActivityFixture {
protected:
    ActivityTreesTest() { HotRote::Instance().clear(); }
    ~ActivityTreesTest() override { HotRote::Instance().clear(); }

    // Child names in the order the node stores them. A missing node gives an empty list, the same
    // as a node without children.
    static std::vector<std::string> Ids(const HotRote::Tree& node) {
        std::vector<std::string> ids;
        if (node) {
            for (const auto& entry : node->childs) {
                ids.push_back(entry.first);
            }
        }
        return ids;
    }
    using Ids_t = std::vector<std::string>;
};

TEST_F(ActivityTreesTest, NodeShapesPerGroupAndType) {
    TypeRow(5, {{"ShowType", "2"}});
    TypeRow(20, {{"ShowType", "2"}});
    TypeRow(12, {{"ShowType", "2"}});
    // The Parent column moves this type one level down: its activity sits under a node "-5" inside
    // the recharge group.
    TypeRow(19, {{"ShowType", "3"}, {"Parent", "5"}});
    TypeRow(8, {{"ShowType", "3"}});
    TypeRow(17, {{"ShowType", "4"}});
    TypeRow(18, {{"ShowType", "4"}});
    TypeRow(21, {{"ShowType", "5"}});
    TypeRow(41, {{"ShowType", "5"}});
    TypeRow(29, {{"ShowType", "2"}});
    // Periods 2, 1, 2 give the children "2" and "1" of activity 12:1:1: repeats are dropped and
    // the order of first appearance is kept.
    lookups.AddRowOf<Table::active_level_over_lof>(1, {{"Period", "2"}});
    lookups.AddRowOf<Table::active_level_over_lof>(2, {{"Period", "1"}});
    lookups.AddRowOf<Table::active_level_over_lof>(3, {{"Period", "2"}});
    lookups.AddRowOf<Table::active_gift_type>(7, {{"OpenCondition", ""}});
    lookups.AddRowOf<Table::active_gift_type>(3, {{"OpenCondition", ""}});
    // The isCross value picks the branch: 17:1:1 has rank 2 and goes under "1".
    lookups.AddRowOf<Table::growth_rank>(2, {{"isCross", "1"}});
    Put("5:1:1", 5);
    Put("20:1:1", 20);
    Put("12:1:1", 12);
    Put("19:1:1", 19, R"({"Items":[{"GiftClass":7}]})");
    Put("8:-1", 8, "{}", kNow + 10, kNow + 20);  // closed by its data, yet placed during Init
    Put("17:1:1", 17)->RankId(2);
    Put("17:1:2", 17)->RankId(99);  // no rank row: under "0", logged
    Put("18:1:1", 18);
    Put("21:1:1", 21);
    Put("21:1:2", 21);
    Put("41:1:1", 41);
    // Has ShowType 2 like types 5, 20 and 12, yet gets no node in the bonus group.
    Put("29:1:1", 29);
    ActivityCenter::Instance().Init(nullptr);
    HotRote& r = HotRote::Instance();
    auto bonu = r.BonuTree->Child("0");
    EXPECT_EQ(Ids(bonu), (Ids_t{"5:1:1", "20:1:1", "12:1:1"}));
    EXPECT_EQ(Ids(bonu->Child("5:1:1")), (Ids_t{"0", "1"}));
    EXPECT_EQ(Ids(bonu->Child("20:1:1")), Ids_t{"Give"});
    EXPECT_EQ(Ids(bonu->Child("12:1:1")), (Ids_t{"2", "1"}));
    auto recharge = r.RechargeTree->Child("0");
    EXPECT_EQ(Ids(recharge), (Ids_t{"-5", "8:-1"}));
    EXPECT_EQ(Ids(recharge->Child("-5")), Ids_t{"19:1:1"});
    EXPECT_EQ(Ids(recharge->Child("-5")->Child("19:1:1")), (Ids_t{"7", "3"}));
    EXPECT_EQ(Ids(r.ActiveTree->Child("0")), (Ids_t{"17:1:2", "18:1:1"}));
    EXPECT_EQ(Ids(r.ActiveTree->Child("1")), Ids_t{"17:1:1"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "growth_rank: no row 99"));
    // Both activities of type 21 share this one node instead of having nodes named after their
    // ids.
    EXPECT_EQ(Ids(r.AloneBtnTree->Child("0")), Ids_t{"ActiveSiegePirate"});
    EXPECT_EQ(Ids(r.AloneBtnTree->Child("0")->Child("ActiveSiegePirate")), (Ids_t{"0", "1"}));
    EXPECT_EQ(Ids(r.CityWarTree->Child("0")), Ids_t{"41:1:1"});
    // Also holds if there is no node "1" at all, since Ids turns null into an empty list.
    EXPECT_EQ(Ids(r.CityWarTree->Child("1")), Ids_t{});
}

TEST_F(ActivityTreesTest, ClosedActivitiesGetNoNodeAndRebuildsStartAtZero) {
    TypeRow(18, {{"ShowType", "4"}});
    Put("18:1:1", 18);
    ActivityCenter::Instance().Init(nullptr);
    auto node = HotRote::Instance().ActiveTree->Child("0")->Child("18:1:1");
    ASSERT_TRUE(node);
    // A count of 3 that must not survive: the second Init makes new nodes, and the root must not
    // keep the 3 in its total either.
    node->hotNum(3);
    ActivityCenter::Instance().Init(nullptr);
    auto rebuilt = HotRote::Instance().ActiveTree->Child("0")->Child("18:1:1");
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->hotNum(), 0);
    EXPECT_EQ(HotRote::Instance().ActiveTree->hotNum(), 0);

    // After Init a closed activity is left out of a rebuild of its group.
    ActivityCenter::Instance().closeActivitys.push_back("18:1:1");
    // Rebuilds this one group outside Init, where the list of closed activities is respected.
    HotRote::Instance().InitActive();
    EXPECT_EQ(Ids(HotRote::Instance().ActiveTree->Child("0")), Ids_t{});
}

}  // namespace
}  // namespace farsail::testing
