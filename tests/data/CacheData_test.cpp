/*
 * Exercises the user cache through its public calls, with replies simulated rather than sent by a
 * server. Each case asks for users by id, inspects the queued request, then has the fixture write
 * a role list and a state into the data tree and hand the request back for its continuation to
 * run. Results are read from SceneMainData's role map or through GetUser. The cache, that map, the
 * tree and the request queue are shared state, so the fixture resets the cache around each case.
 */
#include "data/CacheData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "common/FakeClock.h"
#include "platform/engine/Engine.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

class CacheDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        CacheData::Instance().clear();
        // The id the cases use as the player's own: "1000" is never requested, and GetUser answers
        // it from the player's own tree data.
        SceneMainData::OurRoleId = 1000;
    }
    void TearDown() override {
        CacheData::Instance().clear();
        DataTest::TearDown();
    }
    // The server's reply lands in the tree, then the queue reads its state and runs the
    // continuation for a successful one.
    void Reply(const CallServerData& request, std::int32_t state,
               std::vector<std::shared_ptr<TreeData::RoleInfoListone>> roles) {
        auto list = std::make_shared<TreeList<TreeData::RoleInfoListone>>();
        for (auto& r : roles) {
            list->push_back(r);
        }
        root().All()->RoleList()->RoleInfoList(list);
        // List and state must both be in the tree before OnReply, because the continuation takes
        // them from there and not from the "{}" body.
        root().SerBack()->State(state);
        GameServerNetwork::OnReply(request, "{}");
    }
    void Reply(std::size_t request, std::int32_t state,
               std::vector<std::shared_ptr<TreeData::RoleInfoListone>> roles) {
        // Copies the queued request first, since handling a reply can empty the queue and would
        // leave a reference into it dangling.
        Reply(CallServerData(sent().at(request)), state, std::move(roles));
    }
    static std::shared_ptr<TreeData::RoleInfoListone> Role(std::string key, std::int32_t serId = 0) {
        auto r = std::make_shared<TreeData::RoleInfoListone>();
        r->Key(std::move(key));
        // Reads the key back from the record because the parameter was moved from on the line
        // above.
        r->Name("n" + r->Key());
        r->SerId(serId);
        return r;
    }
    // The requests handed to the request queue ("Common/GetUsers" always queues in its list).
    static std::vector<CallServerData>& sent() { return GameServerNetwork::lstCallServerDatas; }
};

TEST_F(CacheDataTest, SkipRulesGiveOneRequestOrAnImmediateCallback) {
    auto cached = std::make_shared<RoleInfoOne>();
    cached->Key = "7";
    SceneMainData::SetRoleInfoOne(cached);

    int calls = 0;
    CacheData::Instance().InitUsers({"", "1000", "7"}, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "nothing to fetch: the callback runs before returning";
    EXPECT_TRUE(sent().empty());

    // Of six ids two remain: "7" is cached, "" is empty, "1000" is the player and the second "8"
    // is a duplicate. The request keeps first-seen order, 8 then 9.
    CacheData::Instance().InitUsers({"8", "7", "", "9", "8", "1000"}, [&] { ++calls; });
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].messageName, "Common/GetUsers");
    EXPECT_EQ(sent()[0].data, R"({"StrIds":[{"Key":"8"},{"Key":"9"}]})");
    EXPECT_EQ(root().Our()->Temp()->StrIds()->size(), 2u);
    // Still 1 from the first call: with a request pending, the callback waits for the reply.
    EXPECT_EQ(calls, 1);
}

TEST_F(CacheDataTest, SuccessfulReplyFillsTheCacheAndRunsTheCallback) {
    int calls = 0;
    CacheData::Instance().InitUsers({"8"}, [&] { ++calls; });
    auto role = Role("8", 10003);
    auto item = std::make_shared<TreeData::OverTimeone>();
    item->Key(501);
    item->FTime(99999);
    role->OverTime()->Put("501", item);
    auto over = std::make_shared<TreeData::RankOverDueDicone>();
    over->PropDic()->Put("501", std::make_shared<TreeData::PropDicone>());
    root().All()->RankOverDue()->RankOverDueDic()->Put("8", over);

    // State 7 counts as success here, as 1 does in the last case. Role 12 was never asked for.
    Reply(0, 7, {role, Role("12")});
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(SceneMainData::HasRoleInfo("8"));
    EXPECT_TRUE(SceneMainData::HasRoleInfo("12")) << "every returned entry is cached";
    const RoleInfoOne& cached = *SceneMainData::roleInfos.at("8");
    // The server id 10003 is cached as 3; likewise the player's own 20005 reads as 5 through
    // GetUser.
    EXPECT_EQ(cached.SerId, 3);
    EXPECT_EQ(cached.Name, "n8");
    EXPECT_EQ(cached.OverTime->at("501")->FTime(), 0);
    EXPECT_EQ(item->FTime(), 0) << "the tree record keeps the 0";

    auto user = CacheData::Instance().GetUser("8");
    EXPECT_EQ(user->Key(), "8");
    EXPECT_EQ(user->SerId(), 3);
    EXPECT_EQ(user->OverTime()->at("501")->FTime(), 0);
}

