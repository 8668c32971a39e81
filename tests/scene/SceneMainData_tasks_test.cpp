/*
 * Checks the condition and award texts that SceneMainData looks up by task type and id. The test
 * fills two text tables, then asks for both texts of each case, so one loop covers rows with an
 * award, rows whose award is withheld and ids without a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/tasks/TaskFixture.h"
#include "scene/SceneMainData.h"

namespace farsail::testing {
namespace {

class SceneTaskLookupTest : public TaskTest {};

TEST_F(SceneTaskLookupTest, ConditionAndAwardTexts) {
    auto task = [](int id, const std::string& open, const std::string& npc) {
        return RowOf<Table::main>({{"id", std::to_string(id)},
                                   {"condition", "2_" + std::to_string(id) + "_1"},
                                   {"awards", "A" + std::to_string(id)},
                                   {"open", open},
                                   {"scenebattleNpc", npc},
                                   {"TableName", "side"}});
    };
    // Row 2 shows that "0#0#" counts like a blank open value, while "5#1#" in row 3 or an NPC in
    // row 4 withholds the award but not the condition.
    texts->Set("side", Rows({task(1, "", ""), task(2, "0#0#", ""), task(3, "5#1#", ""), task(4, "", "9")}));
    texts->Set("side_mission",
               Rows({RowOf<Table::side_mission>({{"id", "7"}, {"condition", "6_1"}, {"awards", "S7"}})}));
    struct Case {
        TaskType type;
        std::int32_t id;
        std::string condition;
        std::string award;
    };
    // Type day with id 1 gives blanks although side has a row 1.
    const std::vector<Case> cases = {
        {TaskType::side, 1, "2_1_1", "A1"}, {TaskType::side, 2, "2_2_1", "A2"},
        {TaskType::side, 3, "2_3_1", ""},   {TaskType::side, 4, "2_4_1", ""},
        {TaskType::side, 5, "", ""},        {TaskType::systemside, 7, "6_1", "S7"},
        {TaskType::systemside, 8, "", ""},  {TaskType::day, 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneMainData::GetAssert(c.type, c.id), c.condition)
            << static_cast<int>(c.type) << " " << c.id;
        EXPECT_EQ(SceneMainData::GetAwardStr(c.type, c.id), c.award)
            << static_cast<int>(c.type) << " " << c.id;
    }
}

}  // namespace
}  // namespace farsail::testing
