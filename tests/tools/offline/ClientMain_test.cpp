// farsail-client as a program: why a failed start stopped, told on stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "platform/base/Concat.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "tools/offline/DevServer.h"

namespace {

namespace fs = std::filesystem;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using farsail::testing::TempDir;
using farsail::tools::DevServer;

struct ClientRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the client on a fresh data root with `args` (and the environment settings `env`, as
// "NAME=value " words of the shell); stdout and stderr kept apart.
ClientRun RunClient(const TempDir& dir, const std::string& args, const std::string& env = {}) {
    const std::string out = (dir / "stdout.txt").string();
    const std::string err = (dir / "stderr.txt").string();
    const std::string command =
        farsail::Concat(env, "\"", FARSAIL_CLIENT, "\" --data-root \"", (dir / "root").string(), "\" ", args,
                        " > \"", out, "\" 2> \"", err, "\"");
    const int status = std::system(command.c_str());
    ClientRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto text = farsail::ReadFileBytes(err);
    run.err = text ? *text : "";
    text = farsail::ReadFileBytes(out);
    run.out = text ? *text : "";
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

// The build's server set copied to `dir`, the development server over the copy.
std::unique_ptr<DevServer> ServeSetCopy(const TempDir& dir,
                                        const std::function<void(const fs::path&)>& change) {
    const fs::path set = dir / "set";
    fs::copy(FARSAIL_CLIENT_SERVER_SET, set, fs::copy_options::recursive);
    change(set);
    auto started = DevServer::Start(set.string());
    EXPECT_TRUE(started) << (started ? "" : started.error());
    return started ? std::move(*started) : nullptr;
}

// The server set's version.txt with the line of `name` giving the MD5 and size of `bytes`.
void Relist(const fs::path& set, const std::string& name, const std::string& bytes) {
    std::ifstream in(set / "version.txt", std::ios::binary);
    std::string text, line;
    bool found = false;
    while (std::getline(in, line)) {
        if (line.rfind(name + ",", 0) == 0) {
            line = name + "," + farsail::Md5Hex(bytes) + "," + std::to_string(bytes.size());
            found = true;
        }
        text += line + "\n";
    }
    EXPECT_TRUE(found) << name;
    ASSERT_TRUE(farsail::WriteFileAtomic(set / "version.txt", text));
    ASSERT_TRUE(farsail::WriteFileAtomic(set / name, bytes));
}

TEST(ClientProgram, EachFailedStartCauseIsToldOnceAndInTheExitLine) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string versionReply =
        R"({"Code":0,"Data":{"isNeedLoad":false,"hotResUrl":"","storeAppVersion":"","publicity":")" +
        std::string(400, 'p') + R"(","dailyPublicity":[]}})";
    auto answer = [&](CannedReply reply) {
        return [reply](const ReceivedRequest& r) {
            return r.target.ends_with("/Game/CheckVersion") ? reply : CannedReply{404, {}, "not found"};
        };
    };
    CannedReply cut{200, {{"Content-Type", "application/json"}}, versionReply};
    cut.cutAfter = 220;
    LoopbackHttpsServer stalled{[released](const ReceivedRequest&) {
        released.wait_for(std::chrono::seconds(90));
        return CannedReply{200, {}, "{}"};
    }};
    LoopbackHttpsServer cutShort{answer(cut)};
    LoopbackHttpsServer status500{answer(CannedReply{500, {}, "{\"busy\":1}"})};
    LoopbackHttpsServer status502{answer(CannedReply{502, {}, "Bad Gateway"})};
    TempDir notABundleSet;
    auto notABundle = ServeSetCopy(notABundleSet, [](const fs::path& set) {
        Relist(set, "res/hotscript/hotfixdll", "this is not a bundle");
    });
    ASSERT_NE(notABundle, nullptr);

    struct Case {
        const char* name;
        std::string server;
        std::string caFile;
        const char* timeout;
        std::string cause;     // the start of the one cause line
        std::string exitLine;  // a part of the exit line
    };
    const Case cases[] = {
        {"a stalled version check", stalled.Url("/"), stalled.CaFile(), "30",
         "Game/CheckVersion: no reply after 700 frames",
         "; last cause: Game/CheckVersion: no reply after 700 frames"},
        {"a reply cut short", cutShort.Url("/"), cutShort.CaFile(), "10",
         "Game/CheckVersion: transfer error after HTTP status 200: transfer closed with ",
         "; last cause: Game/CheckVersion: transfer error after HTTP status 200: "},
        {"HTTP 500 with a JSON body", status500.Url("/"), status500.CaFile(), "10",
         "Game/CheckVersion: HTTP status 500: version reply is not a version record: no \"Data\" object",
         "; last cause: Game/CheckVersion: HTTP status 500: version reply is not a version record: "},
        {"HTTP 502 with a text body", status502.Url("/"), status502.CaFile(), "10",
         "Game/CheckVersion: HTTP status 502: version reply is not a version record: ",
         "; last cause: Game/CheckVersion: HTTP status 502: version reply is not a version record: "},
        {"a script bundle that is not a bundle", notABundle->BaseUrl(), notABundle->CaFile(), "30", "",
         ": \"UILogin\" found no script class: bundle res/hotscript/hotfixdll: not a bundle: "},
    };
    std::vector<std::future<ClientRun>> runs;
    std::vector<std::unique_ptr<TempDir>> dirs;
    for (const Case& c : cases) {
        dirs.push_back(std::make_unique<TempDir>());
        runs.push_back(std::async(std::launch::async, [&c, dir = dirs.back().get()] {
            return RunClient(
                *dir, "--server " + c.server + " --ca-file \"" + c.caFile + "\" --timeout " + c.timeout);
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const ClientRun run = runs[i].get();
        EXPECT_EQ(run.status, 1) << run.err;
        const std::string told = "farsail-client: the start failed: ";
        EXPECT_EQ(Count(run.err, told), c.cause.empty() ? 0u : 1u) << run.err;
        if (!c.cause.empty()) {
            EXPECT_NE(run.err.find(told + c.cause), std::string::npos) << run.err;
        }
        EXPECT_EQ(Count(run.err, "farsail-client: stopped in the "), 1u) << run.err;
        const size_t exitLine = run.err.find("farsail-client: stopped in the resource update");
        ASSERT_NE(exitLine, std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.exitLine, exitLine), std::string::npos) << run.err;
    }
    release.set_value();
}

TEST(ClientProgram, AServerVersionFileOverTheCapIsToldOnceAndTheOldSetReachesTheLogin) {
    TempDir setDir;
    auto server = ServeSetCopy(setDir, [](const fs::path& set) {
        std::ofstream version(set / "version.txt", std::ios::binary | std::ios::app);
        for (size_t i = 0; i <= farsail::limits::kMaxVersionFileLines; ++i)
            version << "res/pad/p" << i << ",,0\n";
    });
    ASSERT_NE(server, nullptr);
    TempDir dir;
    const ClientRun run = RunClient(
        dir, "--server " + server->BaseUrl() + " --ca-file \"" + server->CaFile() + "\" --timeout 30");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.err, " refused: more than the limit of " +
                                 std::to_string(farsail::limits::kMaxVersionFileLines) +
                                 " lines; going on with the resource set on the device\n"),
              1u)
        << run.err;
    EXPECT_EQ(Count(run.err, "farsail-client: version file " + server->ResUrl() + "version.txt refused: "),
              1u)
        << run.err;
    EXPECT_NE(run.out.find("\"UILogin\" bound"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("HotFix (server)"), std::string::npos) << "the server's set was not taken\n"
                                                                  << run.out;
}

