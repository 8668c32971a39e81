/*
 * Logs through the static Log calls and checks which lines reach a LogCapture listener and which
 * are echoed to stderr. The listener sees lines logged during its lifetime, whatever the echo
 * level. Enabling and echo are settings of Log itself, so tests that change them switch them back.
 */
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using farsail::engine::Log;
using farsail::engine::LogLevel;
using farsail::testing::LogCapture;

TEST(LogCapture, RecordsLevelsAndStopsWhenGone) {
    {
        LogCapture capture;
        Log::Warning("找不到战斗Id:7");
        Log::Error("bad row");
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "找不到战斗Id:7"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "找不到"));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    }
    LogCapture later;
    Log::Info("after");
    EXPECT_EQ(later.Lines().size(), 1u);
}

TEST(LogCapture, DisabledLogReachesNoListener) {
    LogCapture capture;
    Log::SetEnabled(false);
    Log::Error("hidden");
    // Re-enabled before the check, since the switch would otherwise stay off for later tests.
    Log::SetEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogCapture, ListenersRunOnTheLoggingThread) {
    LogCapture capture;
    std::thread([] { Log::Info("from worker"); }).join();
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "from worker"));
}

TEST(LogEcho, EchoesOnlyTheLevelsFromTheLowestAskedForAndListenersGetAll) {
    LogCapture capture;
    Log::SetEchoFrom(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    Log::Info("routine step");
    Log::Warning("row 3 skipped");
    Log::Error("file unreadable");
    Log::SetEcho(false);
    // Logged while stderr is still captured, so a wrong echo would show up in the compared text.
    Log::Error("not echoed");
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed, "[Warning] row 3 skipped\n[Error] file unreadable\n");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "routine step"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "not echoed"));
}
