// The gates in front of the union windows: the requests each sends by the player's
// relation to unions, the pop-up or window it opens and the toasts it shows instead.
#include <gtest/gtest.h>

#include "common/QueuedRequests.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/UnionData.h"
#include "net/GameServerNetwork.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {
namespace {

// Every test starts from an emptied UnionData and request queue and drives one gate at a time.
// Relation writes the player's standing into the data tree, the gate is called, AnswerAll replies
// to what it queued and TakeTips collects the pop-ups. The gates work on singletons and statics,
// so SetUp and TearDown both reset them.
class UnionWindowsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        GameServerNetwork::Init();
        // Has to follow Init, which ends a running call and would clear the flag again.
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
        UnionData::Instance().clear();
        Serve({"UIUnionResponTip", "UIUnionCreateTip", "UIUnionWaitTip", "UIUnionAddLisTip",
               "UIUnionWarWaitTip", "UIRecoveryShopTip", "UIUnionBuff", "UIAceShipMain"});
        StartScene();
        // Relation gives a union under creation the leader "me" or "other"; this id is what makes
        // the first of them the player's own.
        tables.root->Our()->Role()->UserId("me");
    }
    void TearDown() override {
        // Drops the calls still queued and the isCalling flag set by SetUp, so that a later test
        // can send again.
        GameServerNetwork::Init();
        UnionData::Instance().clear();
        WindowFixture::TearDown();
    }
    // The routes sent, each answered with success as it comes.
    std::vector<std::string> AnswerAll() {
        std::vector<std::string> routes;
        // Asks anew after each reply, so a request queued by the callback of the one before is
        // answered too. A gate that sends Union/Enter and then Union/UnionList therefore yields
        // both routes, in that order.
        while (auto call = AnswerOldestRequest()) {
            routes.push_back(call->messageName);
        }
        return routes;
    }
    // The pop-ups opened, then closed again for the next case.
    std::vector<std::string> TakeTips() {
        // A pop-up opens only after the call that asked for it, hence the frames before the list
        // is read. The names are copied first because closing the pop-ups comes next.
        RunFrames(2);
        std::vector<std::string> names = UIManager::OpenTipNames;
        UIManager::CloseAllTip();
        RunFrames(2);
        ClearInputLocks();
        return names;
    }
    // Sets the data a relation is read from and leaves unionStates alone, so the tests can check
    // that UnionData works it out. Responding, for example, is CreateId "c1" with leader "other",
    // and Creating is the same id with leader "me". Each field is written on every call, so
    // nothing of the previous relation remains.
    void Relation(UnionStates state) {
        auto* root = tables.root.get();
        root->All()->Union()->MyUnionId(state == UnionStates::HaveUnion ? "g1" : "");
        const bool creating = state == UnionStates::Creating || state == UnionStates::Responding;
        root->All()->Union()->UnionCreate()->CreateId(creating ? "c1" : "");
        root->All()->Union()->UnionCreate()->LeaderId(state == UnionStates::Creating ? "me" : "other");
        auto applied = root->Our()->Temp1()->UnionTemp()->AppliedUnion();
        applied->clear();
        if (state == UnionStates::Applying)
            applied->push_back(std::make_shared<TreeData::AppliedUnionone>());
    }
};

using S = UnionStates;

// Runs three gates through all five relations. A refused case stops after Union/Enter and shows a
// toast; an admitted one opens its pop-up, mostly after a second request. OpenUnionCreateTip
// without a union is the exception: it opens on the reply to Union/Enter alone.
TEST_F(UnionWindowsTest, UnionListGatesByRelation) {
    struct Case {
        void (UnionData::*gate)();
        S state;
        std::vector<std::string> routes;
        std::vector<std::string> tips;
        // Null means that no toast may appear at all.
        const char* toast;
    } cases[] = {
        {&UnionData::OpenUnionResponListTip,
         S::NoUnion,
         {"Union/Enter", "Union/CreateingList"},
         {"UIUnionResponTip"},
         nullptr},
        {&UnionData::OpenUnionResponListTip,
         S::Responding,
         {"Union/Enter", "Union/CreateingList"},
         {"UIUnionResponTip"},
         nullptr},
        {&UnionData::OpenUnionResponListTip,
         S::Applying,
         {"Union/Enter", "Union/CreateingList"},
         {"UIUnionResponTip"},
         nullptr},
        {&UnionData::OpenUnionResponListTip, S::Creating, {"Union/Enter"}, {}, "您已创建公会"},
        {&UnionData::OpenUnionResponListTip, S::HaveUnion, {"Union/Enter"}, {}, "您已加入其他公会"},
        {&UnionData::OpenUnionCreateTip, S::NoUnion, {"Union/Enter"}, {"UIUnionCreateTip"}, nullptr},
        {&UnionData::OpenUnionCreateTip,
         S::Creating,
         {"Union/Enter", "Union/CheckMyCreateUnion"},
         {"UIUnionWaitTip"},
         nullptr},
        {&UnionData::OpenUnionCreateTip, S::Responding, {"Union/Enter"}, {}, "您已响应其他公会"},
        {&UnionData::OpenUnionCreateTip, S::Applying, {"Union/Enter"}, {}, "您已申请加入其他公会"},
        {&UnionData::OpenUnionCreateTip, S::HaveUnion, {"Union/Enter"}, {}, "您已加入其他公会"},
        {&UnionData::OpenUnionAddListTip,
         S::NoUnion,
         {"Union/Enter", "Union/UnionList"},
         {"UIUnionAddLisTip"},
         nullptr},
        {&UnionData::OpenUnionAddListTip,
         S::Creating,
         {"Union/Enter", "Union/UnionList"},
         {"UIUnionAddLisTip"},
         nullptr},
        {&UnionData::OpenUnionAddListTip,
         S::Applying,
         {"Union/Enter", "Union/UnionList"},
         {"UIUnionAddLisTip"},
         nullptr},
        {&UnionData::OpenUnionAddListTip, S::Responding, {"Union/Enter"}, {}, "您已响应其他公会"},
        {&UnionData::OpenUnionAddListTip, S::HaveUnion, {"Union/Enter"}, {}, "您已加入其他公会"},
    };
    int index = 0;
    for (const Case& c : cases) {
        Relation(c.state);
        // An id left from earlier, put in before every gate; only the cases that request
        // Union/UnionList are checked for having emptied it.
        auto stale = std::make_shared<TreeData::StrIdsone>();
        tables.root->Our()->Temp1()->UnionTemp()->StrIds()->push_back(stale);
        (UnionData::Instance().*c.gate)();
        EXPECT_EQ(AnswerAll(), c.routes) << "case " << index;
        EXPECT_EQ(TakeTips(), c.tips) << "case " << index;
        // Relation never writes this field, so a match means the gate refreshed it from the tree.
        EXPECT_EQ(UnionData::Instance().unionStates, c.state) << "case " << index;
        const auto toasts = tables.Toasts();
        EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{})
            << "case " << index;
        if (c.routes.size() == 2 && c.routes[1] == "Union/UnionList") {
            EXPECT_TRUE(tables.root->Our()->Temp1()->UnionTemp()->StrIds()->empty()) << "case " << index;
        }
        // Cases that do not empty the list would otherwise hand their id on to the next one, and
        // old toasts would be counted again.
        tables.root->Our()->Temp1()->UnionTemp()->StrIds()->clear();
        Msg::Clear();
        ++index;
    }
}

