/*
 * Tests the log uploader from the writing of a log line to the JSON record a loopback server
 * receives. Log calls from any thread only queue an entry; a frame then counts it, applies the
 * kind filters, the repeat wait and the rate limit, and posts what is left. A test therefore calls
 * Start, writes lines, calls Flush and only then reads the server's requests. The uploader is a
 * singleton and its switches are static, so the fixture clears or restores them around each test.
 */
#include "tools/log/WLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "net/NetFixture.h"
#include "platform/base/Utf16.h"
#include "tools/GameLog.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::kNowMs;
using farsail::testing::NetTest;
using farsail::testing::ReceivedRequest;
using farsail::testing::StateReply;
using farsail::testing::WarnTipLayer;

// Keeps the static switches of the game as they were before the test and starts each test with a
// cleared uploader. The helpers cover the usual round: Start, write, Flush, then SentData or
// WasSent.
class WLogTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        WLog::Instance().clear();
        m_editor = SceneMainData::isEditor;
        m_debug = Config::IsHaveDebug;
        // With both switches off, the argument of Init alone decides whether capture starts, which
        // Start relies on. The old values were saved just above, before being overwritten.
        SceneMainData::isEditor = false;
        Config::IsHaveDebug = false;
        TimeTool::DiffToSer = 0;
    }
    void TearDown() override {
        WLog::Instance().clear();
        SceneMainData::isEditor = m_editor;
        Config::IsHaveDebug = m_debug;
        TimeTool::DiffToSer = 0;
        NetTest::TearDown();
    }
    WLog& wlog() { return WLog::Instance(); }
    void Start() {
        // A failed ASSERT in a helper leaves only the helper, so a test that called Start would
        // still run on; the same holds for Flush.
        wlog().Init(true);
        ASSERT_TRUE(wlog().isInit);
    }
    // One frame hands the entries over and sends; then frames run, spaced in real time
    // (well inside the sender's frame time-out), until every post has ended.
    void Flush() {
        // This frame has to come before the loop: entries still in the queue are not in flight
        // yet, so without it the loop could end at once with nothing sent.
        RunFrames(1);
        const auto end = std::chrono::steady_clock::now() + farsail::testing::kCompletion;
        // Both the uploader's own count and the shared sender must be idle. The deadline uses the
        // steady clock, not the test's settable one, so a post that hangs ends in the failures
        // below instead of an endless loop.
        while ((wlog().InFlight() > 0 || ServerMono::Instance().isLoading()) &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            RunFrames(1);
        }
        ASSERT_EQ(wlog().InFlight(), 0u);
        ASSERT_FALSE(ServerMono::Instance().isLoading());
        RunFrames(1);
    }
    // The records the server received, in order.
    std::vector<WLog::Record> Records() const {
        std::vector<WLog::Record> out;
        for (const ReceivedRequest& r : server.Requests()) {
            // Requests to other routes are passed over. A body that does not parse fails the test
            // and is left out of the list.
            if (r.target == "/Log/Log") {
                auto record = farsail::json::FromJson<WLog::Record>(r.body);
                EXPECT_TRUE(static_cast<bool>(record)) << r.body;
                if (record) {
                    out.push_back(*record);
                }
            }
        }
        return out;
    }
    // The Data members received, sorted (posts in flight together arrive in any order).
    std::vector<std::string> SentData() const {
        std::vector<std::string> out;
        for (const WLog::Record& r : Records()) {
            out.push_back(r.Data);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    bool WasSent(const std::string& data) const {
        const std::vector<std::string> sent = SentData();
        return std::find(sent.begin(), sent.end(), data) != sent.end();
    }
    // Passing false silences exceptions as well, which are sent by default; nothing is posted
    // then, though entries are still counted.
    void AllKinds(bool on) {
        wlog()._Log = wlog()._Warning = wlog()._Assert = wlog()._Error = wlog()._Exception = on;
    }
    // No warning dialog, no re-login.
    void ExpectQuiet(const std::string& what) {
        RunFrames(3);
        EXPECT_FALSE(WarnTipLayer::IsOpen()) << what;
        EXPECT_TRUE(OpenTipParams().empty()) << what;
        EXPECT_FALSE(GameTools::IsReLogin) << what;
    }

private:
    bool m_editor = false;
    bool m_debug = false;
};

// One log level, the word that stands for it at the front of a record's Data, and whether the
// filters let it through without any change.
struct KindCase {
    LogLevel level;
    const char* name;
    bool sentByDefault;
};
const KindCase kKinds[] = {
    {LogLevel::Info, "Log", false},           {LogLevel::Warning, "Warning", false},
    {LogLevel::Error, "Error", false},        {LogLevel::Assert, "Assert", false},
    {LogLevel::Exception, "Exception", true},
};

TEST_F(WLogTest, KindsAgainstTheDefaultAndTheAllOnFilters) {
    for (bool allOn : {false, true}) {
        WLog::Instance().clear();
        Start();
        // The begin line written by Init is still queued here. Filters apply when the frame takes
        // an entry, not when it is written, so switching all kinds on now lets that line through
        // too, while the default pass drops it.
        if (allOn) {
            AllKinds(true);
        }
        // The server keeps the requests of both passes; starting from this index leaves out those
        // of the first.
        const size_t before = server.Requests().size();
        for (const KindCase& k : kKinds) {
            // The ending " on" makes the texts of the second pass differ from those of the first,
            // so the exception is not a repeat of one already answered.
            Log::Write(k.level, std::string("message of ") + k.name + (allOn ? " on" : ""), "at Stack()");
        }
        Flush();
        std::vector<std::string> expected;
        if (allOn) {
            expected.push_back("Log >>  DebugLogBegin  ");
        }
        for (const KindCase& k : kKinds) {
            if (allOn || k.sentByDefault) {
                expected.push_back(std::string(k.name) + " >>  message of " + k.name + (allOn ? " on" : "") +
                                   "  at Stack()");
            }
        }
        std::vector<std::string> sent;
        const auto requests = server.Requests();
        for (size_t i = before; i < requests.size(); ++i) {
            auto record = farsail::json::FromJson<WLog::Record>(requests[i].body);
            ASSERT_TRUE(static_cast<bool>(record));
            sent.push_back(record->Data);
        }
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sent, expected) << allOn;
        // One begin line plus five kinds gives 6 in both passes, although the default pass sends a
        // single record: counting comes before filtering.
        EXPECT_EQ(wlog().count, 6) << "the begin line and every kind are counted";
    }
}

