// Position sync against the loopback HTTPS server: the record, the pause rules, the reply
// and the merge of other players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CacheData.h"
#include "features/world/SceneFeast.h"
#include "net/NetFixture.h"
#include "platform/engine/Renderers.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using engine::Vec2;

// Node keys under which the reply carries its parts: positions, role infos, island records and the
// island's event id. The parser matches on these numbers, so they must agree with the ones it
// reads.
constexpr std::int32_t kStepPosList = 1255051776;
constexpr std::int32_t kRoleList = 469258240;
constexpr std::int32_t kIsland = -629635328;
constexpr std::int32_t kIslandEvent = -2123824256;

// Builds the position list as the JSON text a reply carries. The text starts with a bracket, so a
// size above 1 means an entry is already there and a comma is due; an empty list gives "[]".
std::string Positions(const std::vector<std::tuple<std::int64_t, float, float>>& list) {
    std::string out = "[";
    for (const auto& [key, x, y] : list) {
        out += (out.size() > 1 ? "," : "") + std::string("{\"Key\":") + std::to_string(key) +
               ",\"X\":" + Format(x, "R") + ",\"Y\":" + Format(y, "R") + "}";
    }
    return out + "]";
}

// Gives every test a created scene with two floors, a placed player, an initialised finder and a
// loopback server with a settable reply. SyncOnce then takes one position record through posting,
// reply and merge. Much of the state is static, hence the long reset.
class SyncTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ResetScene();
        ServerMonoPos::Instance().Clear();
        // The component's own loop starts with it; it is stopped so that each case posts
        // only what it asks for.
        finder = &PathFinding::Instance();
        // The frame has to come first: the loop exists once the component has started, and
        // stopping it earlier would leave it to start later and post by itself.
        RunFrames(1);
        finder->StopRoutine(finder->UpDataPosCo);
        finder->UpDataPosCo = {};
        SceneMainData::IsCreate = true;
        SceneMainData::SceneId = 1001;
        SceneMainData::InScreenNum = 5;
        SceneMainData::MustShowRoleId.clear();
        SceneMainData::teamIds.clear();
        SceneMainData::SerSceneArg.clear();
        SceneMainData::SerSceneArg2.clear();
        // This value stands for no fake position; a record then carries the player's real one.
        SceneMainData::UpdateSerFakePos = {1, 1, 1};
        SceneMainData::BlockRoleIds.clear();
        SceneMainData::allAceBattleRole.clear();
        SceneMainData::UwEId = 0;
        SceneFeast::Instance().EatPlayerDatas.clear();
        // The floors cover angles 0..50 and 60..110, which leaves a gap that the pause test uses
        // at 55.
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 0, 50}, 60), MakeFloor({-100, 100, 60, 110}, 60)});
        SceneMainData::SetOnFloorData(0);
        player = SceneMainData::OurItemPos;
        player->item = Make("player");
        player->currentPos = Vec2{3.25f, 20};
        // Needs the floors and the player's object set above; it also gives the finder the view
        // without which a normal sync does not post.
        finder->Init(false, SceneMainData::floorDatas, player->item);
        finder->poses.clear();
        finder->InScenePeople.clear();
        finder->posLsts.clear();
        finder->firstRole.clear();
        finder->isSyncPos = false;
        // Status and answer are read when a request arrives, not here, so a test can change them
        // at any time before it syncs.
        reply = [this](const ReceivedRequest&) { return CannedReply{status, {}, answer}; };
    }
    void TearDown() override {
        SceneMainData::IsCreate = false;
        SceneMainData::SceneId = 0;
        SceneMainData::MustShowRoleId.clear();
        SceneFeast::Instance().EatPlayerDatas.clear();
        // The logger is static and would otherwise keep receiving the exchanges of later tests.
        PathFinding::logEvent = nullptr;
        ResetScene();
        NetTest::TearDown();
    }
    // One sync, frames stepped until its reply was handled; false when nothing was posted.
    bool SyncOnce(std::function<void()> callback, std::int64_t must = 0) {
        // Whether something was posted is judged by the server's request count, since a paused
        // sync reports nothing itself.
        const std::size_t before = server.Requests().size();
        finder->UpDateServer(std::move(callback), must, -1);
        // Held as a shared pointer so that the request stays alive while frames run, even if the
        // sender lets go of it.
        std::shared_ptr<WebRequest> request = ServerMonoPos::Instance().www;
        // After a sync that posted nothing, the sender may still hold an earlier, finished
        // request; the loading check keeps the test from waiting on that one.
        if (request && ServerMonoPos::Instance().isLoading()) {
            FrameAfter(request);
            // One more frame after completion lets the reply be handled and the callback run.
            RunFrames(1);
        }
        return server.Requests().size() > before;
    }
    // An id with a cached role info is no longer asked for in the record's UserIds.
    void CacheRole(std::int64_t id, std::string name = "n") {
        auto info = std::make_shared<RoleInfoOne>();
        info->Key = std::to_string(id);
        info->Name = std::move(name);
        SceneMainData::SetRoleInfoOne(info);
    }
    // The full text is compared, so member order and number format count as well as the values.
    // SyncTime is read from the clock when this runs, so it has to be called right after the sync.
    // Arg, TeamIds and the event id are fixed to what the one test using it sets up.
    std::string ExpectedRecord(int floor, float x, float y, const std::string& lookIds,
                               const std::string& userIds, const std::string& mustIds) const {
        return "{\"SenceId\":1001,\"Floor\":" + std::to_string(floor) + ",\"X\":" + Format(x, "R") +
               ",\"Y\":" + Format(y, "R") + ",\"Arg\":\"a1\",\"Arg2\":\"\",\"LookIds\":" + lookIds +
               ",\"UserIds\":" + userIds +
               ",\"TeamIds\":[\"t1\"],\"UWIds\":[],\"SId\":1000,\"MustIds\":" + mustIds +
               ",\"UWEId\":-1,\"InScreenNum\":5,\"SyncTime\":" +
               std::to_string(TimeTool::SerNowUtcTimeInt()) + "}";
    }
    int status = 200;
    std::string answer = StateReply(1);
    std::shared_ptr<ItemPosData> player;
    PathFinding* finder = nullptr;
};

