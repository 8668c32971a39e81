#include "tools/debug/CMDToolMain.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "common/TempDir.h"
#include "tools/debug/ZipParts.h"

namespace {

using farsail::testing::TempDir;
namespace fs = std::filesystem;

TEST(CMDToolMainTest, ArgumentsSplitOnBlanksWithQuotesGrouping) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    for (const Case& c :
         {Case{"", {}}, Case{"   ", {}}, Case{"branch", {"branch"}}, Case{"a  b\tc", {"a", "b", "c"}},
          Case{R"("a b" c)", {"a b", "c"}}, Case{R"(x"y z"w)", {"xy zw"}}, Case{R"("")", {""}}}) {
        EXPECT_EQ(CMDToolMain::SplitArguments(c.text), c.words) << c.text;
    }
}

TEST(CMDToolMainTest, RunReturnsTheWholeOutputOfTheProgram) {
    CMDToolMain cmd;
    EXPECT_EQ(cmd.Run("printf", R"("%s|" "a b" c ";x")"), "a b|c|;x|") << "no shell reads the text";
    EXPECT_EQ(cmd.Run("echo", ""), "\n") << "no arguments at all";
    const std::string big = cmd.Run("head", "-c 3000000 /dev/zero");
    EXPECT_EQ(big.size(), 3000000u);
}

TEST(CMDToolMainTest, RunStartsInTheWorkingFolder) {
    TempDir dir;
    CMDToolMain cmd(dir.path().string());
    EXPECT_EQ(cmd.Run("pwd", ""), fs::canonical(dir.path()).string() + "\n");
}

TEST(CMDToolMainTest, AStartFailureIsRaised) {
    CMDToolMain cmd;
    const size_t fds = farsail::testing::OpenFds();
    EXPECT_THROW(cmd.Run("no-such-program-of-farsail", "x"), std::system_error);
    cmd.WorkingDirectory = "/no/such/folder/of/farsail";
    EXPECT_THROW(cmd.Run("pwd", ""), std::system_error);
    EXPECT_THROW(cmd.RunAnsic("pwd", "", [] {}), std::system_error);
    EXPECT_EQ(farsail::testing::OpenFds(), fds) << "the pipes are closed";
}

TEST(CMDToolMainTest, RunAnsicCallsBackAtStartAndDrainsBothStreams) {
    TempDir dir;
    const fs::path gate = dir / "gate";
    const fs::path marker = dir / "done";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // Waits on the gate, then writes far more than a pipe holds to both streams.
    const std::string script =
        "read x < gate; i=0; while [ $i -lt 20000 ]; do echo out line $i; "
        "echo err line $i >&2; i=$((i+1)); done; echo ok > done";
    CMDToolMain cmd(dir.path().string());
    bool calledBack = false;
    bool markerAtCallback = true;
    cmd.RunAnsic("sh", "-c \"" + script + "\"", [&] {
        calledBack = true;
        markerAtCallback = fs::exists(marker);
    });
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(markerAtCallback) << "called back while the program still runs";
    {
        std::ofstream open(gate);  // lets the program go on
        open << "go\n";
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::exists(marker)) << "both streams were read to their end";
}

}  // namespace
