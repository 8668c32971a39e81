/*
 * Checks how push handlers are registered and removed per event id, and how push records are read
 * from and written to JSON. The handler lists live in one shared instance, so the fixture clears
 * it around each test. The two record types treat bad input differently: one logs an error and
 * returns an empty map, the other hands the failure to its caller.
 */
#include "net/PushEvent.h"

#include <gtest/gtest.h>

#include "common/LogCapture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::LogCapture;

class PushEventTest : public ::testing::Test {
protected:
    void SetUp() override { PushEvent::Instance().clear(); }
    void TearDown() override { PushEvent::Instance().clear(); }
    // Gives 0 both for an id without a list and for an emptied list; Has tells the two apart.
    static size_t Count(int32_t id) {
        auto& events = PushEvent::Instance().RecMessageEvent;
        auto it = events.find(id);
        return it == events.end() ? 0 : it->second.size();
    }
    static bool Has(int32_t id) { return PushEvent::Instance().RecMessageEvent.contains(id); }

    // Both handlers do nothing, but they come from separate MakeHandler calls, so they differ by
    // identity alone.
    PushEvent::Handler first =
        PushEvent::MakeHandler([](const std::string&, const std::vector<std::string>&) {});
    PushEvent::Handler second =
        PushEvent::MakeHandler([](const std::string&, const std::vector<std::string>&) {});
};

TEST_F(PushEventTest, TheNoEventIdChangesNothing) {
    PushEvent& events = PushEvent::Instance();
    // -1 stands for no event: adding under it creates no list, and removing under it leaves the
    // handler of event 5 in place.
    events.AddOneEvent(-1, first);
    EXPECT_FALSE(Has(-1));
    events.AddOneEvent(5, first);
    events.RemoveOneEvent(-1, first);
    EXPECT_EQ(Count(5), 1u);
}

TEST_F(PushEventTest, HandlersAreKeptByIdentityInOrder) {
    PushEvent& events = PushEvent::Instance();
    events.AddOneEvent(5, first);
    events.AddOneEvent(5, second);
    events.AddOneEvent(5, first);
    ASSERT_EQ(Count(5), 3u);
    // From first, second, first this takes the front entry and leaves second, first. A handler
    // added twice therefore needs two removals.
    events.RemoveOneEvent(5, first);
    // The first entry of that handle went; the other stays, the order kept.
    const auto& list = events.RecMessageEvent.at(5);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], second);
    EXPECT_EQ(list[1], first);
    // A handle of the same behaviour that was never added is a different handler.
    events.RemoveOneEvent(5,
                          PushEvent::MakeHandler([](const std::string&, const std::vector<std::string>&) {}));
    EXPECT_EQ(Count(5), 2u);
}

TEST_F(PushEventTest, NullHandlersLeaveNothingAndEmptiedListsStay) {
    PushEvent& events = PushEvent::Instance();
    // A null handler is not stored, yet the list for its id is created.
    events.AddOneEvent(7, nullptr);
    EXPECT_TRUE(Has(7));
    EXPECT_EQ(Count(7), 0u);
    events.AddOneEvent(8, first);
    events.RemoveOneEvent(8, first);
    EXPECT_TRUE(Has(8));
    EXPECT_EQ(Count(8), 0u);
    events.RemoveOneEvent(9, first);  // no list: nothing
    EXPECT_FALSE(Has(9));
}

TEST(PushRecordsTest, EnterRoomToDataReadsTextValuesOnly) {
    LogCapture log;
    auto map = PushEnterRoom::ToData("{\"userId\":\"u1\",\"HP\":\"30\"}");
    std::vector<std::pair<std::string, std::string>> got(map.begin(), map.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"userId", "u1"}, {"HP", "30"}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // One value that is not text, such as the bare 30, spoils the whole record: the valid userId
    // is not returned either.
    for (const char* bad : {"{\"userId\":\"u1\",\"HP\":30}", "[1]", "not json"}) {
        // Emptied per input so that the count of 1 belongs to this input alone.
        log.Clear();
        EXPECT_TRUE(PushEnterRoom::ToData(bad).empty()) << bad;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad)) << bad;
    }
}

TEST(PushRecordsTest, RecordsWriteEveryMemberInOrderAndTemOverFailsToItsCaller) {
    PushEnterRoom room;
    room.eventType = 3;
    room.userId = "u";
    room.HP = "9";
    // Members that were not set are written as empty strings, not left out.
    EXPECT_EQ(room.ToJson(),
              "{\"eventType\":3,\"userId\":\"u\",\"DieNum\":\"\",\"HP\":\"9\",\"UnionId\":\"\"}");

    auto over = PushTemOver::ToData("{\"eventType\":2,\"userId\":\"a\",\"otherId\":\"b\"}");
    ASSERT_TRUE(over.ok()) << over.error();
    EXPECT_EQ(over->eventType, 2);
    EXPECT_EQ(over->otherId, "b");
    EXPECT_EQ(over->ToJson(), "{\"eventType\":2,\"userId\":\"a\",\"otherId\":\"b\"}");
    // A wrongly typed member and text that is not JSON both come back as a failed result for the
    // caller to check.
    EXPECT_FALSE(PushTemOver::ToData("{\"eventType\":\"x\"}").ok());
    EXPECT_FALSE(PushTemOver::ToData("nope").ok());
}

}  // namespace