TEST_F(SyncTest, TheRecordCarriesItsMembersInOrderAndTheFakePositionOnce) {
    SceneMainData::SerSceneArg = "a1";
    SceneMainData::teamIds = {"t1"};
    SceneMainData::MustShowRoleId = {42};
    finder->poses.insert_or_assign(7, std::make_shared<StepPosone>());
    finder->poses.insert_or_assign(8, std::make_shared<StepPosone>());
    CacheRole(7);
    // The third component is the floor, cut to a whole number: 2.9 is sent as 2.
    SceneMainData::UpdateSerFakePos = {3.5f, 20, 2.9f};
    int called = 0;
    ASSERT_TRUE(SyncOnce([&] { ++called; }, 99));
    const ReceivedRequest first = server.Requests().back();
    EXPECT_EQ(first.target.substr(first.target.size() - std::string("Common/SyncPos").size()),
              "Common/SyncPos");
    // 99 is passed as a must-show id for this sync and so joins all three lists. 7 is missing from
    // UserIds because its role info is cached.
    EXPECT_EQ(first.body, ExpectedRecord(2, 3.5f, 20, "[7,8,99]", "[\"8\",\"99\"]", "[42,99]"));
    EXPECT_EQ(first.Header("Accept-Encoding"), "gzip") << "the side sender's headers";
    EXPECT_TRUE(first.HasHeader("token"));
    EXPECT_EQ(called, 1) << "the callback runs after the reply";
    // The fake position is used up by being sent and goes back to the value meaning none.
    EXPECT_EQ(SceneMainData::UpdateSerFakePos, (engine::Vec3{1, 1, 1}));
    ASSERT_TRUE(SyncOnce(nullptr));
    // 99 is no longer looked at, as this call did not name it, but it stays in MustIds: the
    // earlier call added it to the stored must-show ids, and the reply did not report it.
    EXPECT_EQ(server.Requests().back().body, ExpectedRecord(0, 3.25f, 20, "[7,8]", "[\"8\"]", "[42,99]"))
        << "the real position next";
}

