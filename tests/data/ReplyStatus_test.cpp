/*
 * Pins how a reply's state number maps to an outcome, how error id and text are taken out of a
 * SerBack record, and how poses and guides are looked up in the local record. Taking a notice
 * reads and clears in one call, so the tests check both the returned notice and what is left
 * behind.
 */
#include "data/ReplyStatus.h"

#include <gtest/gtest.h>

#include "data/LocalState.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_SerBack.gen.h"

using farsail::ReplyOutcome;

// Of the numbers tried, 1 and 7 both count as success, while 0, 2 and -1 fall to Other.
TEST(ReplyStatus, StateTellsTheQueueWhatToDo) {
    struct Case {
        int state;
        ReplyOutcome outcome;
    } cases[] = {{1, ReplyOutcome::Success},      {7, ReplyOutcome::Success}, {8, ReplyOutcome::Relogin},
                 {9, ReplyOutcome::ForcedUpdate}, {0, ReplyOutcome::Other},   {2, ReplyOutcome::Other},
                 {-1, ReplyOutcome::Other}};
    for (const auto& c : cases) {
        EXPECT_EQ(farsail::ReplyOutcomeOf(c.state), c.outcome) << c.state;
    }
}

TEST(ReplyStatus, ErrorRowWinsOverTextAndBothAreReset) {
    TreeData::SerBack serBack;
    serBack.State(7);
    serBack.Id(42);
    serBack.Message("bad");
    serBack.Log("log");
    // With id 42 set, the text "bad" is left out of the notice yet still cleared from the record,
    // so a later take cannot show it.
    auto notice = farsail::TakeReplyNotice(serBack);
    EXPECT_EQ(notice.errorId, 42);
    EXPECT_EQ(notice.message, "");
    EXPECT_EQ(serBack.Id(), 0);
    EXPECT_EQ(serBack.Message(), "");
    EXPECT_EQ(serBack.State(), 7);
    EXPECT_EQ(serBack.Log(), "log");
}

TEST(ReplyStatus, AMessageOnlyReplyIsShownOnceAndKeepsThePreviousState) {
    TreeData::SerBack serBack;
    serBack.State(1);
    serBack.Message("已满");
    auto notice = farsail::TakeReplyNotice(serBack);
    EXPECT_EQ(notice.errorId, 0);
    EXPECT_EQ(notice.message, "已满");
    EXPECT_EQ(serBack.Message(), "");
    EXPECT_EQ(serBack.State(), 1);
    EXPECT_TRUE(farsail::TakeReplyNotice(serBack).Empty());
}

TEST(LocalState, ScenePosesAreFoundBySceneName) {
    TreeData::Local local;
    auto pose = std::make_shared<TreeData::ScenePosesone>();
    // The lookup goes by the map's own key, so "0", the text of this field, finds nothing below.
    pose->Key(0);  // the client does not set it
    pose->RoleX(12.5f);
    local.ScenePoses()->insert({"1001", pose});
    EXPECT_EQ(farsail::FindScenePose(local, "1001"), pose);
    EXPECT_EQ(farsail::FindScenePose(local, "0"), nullptr);
}

TEST(LocalState, AGuideIsListedOnce) {
    TreeData::Local local;
    EXPECT_FALSE(farsail::IsGuideDone(local, 5));
    EXPECT_TRUE(farsail::MarkGuideDone(local, 5));
    // A repeat returns false and adds no entry, hence the size of 2 below.
    EXPECT_FALSE(farsail::MarkGuideDone(local, 5));
    EXPECT_TRUE(farsail::MarkGuideDone(local, 6));
    ASSERT_EQ(local.Guided()->size(), 2u);
    EXPECT_EQ((*local.Guided())[0]->Key(), 5);
    EXPECT_TRUE(farsail::IsGuideDone(local, 6));
}
