/*
 * Checks how slow replies are collected and reported to the server. Hiding the waiting indicator
 * with a route and a duration adds a record to UserWaitData, and CallSer posts the records to
 * /Common/CallSerLog, by itself once 30 seconds pass without a new one. The tests feed durations
 * in through UIManager::Wait, move time forward and read what the local server received.
 * ServerMonoPos holds the report's request in www, and a successful reply to it removes the
 * records it carried.
 */
#include "net/CheckNetWorkLog.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "NetFixture.h"

namespace {

using farsail::testing::CannedReply;
using farsail::testing::NetTest;
using farsail::testing::ReceivedRequest;

class SlowReportTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ServerMonoPos::Instance().Clear();
        // Without an indicator object no reply is recorded, so every test needs one.
        UIManager::wait = Make("wait");
        GameTools::WaitCallSerLog = true;
        engine.App().deviceId = "device-42";
        reply = [](const ReceivedRequest&) { return CannedReply{200, {}, "ok"}; };
    }
    // The waiting indicator hides after a reply of `ms` milliseconds.
    static void Replied(const std::string& route, int32_t ms) { UIManager::Wait(false, route, ms); }
    CheckNetWorkLog& report() { return CheckNetWorkLog::Instance(); }
    // Leaves out whatever else reached the server, so that counts concern reports alone.
    std::vector<ReceivedRequest> Reports() const {
        std::vector<ReceivedRequest> out;
        for (const ReceivedRequest& r : server.Requests()) {
            if (r.target == "/Common/CallSerLog") {
                out.push_back(r);
            }
        }
        return out;
    }
};

TEST_F(SlowReportTest, ABurstIsReportedOnce30SecondsAfterItsLastRequest) {
    Replied("Hero/A", 400);
    RunFor(10);
    Replied("Hero/B", 900);
    RunFor(10);
    Replied("Hero/C", 600);
    RunFor(29.9f);
    EXPECT_EQ(ServerMonoPos::Instance().www, nullptr) << "nothing posted yet";
    RunFor(0.2f);
    ASSERT_NE(ServerMonoPos::Instance().www, nullptr);
    FrameAfter(ServerMonoPos::Instance().www);
    std::vector<ReceivedRequest> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    rapidjson::Document body;
    body.Parse(reports[0].body.c_str());
    ASSERT_TRUE(body.IsArray());
    ASSERT_EQ(body.Size(), 3u);
    // The first value is the reply's own time as text, the second the highest time so far in the
    // burst: 400, then 900, then 900 again for the reply that took 600.
    const std::pair<const char*, int> expected[] = {{"400", 400}, {"900", 900}, {"600", 900}};
    const char* routes[] = {"Hero/A", "Hero/B", "Hero/C"};
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        const auto& record = body[i];
        std::vector<std::string> members;
        // Members are walked in the order of the JSON text, so the comparison fixes their order as
        // well as their names.
        for (auto m = record.MemberBegin(); m != record.MemberEnd(); ++m) {
            members.emplace_back(m->name.GetString());
        }
        EXPECT_EQ(members, (std::vector<std::string>{"DeviceId", "Key", "Data", "Ms", "Other"}));
        EXPECT_STREQ(record["DeviceId"].GetString(), "device-42");
        EXPECT_STREQ(record["Key"].GetString(), routes[i]);
        EXPECT_STREQ(record["Data"].GetString(), expected[i].first);
        ASSERT_TRUE(record["Ms"].IsInt());
        EXPECT_EQ(record["Ms"].GetInt(), expected[i].second);
        EXPECT_STREQ(record["Other"].GetString(), "ReachableViaLocalAreaNetwork");
    }
    EXPECT_TRUE(report().UserWaitData.empty()) << "the reply removes what it carried";
    RunFor(31);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(SlowReportTest, OnlyRepliesSlowerThanTheThresholdWithARouteAreRecorded) {
    struct Case {
        std::string route;
        int32_t ms;
        bool recorded;
    };
    // The limit itself is not slow: 300 ms is left out and 301 is recorded. Without a route even
    // 5000 ms is ignored.
    const Case cases[] = {{"Game/BagUse", 300, false}, {"Game/BagUse", 301, true}, {"", 5000, false}};
    for (const Case& c : cases) {
        report().UserWaitData.clear();
        Replied(c.route, c.ms);
        EXPECT_EQ(report().UserWaitData.size(), c.recorded ? 1u : 0u) << c.route << " " << c.ms;
    }
    UIManager::wait = {};  // no indicator object: nothing is recorded
    report().UserWaitData.clear();
    Replied("Game/BagUse", 5000);
    EXPECT_TRUE(report().UserWaitData.empty());
}

TEST_F(SlowReportTest, SwitchedOffNothingIsRecordedOrPosted) {
    GameTools::WaitCallSerLog = false;
    Replied("Hero/A", 900);
    EXPECT_TRUE(report().UserWaitData.empty());
    // Put in by hand, as recording is off; CallSer then has something it could send.
    report().UserWaitData.push_back({"d", "Hero/A", "900", 900, "x"});
    report().CallSer();  // also at quit
    RunFrames(2);
    EXPECT_EQ(ServerMonoPos::Instance().www, nullptr);
}

TEST_F(SlowReportTest, RecordsAddedWhileTheReportIsInFlightSurviveItsReply) {
    Replied("Hero/A", 400);
    // The server keeps its reply back until Release, which leaves time to add Hero/D after the
    // report has left.
    holdAllRoutes = true;
    report().CallSer();
    // Keeps hold of this very request, whatever www points to later.
    std::shared_ptr<farsail::WebRequest> first = ServerMonoPos::Instance().www;
    Replied("Hero/D", 500);
    Release();
    FrameAfter(first);
    ASSERT_EQ(report().UserWaitData.size(), 1u);
    EXPECT_EQ(report().UserWaitData[0].Key, "Hero/D");
}

TEST_F(SlowReportTest, AFailedReportKeepsItsRecords) {
    reply = [](const ReceivedRequest&) { return CannedReply{500, {}, "busy"}; };
    Replied("Hero/A", 400);
    report().CallSer();
    FrameAfter(ServerMonoPos::Instance().www);
    EXPECT_EQ(report().UserWaitData.size(), 1u);
}

TEST_F(SlowReportTest, TheReportsOwnReplyIsNeverRecorded) {
    Replied("Hero/A", 400);
    report().CallSer();
    // Far over the 300 ms limit, so a report that counted its own reply would leave a record here
    // and cause the next report.
    clock.AdvanceMs(5000);
    FrameAfter(ServerMonoPos::Instance().www);
    EXPECT_TRUE(report().UserWaitData.empty());
    EXPECT_TRUE(UIManager::waitCalls.size() == 1u) << "only the call made by the test";
}

}  // namespace
