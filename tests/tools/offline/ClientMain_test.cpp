// farsail-client as a program: why a failed start stopped, told on stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "platform/base/Concat.h"
#include "platform/base/FileUtil.h"

namespace {

using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using farsail::testing::TempDir;

struct ClientRun {
    int status = -1;
    std::string err;
};

// Runs the client on a fresh data root with `args`; stdout is dropped, stderr kept.
ClientRun RunClient(const TempDir& dir, const std::string& args) {
    const std::string err = (dir / "stderr.txt").string();
    const std::string command =
        farsail::Concat("\"", FARSAIL_CLIENT, "\" --data-root \"", (dir / "root").string(), "\" ", args,
                        " > /dev/null 2> \"", err, "\"");
    const int status = std::system(command.c_str());
    ClientRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto text = farsail::ReadFileBytes(err);
    run.err = text ? *text : "";
    return run;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

TEST(ClientProgram, AFailedStartNamesItsCauseOnceAndAgainInTheExitLine) {
    LoopbackHttpsServer server{[](const ReceivedRequest&) { return CannedReply{500, {}, "{\"busy\":1}"}; }};
    struct Case {
        const char* name;
        std::string caFile;
        std::string cause;
    };
    const Case cases[] = {
        {"HTTP 500", server.CaFile(), "Game/CheckVersion: HTTP status 500"},
        {"untrusted certificate", server.OtherCaFile(),
         "Game/CheckVersion: no reply: TLS: certificate not trusted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ClientRun run =
            RunClient(dir, "--server " + server.Url("/") + " --ca-file \"" + c.caFile + "\" --timeout 12");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(Count(run.err, "farsail-client: the start failed: " + c.cause), 1u) << run.err;
        const size_t exitLine = run.err.find("farsail-client: stopped in the resource update");
        ASSERT_NE(exitLine, std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; last cause: ", exitLine), std::string::npos) << run.err;
    }
}

TEST(ClientProgram, ACaFileWithoutACertificateIsRefusedAtStart) {
    TempDir dir;
    std::ofstream(dir / "empty.pem") << "no certificate here\n";
    for (const std::string& file : {(dir / "missing.pem").string(), (dir / "empty.pem").string()}) {
        const ClientRun run =
            RunClient(dir, "--server https://127.0.0.1:9/ --ca-file \"" + file + "\" --timeout 5");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("--ca-file " + file + ": "), std::string::npos) << run.err;
    }
}

}  // namespace