// Goes through the conditions under which a sync must not post. Two of them, a turning world and a
// missing player view, still run the callback, so a caller waiting for it can go on; the others
// drop it.
TEST_F(SyncTest, PauseRulesPostNothing) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> unset;
        bool callback;
    };
    // Declared outside the table because the turning case creates it in set and needs it again in
    // unset; both lambdas capture it by reference.
    SceneMove* drum = nullptr;
    const Case cases[] = {
        {"scene not created", [] { SceneMainData::IsCreate = false; }, [] { SceneMainData::IsCreate = true; },
         false},
        {"scene 2001", [] { SceneMainData::SceneId = 2001; }, [] { SceneMainData::SceneId = 1001; }, false},
        {"scene 3000", [] { SceneMainData::SceneId = 3000; }, [] { SceneMainData::SceneId = 1001; }, false},
        {"paused", [this] { finder->isSyncPos = true; }, [this] { finder->isSyncPos = false; }, false},
        {"window change", [] { EventTriggerListener::IsUIChanging = true; },
         [] { EventTriggerListener::IsUIChanging = false; }, false},
        {"graph not ready", [this] { finder->isInit = false; }, [this] { finder->isInit = true; }, false},
        {"world turning",
         [&] {
             drum = Make("world")->AddComponent<SceneMove>();
             drum->isChangingWorld = true;
         },
         [&] { drum->isChangingWorld = false; }, true},
        {"no player view", [this] { finder->PlayerTran = nullptr; },
         [this] { finder->PlayerTran = player->item; }, true},
        {"off the floors",
         [this] {
             // Angle 55 lies in the gap between the floors, where the player is on neither.
             player->currentPos = {3, 55};
         },
         [this] {
             player->currentPos = {3, 20};
         },
         false},
        {"test argument", [] { SceneMainData::SerSceneArg2 = "test"; },
         [] { SceneMainData::SerSceneArg2.clear(); }, false},
    };
    for (const Case& c : cases) {
        c.set();
        bool called = false;
        EXPECT_FALSE(SyncOnce([&] { called = true; })) << c.name;
        // Leaves time for a callback or a post that comes late.
        RunFrames(2);
        EXPECT_EQ(called, c.callback) << c.name;
        // Undone before the next case, so that one condition at a time holds the sync back.
        c.unset();
    }
    // Checked once over the whole table; a single stray post fails it.
    EXPECT_TRUE(server.Requests().empty());
}

// This scene posts although the player view is missing, which pauses a sync elsewhere. Its record
// ends after Arg2 and the time, without the id lists.
TEST_F(SyncTest, ACaveBattleScenePostsTheShortRecordAndIgnoresTheReply) {
    SceneMainData::SceneId = 5201;
    finder->PlayerTran = nullptr;
    // The reply is broken on purpose: since it is not read, it can neither fail nor lead to the
    // callback.
    answer = "{bad";
    bool called = false;
    ASSERT_TRUE(SyncOnce([&] { called = true; }));
    const std::string body = server.Requests().back().body;
    EXPECT_EQ(body,
              "{\"SenceId\":5201,\"Floor\":0,\"X\":3.25,\"Y\":20,\"Arg\":\"\",\"Arg2\":\"\",\"SyncTime\":" +
                  std::to_string(TimeTool::SerNowUtcTimeInt()) + "}");
    EXPECT_FALSE(called);
}

