/*
 * Runs the unlock manager against unlock, moblvlock and monster rows held in memory, with item
 * counts fed in through Apply. The manager is a singleton and the network, tip and scene state are
 * static, so the fixture resets them around each test. Requests only queue: a test triggers an
 * announcement, then calls Answer to read and reply to one request at a time, which lets it see
 * what a reply sets off. The announcement tests call InitUnLock after the rows and items are in
 * place, because the lists are built from both.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/QueuedRequests.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/TaskFixture.h"
#include "net/GameServerNetwork.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

// Shares one UnLockMgr with the rest of the process, so nothing a test leaves in its lists may
// survive into the next one.
class UnLockMgrTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // The base set-up runs first; the clear then drops lists that an earlier user of the
        // singleton may have left.
        UnLockMgr::Instance().clear();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
    }
    void TearDown() override {
        GameServerNetwork::Init();
        UnLockMgr::Instance().clear();
        // AnnouncementGroupsByConditionsAndSendsEveryMarkInTurn installs a lambda that holds a
        // reference to a local vector. Left in place, it would write to a dead object on the next
        // notice.
        SceneMainData::AddTipStr = nullptr;
        UIManager::OpenTipNames.clear();
        TaskTest::TearDown();
    }
    // The oldest queued request's text, answered with `state`; "" when nothing is queued.
    std::string Answer(std::int32_t state = 1) {
        // Answering also runs the reply handling, so a request that the reply triggers is already
        // queued when this returns. A test can therefore call Answer again to get the next one.
        std::optional<CallServerData> call = AnswerOldestRequest(state);
        if (!call)
            return "";
        // The message name is checked here once, so callers compare only the request text. EXPECT
        // rather than ASSERT is needed because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(call->messageName, "Game/ChangeAction");
        return call->data;
    }
    // The second condition list comes last in the parameters, after image and tip, so rows with
    // one list can omit it. Image and tip take the form "text|mark", where the mark is an index
    // into the RoleAction string.
    static std::string Unlock(std::string id, std::string cls, std::string arg, std::string c1,
                              std::string image = "", std::string tip = "", std::string c2 = "") {
        return RowOf<Table::unlock>({{"id", id},
                                     {"unlock_class", cls},
                                     {"ArgOther", arg},
                                     {"OpenCondition1", c1},
                                     {"OpenCondition2", c2},
                                     {"LockImage", image},
                                     {"Tip", tip}});
    }
    UnLockMgr& mgr() { return UnLockMgr::Instance(); }
};

TEST_F(UnLockMgrTest, OpenChecks) {
    texts->Set("moblvlock", Rows({RowOf<Table::moblvlock>({{"id", "4"}, {"RoleLv", "30"}})}));
    // A condition "1_100_5" asks for at least 5 of item 100. Row 10 asks for 9 and only 5 are
    // held, yet it opens through OpenCondition2, so one satisfied list is enough.
    texts->Set("unlock",
               Rows({RowOf<Table::unlock>({{"id", "9"}, {"OpenCondition1", "1_100_5|1_200_1"}}),
                     RowOf<Table::unlock>(
                         {{"id", "10"}, {"OpenCondition1", "1_100_9"}, {"OpenCondition2", "1_200_1"}}),
                     RowOf<Table::unlock>({{"id", "11"}})}));
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5},"200":{"Key":200,"Num":1}})"}});
    // One below the RoleLv of 30 in the moblvlock row, so that the later step to 30 shows the
    // bound is inclusive.
    SceneMainData::OurRoleLv = 29;
    struct Case {
        std::int32_t id;
        bool open;
    };
    // A negative id is looked up in moblvlock by its absolute value: -4 reads row 4 and -5 finds
    // nothing. INT32_MIN has no positive counterpart in 32 bits and must still come out closed. A
    // missing moblvlock row means closed, while a missing unlock row means open.
    const std::vector<Case> cases = {
        {-4, false},        {-5, false},              // no moblvlock row
        {INT32_MIN, false}, {9, true},   {10, true},  // the second list
        {11, false},                                  // both lists empty
        {12, true},                                   // no unlock row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnLockMgr::IsUIOpenSystem(c.id), c.open) << c.id;
    }
    SceneMainData::OurRoleLv = 30;
    EXPECT_TRUE(UnLockMgr::IsUIOpenSystem(-4));
    // With item 200 at 0, row 10 has no list left that holds: the first still wants 9 of item 100
    // and the second wants 1 of item 200.
    Apply({{keys::kItemlist, R"({"200":{"Key":200,"Num":0}})"}});
    EXPECT_FALSE(UnLockMgr::IsUIOpenSystem(9));
    EXPECT_FALSE(UnLockMgr::IsUIOpenSystem(10));
}

TEST_F(UnLockMgrTest, ClassLookupTakesTheFirstMatchingRowInTableOrder) {
    // Rows 30 and 31 share class 1 and differ in ArgOther, so their order matters. With row 31
    // first, its empty ArgOther would match "7" as well and the lookup would answer open.
    texts->Set("unlock", Rows({Unlock("30", "1", "7", "1_100_9"),  // closed, type 7
                               Unlock("31", "1", "", "1_100_1"),   // open, any type
                               Unlock("32", "3", "UIShop", "1_100_1"), Unlock("33", "2", "", "")}));
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5}})"}});
    struct Case {
        std::int32_t cls;
        std::string arg;
        bool open;
    };
    const std::vector<Case> cases = {
        {1, "7", false},                           // row 30 comes first and decides
        {1, "8", true},                            // row 31 with its empty ArgOther
        {3, "UIShop", true}, {3, "UIBag", false},  // no matching row
        {2, "x", false},                           // row 33, both conditions empty
        {9, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr().Assert(c.cls, c.arg), c.open) << c.cls << " " << c.arg;
        // The parentheses keep the standard assert macro from expanding, since a function-like
        // macro needs its name directly followed by an opening parenthesis. Both spellings must
        // give the same answer.
        EXPECT_EQ((mgr().assert)(c.cls, c.arg), c.open) << c.cls << " " << c.arg;
    }
    // The fixed text appears only when no row matches. Row 30 does match type 7, so its closed
    // state gives an empty text here and not the fallback.
    EXPECT_EQ(mgr().GetCondition(3, "UIBag"), "未开放");
    EXPECT_EQ(mgr().GetCondition(1, "7"), "");
}

TEST_F(UnLockMgrTest, InitBuildsTheListsAndSkipsWhatWasAnnounced) {
    // Class 1 rows feed SortUnlockEpt, class 3 rows with an ArgOther feed UINeedLock, and rows
    // with a readable mark are candidates for OpenUnLockUIIds. One row can land in more than one
    // list.
    texts->Set("unlock", Rows({Unlock("40", "1", "3", "1_100_1"), Unlock("20", "1", "5", "1_100_1"),
                               Unlock("25", "1", "x", "1_100_1"),                // not an integer: left out
                               Unlock("26", "1", "5", "1_100_1"),                // repeated type: first wins
                               Unlock("41", "3", "UIShop", "1_100_1", "pic|1"),  // open, marked: skipped
                               Unlock("42", "3", "UIShop", "1_100_9", "pic|1"),  // repeated window; closed
                               Unlock("43", "3", "", "1_100_1", "pic|2", "新系统|3"),  // both: once
                               Unlock("44", "2", "", "1_100_1", "", "提示|1"),         // open and marked
                               Unlock("45", "2", "", "1_100_1", "nobar"),  // no mark: not announced
                               Unlock("46", "3", "UIBag", "1_100_1", "", "提示|y")}));
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5}})"}});
    // Positions count from 0, so "0100" sets mark 1 only. Rows 41 and 44 carry mark 1 and are
    // open, hence skipped; row 43 carries marks 2 and 3, both still '0'.
    root().Our()->Achieve()->RoleAction("0100");
    mgr().InitUnLock();
    // Copied into a vector so that the iteration order is compared too, not just the contents.
    std::vector<std::pair<std::int32_t, std::int32_t>> explore(mgr().SortUnlockEpt.begin(),
                                                               mgr().SortUnlockEpt.end());
    // Types run from high to low, each paired with its row id. Type 5 keeps row 20 because row 26
    // comes later in the table.
    EXPECT_EQ(explore, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 20}, {3, 40}}));
    // Being open or already announced does not matter for this map: row 41 is both and still holds
    // UIShop. Row 43 has no window name and adds nothing.
    EXPECT_EQ(mgr().UINeedLock, (std::map<std::string, std::int32_t>{{"UIShop", 41}, {"UIBag", 46}}));
    // Row 42 also has mark 1 but is closed, and only rows both open and marked are skipped. The
    // mark "y" of row 46 is no integer, so that row is not listed.
    EXPECT_EQ(mgr().OpenUnLockUIIds, (std::vector<std::int32_t>{42, 43}));
    // A second build starts from empty lists.
    mgr().InitUnLock();
    EXPECT_EQ(mgr().OpenUnLockUIIds, (std::vector<std::int32_t>{42, 43}));
}

TEST_F(UnLockMgrTest, AnnouncementGroupsByConditionsAndSendsEveryMarkInTurn) {
    // Rows 50 to 52 have the same condition text and form one group. Row 53 is open as well but
    // has a different text, so one call must not take it along.
    texts->Set("unlock", Rows({Unlock("50", "3", "", "1_100_1", "a|1", "一|4"),
                               Unlock("51", "3", "", "1_100_1", "", "二|5"),
                               Unlock("52", "3", "", "1_100_1", "", "三|6"),
                               Unlock("53", "3", "", "1_200_1", "b|2"),          // other conditions: waits
                               Unlock("54", "3", "", "1_100_9", "", "四|7")}));  // still closed
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5},"200":{"Key":200,"Num":1}})"}});
    mgr().InitUnLock();
    ASSERT_EQ(mgr().OpenUnLockUIIds, (std::vector<std::int32_t>{50, 51, 52, 53, 54}));
    std::vector<std::string> notices;
    SceneMainData::AddTipStr = [&](const std::string& text) { notices.push_back(text); };
    int done = 0;
    mgr().LvChangeOpenUnLockUIs(false, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(notices, (std::vector<std::string>{"一", "二", "三"}));
    // Three notices appear but only row 50 is kept for the pop-up, as it is the one in its group
    // with an image.
    EXPECT_EQ(mgr().uinameKeys, (std::vector<std::int32_t>{50}));
    EXPECT_EQ(mgr().openLockCondition, "1_100_1");
    // Announced rows leave the list at once. Row 53 waits for the next call and row 54 for its
    // condition.
    EXPECT_EQ(mgr().OpenUnLockUIIds, (std::vector<std::int32_t>{53, 54}));
    // The marks go one at a time, each after the previous reply.
    EXPECT_EQ(Answer(), R"({"StrId":"4"})");
    EXPECT_EQ(Answer(), R"({"StrId":"5"})");
    EXPECT_EQ(Answer(), R"({"StrId":"6"})");
    EXPECT_EQ(Answer(), "");

    // The pop-up resets the group; the next change announces the other row.
    mgr().uinameKeys.clear();
    mgr().openLockCondition.clear();
    UIManager::OpenTipNames.push_back("UIOpenLockTip");  // already open: not opened again
    mgr().LvChangeOpenUnLockUIs(true, nullptr);
    EXPECT_EQ(mgr().uinameKeys, (std::vector<std::int32_t>{53}));
    EXPECT_EQ(mgr().openLockCondition, "1_200_1");
    EXPECT_EQ(mgr().OpenUnLockUIIds, (std::vector<std::int32_t>{54}));
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UIOpenLockTip"}));
    // Row 53 has an image mark and no tip, so this call queues no request. The image marks 1 and 2
    // are not sent by either call.
    EXPECT_EQ(Answer(), "");
}

TEST_F(UnLockMgrTest, ARefusedMarkEndsTheChain) {
    texts->Set("unlock", Rows({Unlock("60", "3", "", "1_100_1", "", "一|4"),
                               Unlock("61", "3", "", "1_100_1", "", "二|5")}));
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":5}})"}});
    mgr().InitUnLock();
    mgr().LvChangeOpenUnLockUIs(false, nullptr);
    // State 0 refuses mark 4. Mark 5 is requested only after an accepted reply, so it is never
    // queued.
    EXPECT_EQ(Answer(0), R"({"StrId":"4"})");
    EXPECT_EQ(Answer(), "");
    // Both rows are already off the list although neither mark was accepted; a refusal does not
    // put them back.
    EXPECT_TRUE(mgr().OpenUnLockUIIds.empty());
}

TEST_F(UnLockMgrTest, SceneQueries) {
    EXPECT_TRUE(UnLockMgr::IsSceneOpen("2003"));
    EXPECT_EQ(UnLockMgr::GetHighRoleLvSeaID(), 1010);
    // The islands of both seas come back as one list from the highest id down, and the vector
    // comparison makes that order part of the check.
    EXPECT_EQ(UnLockMgr::GetSeaIslandIds({1010, 1020}),
              (std::vector<std::int32_t>{6014, 6013, 6012, 6011, 6010, 6004, 6003, 6002, 6001, 6000}));
    EXPECT_TRUE(UnLockMgr::GetSeaIslandIds({}).empty());
    EXPECT_TRUE(UnLockMgr::GetSystemSceneIds(4).empty());
    EXPECT_EQ(UnLockMgr::GetSystemSceneIds(3), (std::vector<std::int32_t>{1010}));
}

TEST_F(UnLockMgrTest, DropTaskSceneTakesTheLargestCandidate) {
    // Monster 1 links to scene 2003, monster 3 to 1010, and monster 2 has a row without any scene.
    texts->Set("monster", Rows({RowOf<Table::monster>({{"id", "1"}, {"Scenelink", "2003"}}),
                                RowOf<Table::monster>({{"id", "2"}}),
                                RowOf<Table::monster>({{"id", "3"}, {"Scenelink", "1010"}})}));
    struct Case {
        std::vector<std::string> keys;
        std::int32_t scene;
    };
    // A key reads system_scene_monster, with 0 for a part that is not given. No usable key gives
    // 0, but a lone -1 is returned as it is and not raised to 0. With several keys the largest
    // wins: 2003, 2005 and -1 give 2005.
    const std::vector<Case> cases = {
        {{}, 0},
        {{"0_0_0"}, 0},
        {{"0_2005_0"}, 2005},
        {{"1_0_1"}, -1},    // the monster's scene is not among the system's
        {{"1_0_3"}, 1010},  // it is
        {{"1_0_2"}, 1010},  // no scene list: the system's last
        {{"1_0_9"}, 0},     // no scene list, no system scenes
        {{"0_0_1"}, 2003},
        {{"0_0_2"}, -1},
        {{"5_0_0"}, 1010},
        {{"0_0_1", "0_2005_0", "0_0_2"}, 2005},
        {{"x_1", "1_2", "0_0_1"}, 2003},  // keys that are not three integers are skipped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnLockMgr::GetDropTaskSceneId(c.keys), c.scene) << ::testing::PrintToString(c.keys);
    }
}

TEST_F(UnLockMgrTest, ReLoginDropsTheLists) {
    texts->Set("unlock", Rows({Unlock("70", "3", "UIShop", "1_100_1")}));
    mgr().InitUnLock();
    ASSERT_EQ(mgr().UINeedLock.size(), 1u);
    // Clears through the same call the fixture uses, so this test also shows that one test's lists
    // cannot reach the next.
    UnLockMgr::Instance().clear();
    EXPECT_TRUE(mgr().UINeedLock.empty());
}

}  // namespace
}  // namespace farsail::testing