TEST_F(CacheDataTest, FailedStatusRunsNoCallback) {
    engine::Engine engine;  // the forced-update notice of state 9 waits for a frame
    for (std::int32_t state : {0, 2, 8, 9}) {
        HoldRequests();
        int calls = 0;
        CacheData::Instance().InitUsers({"8"}, [&] { ++calls; });
        CacheData::Instance().InitNewUsers({"8"}, [&] { ++calls; });
        // Both calls queue although they name the same user: a request still unanswered does not
        // make InitNewUsers skip it.
        ASSERT_EQ(sent().size(), 2u);
        // A re-login state also empties the queue: reply from copies.
        const std::vector<CallServerData> requests = sent();
        Reply(requests[0], state, {Role("8")});
        Reply(requests[1], state, {Role("8")});
        EXPECT_EQ(calls, 0) << state;
        EXPECT_FALSE(SceneMainData::HasRoleInfo("8")) << state;
    }
}

TEST_F(CacheDataTest, EntriesExpireButStillCountAsCached) {
    // Must exist before the entry is stored, as the expiry is stamped from the current time.
    FakeClock clock(1'700'000'000'000LL, 0);
    SceneMainData::userInfoTime = 30;
    auto entry = std::make_shared<RoleInfoOne>();
    entry->Key = "8";
    SceneMainData::SetRoleInfoOne(entry);
    EXPECT_EQ(entry->ExpireTime, TimeTool::SerNowTimeInt() + 30);

    clock.AdvanceMs(29'000);
    SceneMainData::ClearRoleInfo();
    EXPECT_TRUE(SceneMainData::HasRoleInfo("8"));
    // Now exactly 30 s after storing, so the time equals ExpireTime. The later ClearRoleInfo
    // removes the entry at that boundary, while at 29 s it stayed.
    clock.AdvanceMs(1'000);
    int calls = 0;
    CacheData::Instance().InitUsers({"8"}, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "an expired entry still keeps its user from being fetched";
    SceneMainData::ClearRoleInfo();
    EXPECT_FALSE(SceneMainData::HasRoleInfo("8"));
}

TEST_F(CacheDataTest, GetUserOwnCachedOrPlaceholder) {
    TreeData::Role& me = *root().Our()->Role();
    me.Id(1000);
    me.Name("Me");
    me.SerId(20005);
    me.Fashion(4);
    auto h = std::make_shared<TreeData::HaveOverDueLstone>();
    h->Key(77);
    h->EndTime(500);
    root().Our()->Item()->HaveOverDueLst()->Put("77", h);

    auto own = CacheData::Instance().GetUser("1000");
    EXPECT_EQ(own->Key(), "1000");
    EXPECT_EQ(own->Name(), "Me");
    EXPECT_EQ(own->SerId(), 5);
    EXPECT_EQ(own->FashionId(), 4);
    EXPECT_EQ(own->OverTime()->at("77")->FTime(), 500);
    EXPECT_TRUE(sent().empty());

    // An id that is neither the player's nor cached yields a usable record holding just the key,
    // not null.
    auto none = CacheData::Instance().GetUser("55");
    EXPECT_EQ(none->Key(), "55");
    EXPECT_EQ(none->Name(), "");
    EXPECT_TRUE(none->OverTime()->empty());
}

TEST_F(CacheDataTest, InitNewUsersSkipsWhatItFetchedBefore) {
    CacheData::Instance().InitNewUsers({"8"}, [] {});
    Reply(0, 1, {Role("8")});
    int calls = 0;
    CacheData::Instance().InitNewUsers({"8"}, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // The answered first request stays in the list, so a size of 1 means the second call added
    // none.
    EXPECT_EQ(sent().size(), 1u);
}

}  // namespace
}  // namespace farsail::testing