TEST_F(SyncTest, RepliesAreReadWholeOrDropped) {
    struct Case {
        const char* name;
        int status;
        std::string answer = StateReply(1);
        bool callback;
        std::string logged;
    };
    // A reply counts as a whole: if one part cannot be read, nothing is merged and the callback
    // stays out. 0.1e40 is 1e39 and exceeds the float range of about 3.4e38. In the last case the
    // unused node holds broken JSON, but its text is not parsed and the sync succeeds.
    const Case cases[] = {
        {"empty", 200, "", false, "同步接口服务器返回为空"},
        {"HTML", 200, "<!DOCTYPE html><p>", false, ""},
        {"not found", 404, "missing", false, ""},
        {"broken positions", 200, Stream({{kStepPosList, "[{\"Key\":\"x\"}"}}), false, "node 1255051776"},
        {"a position past the float range", 200,
         Stream({{kStepPosList, "[{\"Key\":7,\"X\":0.1000000000000000000000e40,\"Y\":1}]"}}), false,
         "to type float"},
        {"a key that is not a number", 200,
         "abc\xE2\x9C\x9F"
         "1",
         false, "node abc"},
        {"ignored and null keys", 200, Stream({{58822272, "[1"}, {kStepPosList, "null"}}), true, ""},
    };
    for (const Case& c : cases) {
        status = c.status;
        answer = c.answer;
        // One known entry goes in first, so a size that is still 1 shows that the reply neither
        // added to the map nor cleared it.
        finder->poses.insert_or_assign(5, std::make_shared<StepPosone>());
        bool called = false;
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture lines;
        SyncOnce([&] { called = true; });
        EXPECT_EQ(called, c.callback) << c.name;
        EXPECT_EQ(finder->poses.size(), 1u) << c.name << ": nothing merged";
        // An empty text means that the log is not checked, not that it must be silent.
        if (!c.logged.empty()) {
            EXPECT_TRUE(lines.Contains(c.logged)) << c.name;
        }
    }
}

TEST_F(SyncTest, AReplyPlacesPlayersStoresRolesAndTheIsland) {
    // Blocked players are filtered while the reply is read, so 9 must not reach the shown list or
    // firstRole.
    SceneMainData::BlockRoleIds = {9};
    const std::string roles =
        "{\"RoleInfoList\":[{\"Key\":\"7\",\"Name\":\"seven\",\"SerId\":3},{\"Key\":\"8\",\"Name\":\"eight\"}"
        "]}";
    const std::string body = Stream({{kStepPosList, Positions({{7, 4, 20}, {9, 1, 1}, {8, -5, 30}})},
                                     {kRoleList, roles},
                                     {kIsland, "[{\"Key\":\"31\"},{\"Key\":\"31\",\"Ps\":4}]"},
                                     {kIslandEvent, "12"},
                                     {58822272, "ignored"}});
    // The state text sits between two markers, and whatever stands before the first or after the
    // second is ignored.
    answer = "junk\xE2\x99\x82" + body + "\xE2\x99\x82tail";
    int ace = 0;
    finder->AddAceBattleRole = [&] { ++ace; };
    bool called = false;
    ASSERT_TRUE(SyncOnce([&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(finder->InScenePeople, (std::vector<std::int64_t>{7, 8})) << "the blocked player is left out";
    EXPECT_EQ(finder->firstRole, (std::vector<std::int64_t>{7, 8}));
    EXPECT_TRUE(SceneMainData::HasRoleInfo("7"));
    EXPECT_EQ(SceneMainData::GetUser("8")->Name, "eight");
    ASSERT_EQ(SceneMainData::allAceBattleRole.size(), 1u);
    // Both island records have the key 31, so they end up as one entry with the values of the
    // later one.
    EXPECT_EQ(SceneMainData::allAceBattleRole.at(31)->Ps(), 4) << "a later record replaces";
    // The event fires once for the reply, not once per record.
    EXPECT_EQ(ace, 1);
    EXPECT_EQ(SceneMainData::UwEId, 12);
    EXPECT_FLOAT_EQ(finder->poses.at(8)->X(), -5);
}

// Runs the merge directly on prepared state, with a cap of 2 shown players. A negative key in the
// reply removes the player with that number, so -1 takes out 1, and -5 changes nothing as 5 is not
// shown. A player pushed out by a must-show one leaves the shown list, but its entry in poses
// remains.
TEST_F(SyncTest, TheMergeKeepsTheCapAndMustShowPlayers) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> shown;
        std::vector<std::int64_t> must;
        std::vector<std::int64_t> reply;
        std::vector<std::int64_t> after;
        std::vector<std::int64_t> posesAfter;
    };
    const Case cases[] = {
        {"room left", {1}, {}, {2}, {1, 2}, {1, 2}},
        {"full: a new one is skipped", {1, 2}, {}, {3}, {1, 2}, {1, 2}},
        {"full: shown players update in place", {1, 2}, {}, {1, 2}, {1, 2}, {1, 2}},
        {"full: a must-show player pushes out the oldest", {1, 2}, {3}, {3}, {2, 3}, {1, 2, 3}},
        {"full: a removal applies", {1, 2}, {}, {-1}, {2}, {2}},
        {"removal of an unknown player", {1}, {}, {-5}, {1}, {1}},
    };
    for (const Case& c : cases) {
        SceneMainData::InScreenNum = 2;
        // InScenePeople is ordered by arrival, and its front is the oldest, the one that gives
        // way.
        finder->InScenePeople = c.shown;
        finder->poses.clear();
        for (auto id : c.shown) finder->poses.insert_or_assign(id, std::make_shared<StepPosone>());
        SceneMainData::MustShowRoleId = c.must;
        finder->posLsts.clear();
        for (auto id : c.reply) {
            auto r = std::make_shared<StepPosone>();
            r->Key(id);
            finder->posLsts.push_back(r);
        }
        finder->SetOtherPlayerDatasNew();
        EXPECT_EQ(finder->InScenePeople, c.after) << c.name;
        std::vector<std::int64_t> keys;
        for (const auto& [id, p] : finder->poses) keys.push_back(id);
        // Sorted so that the comparison does not depend on the order in which the map yields its
        // keys.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.posesAfter) << c.name;
        EXPECT_TRUE(SceneMainData::MustShowRoleId.empty())
            << c.name << ": must-show ids are satisfied once reported";
        // The merge uses up the list; entries left over would be merged again with the next reply.
        EXPECT_TRUE(finder->posLsts.empty());
    }
}

// Adds the world objects from which player views are made, so that the merge can also create and
// remove views. The plain SyncTest has no such template.
class SyncViewTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        engine::SceneObject* world = Make("world");
        drum = world->AddComponent<SceneMove>();
        engine::SceneObject* other = Make("other", world);
        drum->otherPlayer = Make("otherPlayer", other);
        engine::SceneObject* role = Make("defaultRole", other);
        // The calls nest from the inside out, which gives the path scale/fontscale/namebg/name
        // under the role. The view code looks its text up by that path, so the names and their
        // nesting matter.
        engine::SceneObject* name = Make("name", Make("namebg", Make("fontscale", Make("scale", role))));
        name->AddComponent<engine::TextMesh>();
        Make("title", name);
        drum->defaultRole = role;
        // Both events write into one list, which shows their order as well as their number.
        finder->AddOneOtherEvent = [this](const std::string& id, const std::shared_ptr<ItemPosData>&) {
            events.push_back("add:" + id);
        };
        finder->RemoveOneOtherEvent = [this](const std::string& id) { events.push_back("remove:" + id); };
    }
    // Stands in for a decoded reply: fills the pending list and runs the merge, without the
    // server.
    void Reply(const std::vector<std::tuple<std::int64_t, float, float>>& list) {
        finder->posLsts.clear();
        for (const auto& [key, x, y] : list) {
            auto r = std::make_shared<StepPosone>();
            r->Key(key);
            r->X(x);
            r->Y(y);
            finder->posLsts.push_back(r);
        }
        finder->SetOtherPlayerDatasNew();
    }
    SceneMove* drum = nullptr;
    std::vector<std::string> events;
};