TEST_F(WLogTest, InitStartsOnAnyOfItsThreeConditionsOnce) {
    struct Case {
        bool show, editor, debug, starts;
    };
    // Each of the first three cases sets a single condition, showing that it is enough by itself;
    // the last sets none.
    for (const Case& c : {Case{true, false, false, true}, Case{false, true, false, true},
                          Case{false, false, true, true}, Case{false, false, false, false}}) {
        WLog::Instance().clear();
        log.Clear();
        SceneMainData::isEditor = c.editor;
        Config::IsHaveDebug = c.debug;
        wlog().Init(c.show);
        EXPECT_EQ(wlog().isInit, c.starts) << c.show << c.editor << c.debug;
        EXPECT_EQ(log.Contains(LogLevel::Info, "DebugLogBegin"), c.starts);
        Log::Exception("boom");
        Flush();
        // A started uploader counts the begin line and "boom", which makes 2; one that was not
        // started captures nothing.
        EXPECT_EQ(wlog().count, c.starts ? 2 : 0);
    }
    // A second start changes nothing: no second begin line, the count kept.
    WLog::Instance().clear();
    Start();
    Log::Exception("boom");
    Flush();
    ASSERT_EQ(wlog().count, 2);
    // Emptied after the first start, so that a begin line found below could come only from the
    // second Init.
    log.Clear();
    wlog().Init(true);
    RunFrames(1);
    EXPECT_EQ(wlog().count, 2);
    EXPECT_FALSE(log.Contains("DebugLogBegin"));
}