TEST(ClientProgram, ADownloadedVersionFileOverTheByteCapIsToldOnceAndTheStartGoesOn) {
    TempDir dir;
    const fs::path folder = dir / "root" / "persistent" / "asset";
    fs::create_directories(folder);
    {
        std::ofstream version(folder / "version.txt", std::ios::binary);
        version << "version,2\n";
    }
    const size_t size = farsail::limits::kMaxVersionFileBytes + 1;
    fs::resize_file(folder / "version.txt", size);  // sparse
    const ClientRun run = RunClient(dir, "--timeout 30");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string file = (dir / "root" / "persistent").string() + "/asset/version.txt";
    EXPECT_EQ(Count(run.err, "farsail-client: version file " + file + " refused: " + std::to_string(size) +
                                 " bytes, more than the limit of " +
                                 std::to_string(farsail::limits::kMaxVersionFileBytes) +
                                 "; going on with the resource set on the device\n"),
              1u)
        << run.err;
    EXPECT_EQ(Count(run.err, " refused: "), 1u) << run.err;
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

TEST(ClientProgram, ADevelopmentServerThatDoesNotStartEndsTheRunWithItsCause) {
    TempDir dir;
    const std::string missing = (dir / "missing").string();
    const std::string file = (dir / "a-file").string();
    std::ofstream(file) << "not a folder\n";
    struct Case {
        std::string tmpdir;
        std::string cause;
    };
    const Case cases[] = {
        {missing, "TMPDIR " + missing + ": No such file or directory"},
        {file, "TMPDIR " + file + ": Not a directory"},
        // A folder in which no folder can be made, whoever runs the test.
        {"/proc", "cannot make one in /proc: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir);
        const ClientRun run = RunClient(dir, "--timeout 5", "TMPDIR=\"" + c.tmpdir + "\" ");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("farsail-client: the development server does not start: no temporary folder "
                               "for the certificate: " +
                               c.cause),
                  std::string::npos)
            << run.err;
    }
}

TEST(ClientProgram, AUsageErrorExitsTwoWithTheParsersMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--timeout 0", "--timeout: Value 0 not in range"},
        {"--timeout soon", "--timeout: soon is not a number"},
        {"--timeout NaN", "--timeout: NaN is not a number"},
        {"--timeout 1e999", "--timeout: 1e999 is out of range"},
        {"--timeout 4000", "--timeout: Value 4000 not in range"},
        {"--bogus", "The following argument was not expected: --bogus"},
        {"--ca-file", "--ca-file: 1 required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        const ClientRun run = RunClient(dir, c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos) << run.err;
        // Refused before anything starts: no data root was made.
        EXPECT_FALSE(std::filesystem::exists(dir / "root")) << c.args;
    }
}

}  // namespace