TEST_F(UnionWindowsTest, ClosedUnionUnlockShowsItsHint) {
    tables.AddRowOf<Table::unlock>(13, {});  // no conditions: closed
    Relation(S::NoUnion);
    // The route list tells when the unlock is tested. These two gates still send Union/Enter and
    // stop at its reply, while the list gate below sends nothing.
    for (auto gate : {&UnionData::OpenUnionResponListTip, &UnionData::OpenUnionCreateTip}) {
        (UnionData::Instance().*gate)();
        EXPECT_EQ(AnswerAll(), std::vector<std::string>{"Union/Enter"}) << "tested after the reply";
        EXPECT_TRUE(TakeTips().empty());
    }
    UnionData::Instance().OpenUnionAddListTip();
    EXPECT_TRUE(AnswerAll().empty()) << "tested before sending";
    EXPECT_TRUE(TakeTips().empty());
}

// Calls each gate twice, first without a union and then with one. The refusal comes from local
// data, as no request goes out before the toast.
TEST_F(UnionWindowsTest, UnionBuildingWindowsNeedAUnion) {
    struct Case {
        void (UnionData::*gate)();
        std::vector<std::string> routes;
        std::vector<std::string> tips;
        const char* window;
    } cases[] = {
        {&UnionData::OpenUIUnionBuff, {"UnionBuild/EnterUnionBuff"}, {}, "UIUnionBuff"},
        {&UnionData::OpenUIUnionShop, {}, {"UIRecoveryShopTip"}, nullptr},
        {&UnionData::OpenUIAceShipMain, {"UnionBuild/EnterDockyard"}, {}, "UIAceShipMain"},
    };
    for (const Case& c : cases) {
        Relation(S::NoUnion);
        (UnionData::Instance().*c.gate)();
        EXPECT_TRUE(AnswerAll().empty());
        EXPECT_EQ(tables.Toasts(), std::vector<std::string>{"未加入公会"});
        Msg::Clear();

        Relation(S::HaveUnion);
        // Set anew in each round, so the check after the loop sees what the last row,
        // OpenUIAceShipMain, left behind. The order of the rows matters for it.
        tables.root->Our()->Temp()->StrId("stale");
        (UnionData::Instance().*c.gate)();
        EXPECT_EQ(AnswerAll(), c.routes);
        EXPECT_EQ(TakeTips(), c.tips);
        // Full windows are tracked by OpenUIName and not among the pop-up names, so they are
        // checked apart and left with UIBack before the next row.
        if (c.window != nullptr) {
            RunFrames(2);
            EXPECT_EQ(UIManager::OpenUIName, c.window);
            UIManager::UIBack();
            RunFrames(2);
            ClearInputLocks();
        }
        EXPECT_TRUE(tables.Toasts().empty());
    }
    EXPECT_EQ(tables.root->Our()->Temp()->StrId(), "stale") << "only the buff window empties StrId";
}

TEST_F(UnionWindowsTest, EnrollListIsEmptiedAndShown) {
    tables.root->Our()->Temp1()->UwIslandTemp()->UWEnrollList()->push_back(
        std::make_shared<TreeData::UWEnrollListone>());
    UnionData::Instance().ShowEnrollList();
    // Checked before any request is answered: the old entries go in the call itself and not with
    // the reply.
    EXPECT_TRUE(tables.root->Our()->Temp1()->UwIslandTemp()->UWEnrollList()->empty());
    EXPECT_EQ(AnswerAll(), std::vector<std::string>{"UnionWar/ShowEnrollList"});
    EXPECT_EQ(TakeTips(), std::vector<std::string>{"UIUnionWarWaitTip"});
}

}  // namespace
}  // namespace farsail::testing