TEST_F(WLogTest, EntriesFromEightThreadsArriveWholeAndRunOnTheFrameThread) {
    Start();
    constexpr int kThreads = 8;
    constexpr int kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Log::Exception("thread " + std::to_string(t) + " entry " + std::to_string(i),
                               "stack " + std::to_string(t));
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    // No frame has run since Start, so even the begin line is uncounted, and the writing threads
    // have posted nothing.
    EXPECT_EQ(wlog().count, 0) << "nothing handled off the frame thread";
    EXPECT_TRUE(server.Requests().empty());
    Flush();
    // 8 threads with 100 entries each and the begin line make 801. The count covers them all,
    // while the rate limit lets only kRecordsPerMinute through; the begin line is filtered out and
    // takes none of those places.
    EXPECT_EQ(wlog().count, kThreads * kEach + 1);
    const std::vector<std::string> sent = SentData();
    ASSERT_EQ(sent.size(), WLog::kRecordsPerMinute);
    for (const std::string& data : sent) {
        const size_t at = data.find(" entry ");
        ASSERT_NE(at, std::string::npos) << data;
        // One character is enough for the thread number while kThreads is at most 10. In
        // "Exception >>  thread 3 entry 42  stack 3" the last 9 characters are "  stack 3", so a
        // text paired with another thread's stack would fail here.
        const std::string thread = data.substr(std::string("Exception >>  thread ").size(), 1);
        EXPECT_EQ(data.substr(data.size() - 9), "  stack " + thread) << data;
    }
}

TEST_F(WLogTest, RecordMembersBeforeAndAfterLogin) {
    engine.App().deviceId = "dev-42";
    engine.App().deviceModel = "Model X";
    Start();
    struct Case {
        bool loggedIn;
        int channel;
        int wireChannel;
    };
    // Channel 0 goes out as 2 and other values go out unchanged, logged in or not.
    for (const Case& c : {Case{false, 0, 2}, Case{false, 7, 7}, Case{true, 0, 2}, Case{true, 5, 5}}) {
        Config::ServerChannel = c.channel;
        auto root = std::make_shared<TreeData::Root>();
        root->Our()->Account()->Token("session-secret");
        root->Our()->Role()->Id(123456789012345);
        root->Our()->Role()->SerId(17);
        root->Our()->Role()->Name("远帆");
        // A null root stands for the time before login; the role's id, server and name must then
        // be sent as empty strings.
        AllValueData::Instance().rootData = c.loggedIn ? root : nullptr;
        // Gives "record 00", "record 07", "record 10" and "record 15", four different texts, so
        // the wait for repeated texts holds none of them back.
        const std::string text = "record " + std::to_string(c.loggedIn) + std::to_string(c.channel);
        Log::Exception(text);
        // The record takes its members in this frame, while the root is still the one of the case.
        // The root set afterwards must not show up in a record from before login.
        RunFrames(1);
        AllValueData::Instance().rootData = root;
        Flush();
        const ReceivedRequest r = server.Requests().back();
        const auto record = farsail::json::FromJson<WLog::Record>(r.body);
        ASSERT_TRUE(static_cast<bool>(record));
        EXPECT_EQ(record->Type, 1);
        EXPECT_EQ(record->DeviceId, "dev-42");
        EXPECT_EQ(record->Channel, c.wireChannel);
        EXPECT_EQ(record->OsType, "Handheld");
        EXPECT_EQ(record->IphoneType, "Model X");
        EXPECT_EQ(record->Data, "Exception >>  " + text + "  ");
        EXPECT_EQ(record->Token, "") << "the token travels only in the header";
        EXPECT_EQ(record->UserId, c.loggedIn ? "123456789012345" : "");
        EXPECT_EQ(record->SerId, c.loggedIn ? "17" : "");
        EXPECT_EQ(record->Name, c.loggedIn ? "远帆" : "");
        // Searches the whole body, so the token cannot hide in another member such as Data.
        EXPECT_EQ(r.body.find("session-secret"), std::string::npos);
        // Members in wire order.
        size_t last = 0;
        for (const char* key : {"\"Type\"", "\"DeviceId\"", "\"Channel\"", "\"OsType\"", "\"IphoneType\"",
                                "\"Data\"", "\"Token\"", "\"UserId\"", "\"SerId\"", "\"Name\""}) {
            const size_t at = r.body.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_GE(at, last) << key;
            last = at;
        }
    }
}