TEST_F(SyncViewTest, ViewsComeWithTheirRoleInfoAndGoWhenNoLongerReported) {
    Reply({{7, 10, 20}});
    // The player is already reported, but a view needs its role info; it comes with the first
    // merge after the info is cached.
    EXPECT_TRUE(finder->OtherPlayerDatas.empty()) << "no role info yet";
    CacheRole(7, "seven");
    Reply({{7, 10, 20}});
    ASSERT_EQ(finder->OtherPlayerDatas.size(), 1u);
    auto view = finder->OtherPlayerDatas.at(7);
    engine::SceneObject* node = view->item.Get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "7");
    EXPECT_EQ(node->GetTransform().Parent(), &drum->otherPlayer.Get()->GetTransform());
    EXPECT_FALSE(node->GetTransform().Find("scale/fontscale/namebg/name/title")->Owner().ActiveSelf())
        << "no title";
    EXPECT_EQ(node->GetTransform()
                  .Find("scale/fontscale/namebg/name")
                  ->Owner()
                  .GetComponent<engine::TextMesh>()
                  ->text,
              "seven");
    EXPECT_EQ(finder->GetRoleData("7"), view);
    EXPECT_EQ(events, (std::vector<std::string>{"add:7"}));

    // A step from 10 to 11.5 is 1.5 long and needs no route. The later move to 40 is well past 2
    // and gets waypoints that end at the reported point.
    Reply({{7, 11.5f, 20}});
    EXPECT_TRUE(view->poses().empty()) << "moved by 2 or less: only the end point";
    Reply({{7, 40, 20}});
    ASSERT_FALSE(view->poses().empty()) << "routed beyond 2";
    EXPECT_FLOAT_EQ(view->poses().back().x, 40);

    // Puts in two views that no reply mentions, one listed as a banquet eater and one flagged as
    // an ace ship. Removing 7 runs the clean-up, which would take them too without these
    // exemptions.
    auto eater = std::make_shared<ItemPosData>();
    finder->OtherPlayerDatas.insert_or_assign(8, eater);
    SceneFeast::Instance().EatPlayerDatas.insert_or_assign(8, eater);
    auto ace = std::make_shared<ItemPosData>();
    ace->isAceShip = true;
    finder->OtherPlayerDatas.insert_or_assign(9, ace);
    Reply({{-7, 0, 0}});
    EXPECT_EQ(finder->OtherPlayerDatas.count(7), 0u);
    EXPECT_EQ(finder->OtherPlayerDatas.count(8), 1u) << "banquet eaters stay";
    EXPECT_EQ(finder->OtherPlayerDatas.count(9), 1u) << "ace ships stay";
    EXPECT_EQ(events, (std::vector<std::string>{"add:7", "remove:7"}));
}

