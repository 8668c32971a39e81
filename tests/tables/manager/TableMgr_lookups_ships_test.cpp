/*
 * Checks the ship, skill book and monster lock lookups in a single test. The inputs repeat their
 * keys on purpose, because the lookups settle this differently: rooms are grouped, yards and skill
 * books keep the last row, and locks keep the first. At the end the locks are also read through
 * the game-text helper, which relies on the manager filled just before.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/TextTool.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class ShipLookupsTest : public testing::LookupFixture {};

TEST_F(ShipLookupsTest, RoomsRoundsYardsBooksAndMonsterLocks) {
    // Room B has no level condition and is filed under 0; A and C share 5 and keep their row
    // order.
    texts->Set("shipyard_room",
               Rows({RowOf<Table::shipyard_room>({{"id", "1"}, {"name", "A"}, {"lvCondition", "5"}}),
                     RowOf<Table::shipyard_room>({{"id", "2"}, {"name", "B"}}),
                     RowOf<Table::shipyard_room>({{"id", "3"}, {"name", "C"}, {"lvCondition", "5"}})}));
    texts->Set("shipyard_type",
               Rows({RowOf<Table::shipyard_type>({{"id", "1"}, {"name", "旧"}, {"SkillId", "9"}}),
                     RowOf<Table::shipyard_type>({{"id", "2"}, {"name", "新"}, {"SkillId", "9"}})}));
    texts->Set("skillbooks", Rows({RowOf<Table::skillbooks>({{"id", "1"}, {"skill", "4"}}),
                                   RowOf<Table::skillbooks>({{"id", "2"}, {"skill", "4"}})}));
    // The lock key is the scene id followed directly by the monster type, with no separator, so
    // different pairs can give the same text.
    texts->Set(
        "moblvlock",
        Rows(
            {RowOf<Table::moblvlock>({{"id", "1"}, {"sceneId", "1"}, {"MonsType", "23"}, {"RoleLv", "10"}}),
             RowOf<Table::moblvlock>({{"id", "2"}, {"sceneId", "12"}, {"MonsType", "3"}, {"RoleLv", "20"}}),
             RowOf<Table::moblvlock>({{"id", "3"}, {"sceneId", "5"}, {"MonsType", "1"}, {"RoleLv", "30"}})}));
    TableMgr& mgr = Mgr();
    mgr.InitShipLvCondition();
    mgr.InitShipSkillRound();
    // Starts after the other Init calls, so that only messages from building the locks are
    // captured.
    farsail::testing::LogCapture log;
    mgr.InitMobLvLock();

    EXPECT_EQ(mgr.lvCondition->at(5), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(mgr.lvCondition->at(0), (std::vector<std::string>{"B"}));
    // Slots start at rounds 1, 3 and 5 and repeat every 6 rounds. Slot 2 ends at 11, since its
    // next round, 17, is past the limit.
    const std::vector<std::vector<int32_t>> rounds = {{1, 7, 13}, {3, 9, 15}, {5, 11}};
    ASSERT_EQ(mgr.ShipSkillRound->size(), 3u);
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(mgr.ShipSkillRound->at(slot), rounds[slot]) << "slot " << slot;
    }
    EXPECT_EQ(mgr.GetShipSkillYardName(9), "新");
    EXPECT_EQ(mgr.GetShipSkillYardName(8), "");
    ASSERT_NE(mgr.GetSkillBook(4), nullptr);
    EXPECT_EQ(mgr.GetSkillBook(4)->id, 2);
    EXPECT_EQ(mgr.GetSkillBook(5), nullptr);

    // "1"+"23" and "12"+"3" meet: the first row keeps the key, the repeat is logged.
    EXPECT_EQ(mgr.MoblvLock->size(), 2u);
    // Row 2 would have put 20 here.
    EXPECT_EQ(mgr.MoblvLock->at("123"), 10);
    EXPECT_EQ(mgr.MoblvLock->at("51"), 30);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "repeated key 123"));

    // The game-text helpers read the same lock from the live manager.
    EXPECT_EQ(TextTool::GetMonsterTypeLock(5, 1), 30);
    // A pair without a lock gives level 0.
    EXPECT_EQ(TextTool::GetMonsterTypeLock(5, 2), 0);
}

}  // namespace
}  // namespace farsail::tables