TEST_F(WLogTest, DataIsRedactedValidAndCut) {
    Start();
    std::string longText;
    for (int i = 0; i < 5000; ++i) {
        longText += "远";  // three bytes each
    }
    // The secret stands ahead of the long run of characters, so it lies in the part that survives
    // the cut and its replacement by *** can be seen.
    Log::Exception(R"(failed {"token":"abc-secret-123"} )" + longText);
    Log::Exception(std::string("bad bytes \xff\xfe end"));
    Flush();
    std::vector<std::string> sent = SentData();
    ASSERT_EQ(sent.size(), 2u);
    // SentData sorts, which puts "bad bytes" before "failed"; the swap brings the long text to
    // index 0.
    if (sent[0].find("bad bytes") != std::string::npos) {
        std::swap(sent[0], sent[1]);
    }
    const std::string& cut = sent[0];
    EXPECT_EQ(cut.find("abc-secret-123"), std::string::npos);
    EXPECT_NE(cut.find("***"), std::string::npos);
    EXPECT_LE(cut.size(), WLog::kDataLimitBytes);
    // The filling characters take three bytes each, so stepping back to a character boundary gives
    // up at most two bytes below the limit.
    EXPECT_GT(cut.size(), WLog::kDataLimitBytes - 3);
    // A character cut in half would not survive the way to UTF-16 and back unchanged.
    EXPECT_TRUE(farsail::utf16::ToUtf8(farsail::utf16::FromUtf8(cut)) == cut)
        << "cut at a character boundary";
    EXPECT_TRUE(cut.ends_with("远"));
    // Each of the two invalid bytes becomes its own replacement character, U+FFFD, whose UTF-8
    // form is EF BF BD.
    EXPECT_EQ(sent[1], "Exception >>  bad bytes \xEF\xBF\xBD\xEF\xBF\xBD end  ");
}

// The record goes through the senders' clean-up: the session token and the SDK token
// are hidden wherever they stand, not only after a sensitive name.
TEST_F(WLogTest, DataShowsNoSecretValueWhereverItStands) {
    Start();
    auto root = std::make_shared<TreeData::Root>();
    root->Our()->Account()->Token("sess-tok-41");
    root->All()->SDK()->Token("sdk-tok-93");
    AllValueData::Instance().rootData = root;
    Log::Exception("retry with sess-tok-41 after sdk-tok-93 expired");
    // Two more forms: a header, whose value is hidden up to the line break with the word Bearer
    // included, and a percent-encoded JSON member, where %22 is a quote and %3A a colon.
    Log::Exception("sent Authorization: Bearer auth-S1\r\nbody %22Token%22%3A%22enc-S2%22");
    Flush();
    const std::vector<std::string> sent = SentData();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "Exception >>  retry with *** after *** expired  ");
    EXPECT_EQ(sent[1], "Exception >>  sent Authorization: ***\r\nbody %22Token%22%3A%22***%22  ");
    for (const ReceivedRequest& r : server.Requests()) {
        for (const char* secret : {"sess-tok-41", "sdk-tok-93", "auth-S1", "enc-S2"}) {
            EXPECT_EQ(r.body.find(secret), std::string::npos) << secret;
        }
    }
}

// The project's own error lines name a table key, not a credential: they reach the server
// whole.
TEST_F(WLogTest, TheProjectsOwnKeyLinesArePostedWhole) {
    Start();
    // Errors are not sent by default. The expected list below is in byte order, as SentData sorts
    // it: the ASCII line comes first, then the two that begin with Chinese characters.
    wlog()._Error = true;
    for (const char* line :
         {"key:1631601920", "探险图鉴标签3缺少key:105", "协议事件Login: 有参数被删除!key:Level"}) {
        Log::Error(line);
    }
    Flush();
    EXPECT_EQ(SentData(), (std::vector<std::string>{"Error >>  key:1631601920  ",
                                                    "Error >>  协议事件Login: 有参数被删除!key:Level  ",
                                                    "Error >>  探险图鉴标签3缺少key:105  "}));
}

