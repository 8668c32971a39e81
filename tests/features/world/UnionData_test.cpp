// The union keeper: the record cache and its fetch, membership and position rights.
#include "features/world/UnionData.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "common/QueuedRequests.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"

namespace farsail::testing {
namespace {

// Checks the keeper's record cache, its fetch of missing unions and the rights that come with a
// member's position. Requests are held in the network queue, and a test plays the server by
// placing records in the tree and then answering the oldest request, which caches them and runs
// the caller's callback. Rights are checked by changing the position in the tree and the
// permission rows in the tables. The helper below builds the small records that serve both as
// cache contents and as replies.
std::shared_ptr<TreeData::Unionsone> Record(const std::string& key, int32_t serId,
                                            const std::string& name = "") {
    auto r = std::make_shared<TreeData::Unionsone>();
    r->Key(key);
    r->SerId(serId);
    r->Name(name);
    return r;
}

class UnionDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
        UnionData::Instance().clear();
    }
    void TearDown() override {
        GameServerNetwork::Init();
        UnionData::Instance().clear();
    }
    // Adds up both request containers, so a request counts wherever it is held.
    static size_t Queued() {
        return GameServerNetwork::lstCallServerDatas.size() + GameServerNetwork::dicCallServerDatas.size();
    }
    // Answers the oldest request, which must go to `route`, and gives its body.
    std::string Answer(const std::string& route) {
        // An empty queue yields a text that matches no expected body, so the caller's comparison
        // fails instead of reading a missing request. A wrong route is reported too, but the body
        // is still returned.
        std::optional<CallServerData> call = AnswerOldestRequest();
        if (!call)
            return "nothing queued";
        EXPECT_EQ(call->messageName, route);
        return call->data;
    }
    // Call it before Answer: the callback runs while the request is being answered and expects
    // these records in the cache by then.
    void ServerSends(std::initializer_list<std::shared_ptr<TreeData::Unionsone>> records) {
        tables.root->All()->Union()->Unions(std::make_shared<TreeList<TreeData::Unionsone>>(records));
    }

    LookupsScope tables;
    static UnionData& unions() { return UnionData::Instance(); }
};

TEST_F(UnionDataTest, NothingToFetchRunsTheCallbackAtOnceAndSendsNothing) {
    unions().SetUnion({Record("u1", 10001), Record("u2", 10001)});
    const struct {
        int32_t pull;
        // Three ways to have nothing to ask for: no ids, only blank ids even with a pull, and ids
        // that are all cached once the blank is skipped.
        std::vector<std::string> ids;
    } cases[] = {{0, {}}, {1, {"", ""}}, {0, {"u1", "", "u2"}}};
    for (const auto& c : cases) {
        int runs = 0;
        unions().InitUnions(c.pull, c.ids, [&] { ++runs; });
        EXPECT_EQ(runs, 1) << "pull " << c.pull << ", " << c.ids.size() << " ids";
        EXPECT_EQ(Queued(), 0u);
    }
}

// Without a pull only the uncached "u2" is requested; with one, "u1" is asked for again as well.
// Blank ids are dropped, but the repeated "u2" is sent twice.
TEST_F(UnionDataTest, FetchAsksForMissingIdsOrEveryIdWhenPulled) {
    unions().SetUnion({Record("u1", 10001, "old")});
    const struct {
        int32_t pull;
        const char* body;
    } cases[] = {{0, R"({"StrIds":[{"Key":"u2"},{"Key":"u2"}]})"},
                 {1, R"({"StrIds":[{"Key":"u1"},{"Key":"u2"},{"Key":"u2"}]})"}};
    for (const auto& c : cases) {
        int runs = 0;
        unions().InitUnions(c.pull, {"u1", "", "u2", "u2"}, [&] {
            ++runs;
            EXPECT_EQ(unions().GetUnion("u1")->Name(), "new") << "the reply is cached before the callback";
        });
        EXPECT_EQ(runs, 0) << "waits for the reply";
        ServerSends({Record("u1", 10001, "new"), Record("u2", 10001)});
        EXPECT_EQ(Answer("Common/GetUnions"), c.body) << "pull " << c.pull;
        EXPECT_EQ(runs, 1);
        // Makes "u2" unknown again for the next case; "u1" stays cached, so asking for it there is
        // due to the pull alone.
        unions().dic.erase("u2");
    }
}

