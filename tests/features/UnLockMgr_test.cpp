/*
 * Checks IsUIOpenSystem for both signs of id: a negative id is judged by role level against
 * moblvlock, a positive one by held items against up to two condition lists in unlock.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "features/UnLockMgr.h"
#include "features/tasks/TaskFixture.h"

namespace farsail::testing {
namespace {

class UnLockMgrTest : public TaskTest {};

TEST_F(UnLockMgrTest, OpenChecks) {
    texts->Set("moblvlock", Rows({RowOf<Table::moblvlock>({{"id", "4"}, {"RoleLv", "30"}})}));
    texts->Set("unlock", Rows({RowOf<Table::unlock>({{"id", "9"}, {"OpenCondition1", "1_100_5|1_200_1"}}),
                               RowOf<Table::unlock>({{"id", "10"}, {"OpenCondition1", "1_100_9"},
                                                     {"OpenCondition2", "1_200_1"}}),
                               RowOf<Table::unlock>({{"id", "11"}})}));
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5},"200":{"Key":200,"Num":1}})"}});
    // Id -4 reads row 4, which asks for level 30: 29 is one short, and 30 itself opens it.
    SceneMainData::OurRoleLv = 29;
    struct Case {
        std::int32_t id;
        bool open;
    };
    // Id 10 wants nine of item 100 in its first list and only five are held, so the second list
    // opens it. INT32_MIN has no positive int32 counterpart, yet must still read as not open.
    const std::vector<Case> cases = {
        {-4, false}, {-5, false},  // no moblvlock row
        {INT32_MIN, false},
        {9, true},   {10, true},   // the second list
        {11, false},               // both lists empty
        {12, true},                // no unlock row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnLockMgr::IsUIOpenSystem(c.id), c.open) << c.id;
    }
    SceneMainData::OurRoleLv = 30;
    EXPECT_TRUE(UnLockMgr::IsUIOpenSystem(-4));
    Apply({{keys::kItemlist, R"({"200":{"Key":200,"Num":0}})"}});
    EXPECT_FALSE(UnLockMgr::IsUIOpenSystem(9));
    EXPECT_FALSE(UnLockMgr::IsUIOpenSystem(10));
}

}  // namespace
}  // namespace farsail::testing