TEST_F(WLogTest, ASentTextWaitsSixHundredServerSecondsAfterItsReply) {
    TimeTool::DiffToSer = 3600;  // the server runs an hour ahead of the device
    Start();
    Log::Exception("repeat me");
    Flush();
    ASSERT_EQ(SentData().size(), 1u);
    // The hash covers the whole entry text, with the kind in front and the two blanks that remain
    // before an empty stack; the bare message would give another key.
    const uint32_t hash = WLog::Hash("Exception >>  repeat me  ");
    ASSERT_TRUE(wlog().ReplyTime(hash).has_value());
    // Reply times are kept in seconds of server time, here the device's clock plus 3600.
    EXPECT_EQ(*wlog().ReplyTime(hash), static_cast<int32_t>(kNowMs / 1000) + 3600);
    struct Case {
        int64_t atSeconds;  // after the reply
        size_t sentAfter;
    };
    // The wait is over only after more than 600 seconds: 600 still holds the text back and 601
    // sends it. The attempts at 300 and 600 do not restart the wait, or the last case would send
    // nothing.
    for (const Case& c : {Case{300, 1}, Case{600, 1}, Case{601, 2}}) {
        clock.SetMs(kNowMs + c.atSeconds * 1000);
        Log::Exception("repeat me");
        Flush();
        EXPECT_EQ(SentData().size(), c.sentAfter) << c.atSeconds;
    }
}

TEST_F(WLogTest, ATextInFlightIsNotSentAgainUntilItsReply) {
    Start();
    holdAllRoutes = true;
    // A frame after each line makes them three separate attempts: the first is posted and the
    // other two meet it in flight, hence 2 skipped. They are not kept for later, as one record is
    // still all there is after the release.
    for (int i = 0; i < 3; ++i) {
        Log::Exception("slow");
        RunFrames(1);
    }
    ASSERT_TRUE(Pump([&] { return server.Requests().size() == 1; }));
    EXPECT_EQ(wlog().InFlight(), 1u);
    EXPECT_EQ(wlog().skippedInFlight, 2);
    Release();
    Flush();
    EXPECT_EQ(SentData().size(), 1u);
}