TEST_F(SyncViewTest, FirstRoleIsBounded) {
    // Five players arrive one by one with room for three. The fourth pushes out 1 and logs the
    // warning, the fifth pushes out 2 without another line, which leaves 3, 4 and 5.
    finder->firstRoleLimit = 3;
    for (std::int64_t id = 1; id <= 5; ++id) {
        ASSERT_TRUE(finder->SetDataByServerJson(Stream({{kStepPosList, Positions({{id, 0, 20}})}})));
    }
    EXPECT_EQ(finder->firstRole, (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "logged the first time only";
}

TEST_F(SyncViewTest, TheExchangeLoggerGetsRedactedBoundedText) {
    // Collects normal and error lines in the same list, so the count below covers both.
    struct Recorder : IServerLog {
        std::vector<std::string> lines;
        void Log(const std::string& s, int32_t) override { lines.push_back(s); }
        void LogError(const std::string& s, int32_t) override { lines.push_back(s); }
    };
    auto recorder = std::make_shared<Recorder>();
    PathFinding::logEvent = recorder;
    // More than twice the permitted length, with the token at the very end.
    answer = std::string(10000, 'x') + "\"token\":\"secret\"";
    SyncOnce(nullptr);
    ASSERT_EQ(recorder->lines.size(), 1u);
    EXPECT_LE(recorder->lines[0].size(), 4096u);
    EXPECT_EQ(recorder->lines[0].find("secret"), std::string::npos);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(recorder->lines[0].rfind("{\"Post\":", 0), 0u);
}

TEST(UpdatePosDataTest, ReadsAndWritesItsJson) {
    // Must be set before the object is made, because the constructor takes the user id from it.
    SceneMainData::OurRoleId = 77;
    UpdatePosData data(3, 1.5f, -20);
    EXPECT_EQ(data.userId, "77");
    const std::string json = data.ToJson();
    // A whole number keeps a decimal part in the text: -20 is written as -20.0.
    EXPECT_EQ(json, "{\"eventType\":3,\"userId\":\"77\",\"X\":1.5,\"Y\":-20.0}");
    auto back = UpdatePosData::ToData(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->eventType, 3);
    EXPECT_FLOAT_EQ(back->Y, -20);
    // Text that is not valid JSON gives an empty result, so callers have to test it before use.
    EXPECT_FALSE(UpdatePosData::ToData("{oops"));
    // This test has no fixture to reset the static id, so it does so itself.
    SceneMainData::OurRoleId = 0;
}

}  // namespace
}  // namespace farsail::testing