TEST_F(UnionDataTest, CachedRecordsKeepOnlyTheServerNumber) {
    tables.root->Our()->Role()->SerId(20007);
    // The cases fit a remainder by 10000, with the player's own server as the fallback when that
    // is 0: 20003 gives 3, while 30000 and 0 both take 7 from 20007.
    const struct { int32_t sent, cached; } cases[] = {{20003, 3}, {3, 3}, {30000, 7}, {0, 7}};
    for (const auto& c : cases) {
        unions().SetUnion({Record("u", c.sent)});
        EXPECT_EQ(unions().GetUnion("u")->SerId(), c.cached) << c.sent;
    }
    unions().SetUnion({Record("u", 10001, "second")});
    EXPECT_EQ(unions().dic.size(), 1u) << "same id replaced";
    EXPECT_EQ(unions().GetUnion("u")->Name(), "second");
}

TEST_F(UnionDataTest, UnknownUnionIsALevelOnePlaceholderThatIsNotStored) {
    auto placeholder = unions().GetUnion("u9");
    EXPECT_EQ(placeholder->Key(), "u9");
    EXPECT_EQ(placeholder->Lv(), 1);
    EXPECT_EQ(placeholder->MCount(), 0);
    EXPECT_EQ(placeholder->Name(), "");
    EXPECT_TRUE(unions().dic.empty());
    // The first placeholder is still held here, so a new one cannot reuse its address and the
    // pointer comparison is reliable.
    EXPECT_NE(unions().GetUnion("u9"), placeholder) << "a new placeholder each time";
}

TEST_F(UnionDataTest, MyUnionFollowsTheTree) {
    EXPECT_EQ(unions().myUnionId(), "");
    EXPECT_FALSE(unions().HaveUnion());
    // With no union the keeper answers with the level 1 placeholder rather than null, so callers
    // can read its fields directly.
    EXPECT_EQ(unions().myUnionData()->Lv(), 1);
    auto mine = Record("u5", 10001, "Gulls");
    mine->Lv(4);
    unions().SetUnion({mine});
    tables.root->All()->Union()->MyUnionId("u5");
    EXPECT_EQ(unions().myUnionId(), "u5");
    EXPECT_TRUE(unions().HaveUnion());
    EXPECT_EQ(unions().myUnionData()->Lv(), 4);
    // Even with the record still cached, membership is read from the tree, and a missing tree must
    // count as no union.
    tables.NoTree();
    EXPECT_FALSE(unions().HaveUnion());
}

// Lower numbers rank higher. The row's "3" is the last position allowed, so 2 and 3 pass, 4 fails,
// and 0 means no position. A nonzero indexPos must also rank below the player: position 2 may act
// on 3 but not on 2.
TEST_F(UnionDataTest, PositionRightsByPermission) {
    tables.AddRowOf<Table::union_permission>(5, {{"union_member_type", "3"}});
    using P = tableMenu::union_permission;
    const struct {
        int32_t pos, indexPos;
        P demand;
        bool allowed;
    } cases[] = {
        {2, 0, P::AddMember, true}, {2, 3, P::AddMember, true},     {2, 2, P::AddMember, false},
        {3, 0, P::AddMember, true}, {4, 0, P::AddMember, false},    {0, 0, P::AddMember, false},
        {1, 2, P::AddMember, true}, {1, 0, P::RemoveMember, false},  // no row: nothing allowed
    };
    for (const auto& c : cases) {
        tables.root->All()->Union()->Pos(c.pos);
        EXPECT_EQ(unions().GetLimits(c.demand, c.indexPos), c.allowed)
            << "pos " << c.pos << " index " << c.indexPos << " demand " << static_cast<int>(c.demand);
    }
}

// The allowed number is an upper bound on position ids: "3" joins the names of 1 to 3 and leaves
// out p4, while "0" matches none and gives an empty text.
TEST_F(UnionDataTest, PositionNamesAllowedAPermission) {
    for (int id : {1, 2, 3, 4}) {
        tables.AddRowOf<Table::union_member_type>(id, {{"name", "p" + std::to_string(id)}});
    }
    using P = tableMenu::union_permission;
    const struct {
        P demand;
        const char* allowed;
        const char* names;
    } cases[] = {{P::Notice, "3", "p1和p2和p3"}, {P::Maintains, "1", "p1"}, {P::ChangeName, "0", ""}};
    for (const auto& c : cases) {
        tables.AddRowOf<Table::union_permission>(static_cast<int32_t>(c.demand),
                                                 {{"union_member_type", c.allowed}});
        EXPECT_EQ(unions().GetLimitsPosName(c.demand), c.names) << c.allowed;
    }
    EXPECT_EQ(unions().GetLimitsPosName(P::Quit), "") << "no permission row";
}

}  // namespace
}  // namespace farsail::testing