TEST_F(WLogTest, AtMostThirtyRecordsAMinute) {
    Start();
    // The loop runs one past the limit, so exactly one text is dropped. All texts differ, which
    // keeps the repeat wait out of the result.
    for (size_t i = 0; i <= WLog::kRecordsPerMinute; ++i) {
        Log::Exception("burst " + std::to_string(i));
    }
    Flush();
    EXPECT_EQ(SentData().size(), WLog::kRecordsPerMinute);
    EXPECT_EQ(wlog().droppedRate, 1);
    // 59,999 ms later the minute still counts as full; the one further millisecond below makes
    // 60,000 and opens the next. The total then grows by one only, so dropped texts are not sent
    // late.
    clock.AdvanceMs(59'999);
    Log::Exception("just inside the minute");
    Flush();
    EXPECT_EQ(SentData().size(), WLog::kRecordsPerMinute);
    clock.AdvanceMs(1);
    Log::Exception("the next minute");
    Flush();
    EXPECT_EQ(SentData().size(), WLog::kRecordsPerMinute + 1);
    EXPECT_TRUE(WasSent("Exception >>  the next minute  "));
}

TEST_F(WLogTest, TheHandOverQueueIsBoundedAndTheCountStaysExact) {
    Start();
    // With every kind off nothing is posted, and only the queue's limit is at work. No frame runs
    // during the loop, so nothing leaves the queue.
    AllKinds(false);
    const size_t extra = 7;
    for (size_t i = 0; i < WLog::kQueueLimit + extra; ++i) {
        Log::Info("line");
    }
    // The begin line took one place.
    EXPECT_EQ(wlog().DroppedQueueFull(), static_cast<int64_t>(extra + 1));
    RunFrames(1);
    // kQueueLimit + 7 lines and the begin line were written, and 8 of them found no place. The
    // count includes those 8 as well, and goes up by one for the next line once the queue has been
    // emptied.
    EXPECT_EQ(wlog().count, static_cast<int64_t>(WLog::kQueueLimit + extra + 1));
    Log::Info("after the drain");
    RunFrames(1);
    EXPECT_EQ(wlog().count, static_cast<int64_t>(WLog::kQueueLimit + extra + 2));
}

TEST_F(WLogTest, LogListForgetsTheOldestReplyFirst) {
    for (uint32_t h = 0; h < WLog::kLogListLimit; ++h) {
        wlog().RememberReply(h, 1000 + static_cast<int32_t>(h));
    }
    // Replaces the time stored for hash 0 and moves it to the newest end without adding an entry.
    // The next new hash then pushes out 1 instead of 0.
    wlog().RememberReply(0, 5000);  // a new reply makes it the newest
    wlog().RememberReply(99999, 6000);
    EXPECT_EQ(wlog().LogListSize(), WLog::kLogListLimit);
    EXPECT_EQ(wlog().ReplyTime(0), 5000);
    EXPECT_FALSE(wlog().ReplyTime(1).has_value()) << "the oldest reply went";
    EXPECT_EQ(wlog().ReplyTime(2), 1002);
    EXPECT_EQ(wlog().ReplyTime(99999), 6000);
}

TEST_F(WLogTest, AFailedPostIsQuietAndTheTextGoesAgainLater) {
    WithWindowLayer();
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::string good = Config::HttoAddress;
    const std::vector<Case> cases = {
        {"refused", [&] { Config::HttoAddress = "https://127.0.0.1:1/"; }},
        {"html",
         [&] { reply = [](const ReceivedRequest&) {
                   return CannedReply{200, {}, "<!DOCTYPE html><p>"};
               }; }},
        {"status",
         [&] { reply = [](const ReceivedRequest&) {
                   return CannedReply{503, {}, StateReply(1)};
               }; }},
    };
    Start();
    for (const Case& c : cases) {
        c.arrange();
        // Set beforehand so that a failing post which released the input locks would be noticed.
        EventTriggerListener::IsLock = true;
        const std::string text = std::string("fails by ") + c.what;
        const uint32_t hash = WLog::Hash("Exception >>  " + text + "  ");
        Log::Exception(text);
        Flush();
        ExpectQuiet(c.what);
        EXPECT_TRUE(EventTriggerListener::IsLock) << "the input locks are not the log's: " << c.what;
        EXPECT_EQ(wlog().InFlight(), 0u) << c.what;
        // A failed post leaves no reply time, so the 600-second wait never begins and the same
        // text can go out again at once below.
        EXPECT_FALSE(wlog().ReplyTime(hash).has_value()) << c.what;

        Config::HttoAddress = good;
        reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(1)}; };
        Log::Exception(text);
        Flush();
        EXPECT_TRUE(WasSent("Exception >>  " + text + "  ")) << c.what;
        // The reply time is what marks the second attempt as answered: in the "html" and "status"
        // cases the first attempt may have reached the server as well.
        EXPECT_TRUE(wlog().ReplyTime(hash).has_value()) << c.what;
        EventTriggerListener::IsLock = false;
    }
}

TEST_F(WLogTest, TheSendsOwnLinesAreNotCaptured) {
    Start();
    // With every kind on, the lines written by the send itself would pass the filters. Were they
    // captured, each post would give rise to further posts; the extra frames after Flush leave
    // time for that to show.
    AllKinds(true);
    Log::Exception("only me");
    Flush();
    RunFrames(3);
    EXPECT_TRUE(log.Contains("上传消息")) << "the send wrote its lines";
    EXPECT_EQ(wlog().count, 2) << "the begin line and the exception";
    EXPECT_EQ(SentData(), (std::vector<std::string>{"Exception >>  only me  ", "Log >>  DebugLogBegin  "}));
}

TEST_F(WLogTest, GameLogWritesOneOrdinaryEntry) {
    log.Clear();
    GameLog::Log("plain line");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].message, "plain line");
}

// Needs no fixture, since both functions are static and work on their arguments alone. The entry
// text is the kind, " >>  ", the message, two blanks and the stack, and other tests build their
// expected Data and hash keys from this form.
TEST(WLogText, EntryTextAndHash) {
    EXPECT_EQ(WLog::EntryText(LogLevel::Assert, "m", "s"), "Assert >>  m  s");
    // FNV-1a reference values.
    EXPECT_EQ(WLog::Hash(""), 2166136261u);
    EXPECT_EQ(WLog::Hash("a"), 0xe40c292cu);
    EXPECT_EQ(WLog::Hash("foobar"), 0xbf9cf968u);
}

}  // namespace
