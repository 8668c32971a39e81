// farsail-client as a program: why a failed start stopped, told on stderr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/LoopbackHttpsServer.h"
#include "common/ProgramRun.h"
#include "common/Sanitizers.h"
#include "common/TempDir.h"
#include "common/TestSessionBus.h"
#include "data/CredentialStore.h"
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

// Runs the client on a fresh data root with `args`, after the shell words `env` (environment
// settings as "NAME=value ", or a command that runs the client, its words each ending in a
// blank); stdout and stderr kept apart.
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
        bool storeUnsaved = false;  // a file holds the name of the store's folder
    };
    const Case cases[] = {
        {"HTTP 500", server.CaFile(), "Game/CheckVersion: HTTP status 500"},
        {"untrusted certificate", server.OtherCaFile(),
         "Game/CheckVersion: no reply: TLS: certificate not trusted"},
        {"HTTP 500, the store not saved", server.CaFile(), "Game/CheckVersion: HTTP status 500", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.storeUnsaved) {
            fs::create_directories(dir / "root" / "persistent");
            std::ofstream(dir / "root" / "persistent" / "DataCenter") << "not a folder\n";
        }
        const ClientRun run =
            RunClient(dir, "--server " + server.Url("/") + " --ca-file \"" + c.caFile + "\" --timeout 12");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(Count(run.err, "farsail-client: the start failed: " + c.cause), 1u) << run.err;
        EXPECT_EQ(Count(run.err, "farsail-client: local store not saved: cannot create folder "),
                  c.storeUnsaved ? 1u : 0u)
            << run.err;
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
        // Told after 700 frames (about 12 s): the limit is far past that.
        {"a stalled version check", stalled.Url("/"), stalled.CaFile(), "60",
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

TEST(ClientProgram, ACaFileWithoutACertificateOrLargerThanTheTransfersTakeIsRefusedAtStart) {
    TempDir dir;
    std::ofstream(dir / "empty.pem") << "no certificate here\n";
    fs::create_directories(dir / "folder.pem");
    // A certificate, then blank lines up to one byte more than a transfer takes.
    const std::string pem = farsail::tools::SelfSignedCert::Generate().certPem;
    ASSERT_TRUE(farsail::WriteFileAtomic(
        dir / "large.pem", pem + std::string(farsail::limits::kMaxCaFileBytes + 1 - pem.size(), '\n')));
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing.pem").string(), "no such file"},
        {(dir / "empty.pem").string(), "holds no certificate"},
        {(dir / "folder.pem").string(), "is a folder, not a file"},
        {(dir / "large.pem").string(), "8000001 bytes, more than the 8000000 the transfers take"},
    };
    for (const auto& [file, why] : cases) {
        const ClientRun run =
            RunClient(dir, "--server https://127.0.0.1:9/ --ca-file \"" + file + "\" --timeout 5");
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("farsail-client: --ca-file " + file + ": " + why + "\n"), std::string::npos)
            << run.err;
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

// The names after "  downloaded " on stdout (the files the development server sent).
std::vector<std::string> DownloadedNames(const std::string& out) {
    std::vector<std::string> names;
    static const std::string kMark = "\n  downloaded ";
    for (size_t at = out.find(kMark); at != std::string::npos; at = out.find(kMark, at + 1)) {
        const size_t begin = at + kMark.size();
        names.push_back(out.substr(begin, out.find(' ', begin) - begin));
    }
    return names;
}

TEST(ClientProgram, AnUpdateThatCannotBeSavedNamesWhatWasNotSavedAndTheNextStartDownloadsAgain) {
    TempDir dir;
    // The downloaded bundle folder cannot be made: a file holds its name.
    fs::create_directories(dir / "root" / "persistent");
    std::ofstream(dir / "root" / "persistent" / "asset") << "not a folder\n";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const ClientRun run = RunClient(dir, "--timeout 30");
        // The start goes on with the packaged set.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("HotFix (packaged): UILogin.BaseInit"), std::string::npos) << run.out;
        const std::vector<std::string> names = DownloadedNames(run.out);
        ASSERT_EQ(names.size(), 4u) << run.out;  // the version file and three bundles
        EXPECT_NE(run.out.find("\n  bundles downloaded: 3; update incomplete, 4 files not saved\n"),
                  std::string::npos)
            << run.out;
        const std::string told =
            "farsail-client: the update is incomplete; not saved (the next start downloads them again): ";
        EXPECT_EQ(Count(run.err, told), 1u) << run.err;
        const size_t at = run.err.find(told);
        ASSERT_NE(at, std::string::npos) << run.err;
        const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
        for (const std::string& name : names) {
            EXPECT_NE(line.find(name == "version.txt" ? "; version.txt (" : name), std::string::npos)
                << name << ": " << line;
        }
        EXPECT_NE(line.find(": Not a directory)"), std::string::npos) << line;
    }
}

// Whether this process may run `unshare` with `flag` (a namespace of its own needs privileges).
bool CanUnshare(const std::string& flag) {
    return std::system(("unshare " + flag + " true > /dev/null 2>&1").c_str()) == 0;
}

// The entries of a folder.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(ClientProgram, ACertificateThatCannotBeWrittenStopsTheStartAtOnceWithItsCause) {
    if (!CanUnshare("-m")) {
        GTEST_SKIP() << "no mount namespace of its own here";
    }
    TempDir dir;
    fs::create_directories(dir / "full");
    // A temporary folder on a file system filled to its last byte, in a mount namespace of the run's own.
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "full.sh", R"(dir=$1; shift
mount -t tmpfs -o size=16k farsail-full "$dir" || exit 99
dd if=/dev/zero of="$dir/fill" bs=1k 2> /dev/null
TMPDIR="$dir" "$@"; status=$?
ls -A "$dir" > "$dir.after"
exit $status
)"));
    const ClientRun run = RunClient(
        dir, "--timeout 30",
        "unshare -m sh \"" + (dir / "full.sh").string() + "\" \"" + (dir / "full").string() + "\" ");
    ASSERT_NE(run.status, 99) << "no file system to fill";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("farsail-client: the development server does not start: the certificate is not "
                           "written: write of "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("server-ca.pem aborted: No space left on device\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("development server at"), std::string::npos) << run.out;
    // Nothing of the failed start is left in the temporary folder.
    auto after = farsail::ReadFileBytes(dir / "full.after");
    ASSERT_TRUE(after) << after.error();
    EXPECT_EQ(*after, "fill\n");
}

// The words that run a command with an open-file limit that leaves it `spare` descriptor
// numbers free below the limit, whatever it holds open (numbers above the limit, as a test
// runner's, are not free to it); the shell lists its descriptors in the file `listing`.
std::string WithSpareDescriptors(int spare, const fs::path& listing) {
    return "env FDS=\"" + listing.string() +
           "\" sh -c 'ls /proc/$$/fd > \"$FDS\"; open=\" $(tr \"\\n\" \" \" < \"$FDS\") \"; limit=0; free=0; "
           "while [ $free -lt " +
           std::to_string(spare) +
           " ]; do case \"$open\" in *\" $limit \"*) ;; *) free=$((free + 1)) ;; esac; "
           "limit=$((limit + 1)); done; ulimit -n $limit; exec \"$0\" \"$@\"' ";
}

TEST(ClientProgram, AnOpenFileLimitLeavesJustTheDescriptorsToSpareItSays) {
    TempDir dir;
    // Descriptor 9 is open above the limit; the command lists its own (its listing's among them).
    const std::string command = "{ " + WithSpareDescriptors(2, dir / "fds") +
                                "sh -c 'ulimit -n; exec ls /proc/self/fd'; } 9< /dev/null > \"" +
                                (dir / "probe.txt").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream probe(dir / "probe.txt");
    int limit = 0;
    ASSERT_TRUE(probe >> limit);
    if (limit > 9) {
        GTEST_SKIP() << "this process holds too many descriptors for 9 to be above the limit " << limit;
    }
    int below = 0;
    for (int fd = 0; probe >> fd;) {
        below += fd < limit ? 1 : 0;
    }
    EXPECT_EQ(limit - below + 1, 2) << "limit " << limit;
}

TEST(ClientProgram, ARunWhoseDevelopmentServerNoOneCanReachOrWithoutDescriptorsEndsWithItsCause) {
    struct Case {
        std::string name;
        int spare = 0;  // descriptors to spare at an open-file limit; 0: none set
        std::string prefix;
        std::string cause;
        bool mayReachTheLogin = false;  // with just enough descriptors
    };
    std::vector<Case> cases;
    if (!farsail::testing::kChecksNeedDescriptors) {
        // Each row leaves the client that many descriptors to spare: from one, before its
        // first file, to a few past the development server's start. A run that does not reach
        // the login window names the cause.
        for (int spare = 1; spare <= 10; ++spare) {
            cases.push_back({"open-file limit with " + std::to_string(spare) + " to spare", spare, "",
                             "Too many open files", spare > 1});
        }
    }
    if (CanUnshare("-n")) {
        // A network namespace of its own, whose loopback interface is down.
        cases.push_back({"no loopback", 0, "unshare -n ",
                         "farsail-client: the start failed: Game/CheckVersion: no reply: "});
    }
    // Side by side: a row that never reaches the login window runs to the time limit, which
    // only such a row meets (a run to the login window takes about 2 s).
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<std::future<ClientRun>> runs;
    for (const Case& c : cases) {
        dirs.push_back(std::make_unique<TempDir>());
        const TempDir& dir = *dirs.back();
        fs::create_directories(dir / "tmp");
        const std::string prefix = c.spare > 0 ? WithSpareDescriptors(c.spare, dir / "fds") : c.prefix;
        runs.push_back(std::async(std::launch::async, [&dir, prefix] {
            return RunClient(dir, "--timeout 20",
                             "TMPDIR=\"" + (dir / "tmp").string() + "\" timeout -s KILL 120 " + prefix);
        }));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const TempDir& dir = *dirs[i];
        SCOPED_TRACE(c.name);
        const ClientRun run = runs[i].get();
        if (c.mayReachTheLogin && run.status == 0) {
            EXPECT_NE(run.out.find("farsail-client: \"UILogin\" bound after "), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
        }
        // A run that stopped early says where, also when its store was not saved.
        if (run.err.find("farsail-client: local store not saved: ") != std::string::npos) {
            EXPECT_NE(run.err.find("farsail-client: stopped in the "), std::string::npos) << run.err;
        }
        EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
        // A file that is there is not called missing when it does not open.
        EXPECT_EQ(run.err.find("no version.txt"), std::string::npos) << run.err;
        EXPECT_TRUE(Entries(dir / "tmp").empty());
    }
}

// The client started with SIGINT, SIGTERM, SIGHUP and SIGPIPE at their default action, its
// outputs in `dir` (its standard output on `output` instead when that is given); `settings`
// ("NAME=value") are laid over the environment, `options` follow the data root.
pid_t SpawnClient(const TempDir& dir, const fs::path& tmp, const std::vector<std::string>& settings = {},
                  const std::vector<std::string>& options = {"--timeout", "60"}, int output = -1) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&files, output, 1);
    } else {
        posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, signal);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> env = settings;
    env.push_back("TMPDIR=" + tmp.string());
    auto set = [&](const std::string& e) {
        for (const std::string& given : env) {
            if (e.compare(0, e.find('=') + 1, given, 0, given.find('=') + 1) == 0)
                return true;
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!set(*e))
            env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = FARSAIL_CLIENT;
    std::string root = (dir / "root").string();
    std::vector<std::string> args = {program, "--data-root", root};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : -1;
}

TEST(ClientProgram, SigintAndSigtermEndTheRunWithTheirStatusAndRemoveTheCertificateFolder) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        fs::create_directories(dir / "tmp");
        const pid_t pid = SpawnClient(dir, dir / "tmp");
        ASSERT_GT(pid, 0);
        // Signalled once the development server is up (its folder made).
        bool up = false;
        for (int i = 0; i < 3000 && !up; ++i) {
            auto out = farsail::ReadFileBytes(dir / "stdout.txt");
            up = out && out->find("  development server at ") != std::string::npos;
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(up);
        EXPECT_EQ(Entries(dir / "tmp").size(), 1u);
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(err);
        EXPECT_NE(err->find(std::string("farsail-client: stopped by ") +
                            (signal == SIGINT ? "SIGINT" : "SIGTERM") + " in the "),
                  std::string::npos)
            << *err;
        EXPECT_TRUE(Entries(dir / "tmp").empty());
        EXPECT_TRUE(fs::exists(dir / "root" / "persistent" / "DataCenter" / "CenterJson.txt"));
    }
}

// The client's start on session buses that do not answer: one that accepts and says
// nothing, and one whose dbus-daemon is stopped. The credentials are neither read nor
// written, the file is not used instead, and the run goes on.
TEST(ClientProgram, ASessionBusThatDoesNotAnswerLeavesTheCredentialsAloneAndTheRunGoesOn) {
    TempDir buses;
    farsail::testing::SilentSocket silent(buses / "silent.socket");
    ASSERT_EQ(silent.error, "");
    farsail::testing::TestSessionBus stopped(buses / "stopped");
    ASSERT_EQ(stopped.error, "");
    ASSERT_EQ(::kill(stopped.pid(), SIGSTOP), 0);
    const std::pair<const char*, std::string> cases[] = {
        {"a socket that never answers", silent.address()},
        {"a stopped bus", stopped.address},
    };
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        // The guard only ends a run that never would.
        const ClientRun run =
            RunClient(dir, "--timeout 30", "DBUS_SESSION_BUS_ADDRESS='" + address + "' timeout -s KILL 120 ");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Count(run.out,
                        "\n  credentials in the Secret Service of the session bus (not used this run: the "
                        "session bus did not answer within 2 s; the credentials are neither read nor "
                        "written)\n"),
                  1u)
            << run.out;
        EXPECT_NE(run.out.find("\"UILogin\" bound"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "root" / "persistent" / "Credentials"));
    }
}

// Whether `condition` holds within `within` (asked every 10 ms).
bool Eventually(const std::function<bool()>& condition, std::chrono::seconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits up to `within` for `part` to stand in `file`.
bool AppearsIn(const fs::path& file, const std::string& part, std::chrono::seconds within) {
    return Eventually(
        [&] {
            auto text = farsail::ReadFileBytes(file);
            return text && text->find(part) != std::string::npos;
        },
        within);
}

// The end of `pid`, waited for up to `within` (then it is killed), as waitpid gives it.
int WaitFor(pid_t pid, std::chrono::seconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return status;
}

// The exit of `pid`, waited for up to `within` (then it is killed): its status, or -1 when
// a signal ended it.
int Reap(pid_t pid, std::chrono::seconds within) {
    const int status = WaitFor(pid, within);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stop in the resource update while a downloaded bundle is being saved, on a disk whose
// first sync of a bundle is slow: the bundle ends whole below the data root and no temporary
// of its save is left. Freed memory is overwritten (glibc's MALLOC_PERTURB_), so a save that
// used what the exit destroyed would not go unseen.
TEST(ClientProgram, AStopWhileABundleIsBeingSavedLeavesItWholeAndNoTemporary) {
    const std::pair<const char*, const char*> cases[] = {
        // The run's end lets the save finish before the program ends.
        {"a sync of 2 s", "2000"},
        // Longer than the run's end waits: the save goes on while the exit destroys the
        // program's static objects, and finishes before the process ends.
        {"a sync that lasts past the exit handlers", "exit"},
    };
    for (const auto& [name, wait] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        fs::create_directories(dir / "tmp");
        const fs::path bundles = fs::canonical(dir.path()) / "root" / "persistent" / "asset" / "res";
        const fs::path began = dir / "sync-began";
        const char* asan = std::getenv("ASAN_OPTIONS");
        const pid_t pid = SpawnClient(
            dir, dir / "tmp",
            {std::string("LD_PRELOAD=") + FARSAIL_SLOW_FIRST_SYNC,
             "FARSAIL_SLOW_SYNC_PART=" + bundles.string() + "/", std::string("FARSAIL_SLOW_SYNC_MS=") + wait,
             "FARSAIL_SLOW_SYNC_MARK=" + began.string(), "MALLOC_PERTURB_=165",
             // The address sanitizer's runtime then comes after the preloaded library.
             std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                 "verify_asan_link_order=0"},
            {"--timeout", "600"});
        ASSERT_GT(pid, 0);
        // Stopped while the save waits on the disk.
        const bool saving = AppearsIn(began, "", std::chrono::seconds(60));
        ::kill(pid, SIGTERM);
        ASSERT_TRUE(saving) << "no bundle was saved";
        EXPECT_EQ(Reap(pid, std::chrono::seconds(120)), 128 + SIGTERM);
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(err);
        EXPECT_NE(err->find("farsail-client: stopped by SIGTERM in the resource update"), std::string::npos)
            << *err;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "root")) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        }
        // Each bundle there is the server's, the one whose sync was slow among them.
        size_t whole = 0;
        std::error_code none;
        for (const auto& entry : fs::recursive_directory_iterator(bundles, none)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                const fs::path file = fs::relative(entry.path(), bundles);
                EXPECT_EQ(
                    farsail::Md5Hex(farsail::ReadFileBytes(entry.path()).value_or("?")),
                    farsail::Md5Hex(farsail::ReadFileBytes(fs::path(FARSAIL_CLIENT_SERVER_SET) / "res" / file)
                                        .value_or("")))
                    << file;
                ++whole;
            }
        }
        EXPECT_GE(whole, 1u);
    }
}

// A session bus of the test's own with a keyring daemon on it, unlocked; the daemon and the
// bus go on (SIGCONT) before they are stopped with the object.
// With `prompting`, the daemon shows its prompts through a prompter that never answers.
struct TestKeyring {
    explicit TestKeyring(bool prompting = false) {
        if (prompting && bus.error.empty()) {
            prompter = std::make_unique<farsail::testing::SilentPrompter>(bus);
        }
        error = !bus.error.empty() ? bus.error
                : prompter && !prompter->error.empty()
                    ? prompter->error
                    : farsail::testing::StartKeyringDaemon(
                          bus, std::string("farsail-test-keyring"),
                          prompter ? farsail::testing::SilentPrompter::kName : "");
        daemon = error.empty() ? bus.OwnerOf("org.freedesktop.secrets") : 0;
    }
    TempDir dir;
    farsail::testing::TestSessionBus bus{dir.path()};
    std::unique_ptr<farsail::testing::SilentPrompter> prompter;
    std::string error;
    pid_t daemon = 0;
    std::string setting = "DBUS_SESSION_BUS_ADDRESS=" + bus.address;
    // Locks the login keyring, as a desktop does after a while; "" or why not.
    std::string Lock(const fs::path& scratch) const {
        const farsail::testing::ProgramRun lock = farsail::testing::RunProgramIn(
            scratch, "env",
            "'" + setting +
                "' dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                "org.freedesktop.Secret.Service.Lock "
                "array:objpath:/org/freedesktop/secrets/collection/login");
        return lock.status == 0 ? "" : lock.err;
    }
    ~TestKeyring() {
        if (daemon > 0) {
            ::kill(daemon, SIGTERM);
            ::kill(daemon, SIGCONT);
        }
        ::kill(bus.pid(), SIGCONT);
    }
    // Keeps `entries` in the item of data root `root`, as a run before did.
    farsail::Result<void> Keep(const fs::path& root, const farsail::CredentialStore::Entries& entries) const {
        const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string restore = before != nullptr ? before : "";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
        farsail::Result<void> kept = farsail::SecretServiceCredentialStore(
                                         root, root / "persistent" / "Credentials" / "credentials.json")
                                         .StoreAll(entries);
        if (before != nullptr) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", restore.c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        return kept;
    }
};

// The development server's answers through a server of the test's own, whose version reply
// waits until Release: meanwhile the client is in its frame loop, its local store loaded.
class HeldServer {
public:
    // Why the development server did not start ("" when it did).
    std::string error;

    ~HeldServer() { Release(); }
    std::vector<std::string> Options() const {
        return {"--server", m_http.Url("/"), "--ca-file", m_http.CaFile()};
    }
    // Whether the version request came within `within`.
    bool Asked(std::chrono::seconds within) { return m_asked.wait_for(within) == std::future_status::ready; }
    void Release() {
        std::call_once(m_releasing, [this] { m_release.set_value(); });
    }

private:
    // Made before the server that answers with it starts.
    static std::unique_ptr<DevServer> Start(std::string& error) {
        auto started = DevServer::Start(FARSAIL_CLIENT_SERVER_SET);
        error = started ? "" : started.error();
        return started ? std::move(*started) : nullptr;
    }

    CannedReply Answer(const ReceivedRequest& request) {
        if (m_dev == nullptr) {
            return CannedReply{500, {}, "no development server"};
        }
        CannedReply reply = m_dev->Answer(request);
        if (request.target.ends_with("/Game/CheckVersion")) {
            std::call_once(m_asking, [this] { m_ask.set_value(); });
            m_released.wait_for(std::chrono::seconds(90));
            // The bundles are fetched here too.
            const std::string theirs = m_dev->ResUrl();
            const size_t at = reply.body.find(theirs);
            if (at != std::string::npos) {
                reply.body.replace(at, theirs.size(), m_http.Url("/res/"));
            }
        }
        return reply;
    }

    std::unique_ptr<DevServer> m_dev = Start(error);
    std::promise<void> m_ask;
    std::shared_future<void> m_asked = m_ask.get_future().share();
    std::once_flag m_asking;
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    std::once_flag m_releasing;
    LoopbackHttpsServer m_http{[this](const ReceivedRequest& request) { return Answer(request); }};
};

// A run's data root whose credentials an earlier run kept in `keyring`, so the final save asks
// the service too, and the held server the run is to use; `error` says why there is none.
struct KeptRoot {
    explicit KeptRoot(const TestKeyring& keyring) {
        fs::create_directories(dir / "tmp");
        auto kept = keyring.Keep(dir / "root", {{"account.password", "pw-kept-before"}});
        error = !server.error.empty() ? server.error : kept ? "" : kept.error();
    }
    // Starts the client on the root, through the server, with `more` options.
    pid_t Spawn(const TestKeyring& keyring, const std::vector<std::string>& more) const {
        std::vector<std::string> options = server.Options();
        options.insert(options.end(), more.begin(), more.end());
        return SpawnClient(dir, dir / "tmp", {keyring.setting}, options);
    }
    TempDir dir;
    HeldServer server;
    std::string error;
};

// A keyring daemon or a session bus that stops answering, before the run or in its frame
// loop: the credentials it holds are neither read nor written, a line names the cause, and
// the run ends as it would have, bounded by the limit of a call (2 s) and never past it by
// much: with the default time limit, with one of 20 s, and at a SIGTERM in the frame loop.
// The login keyring locked in the frame loop is the same at the final save (its unlock
// cannot be asked for without a display). The local store is saved all the same, nothing is
// written in clear, and the final save's refusal reaches stderr though the game's log is off.
TEST(ClientProgram, AKeyringOrBusThatStopsAnsweringCostsALineAndTwoSecondsNeverTheRunsEnd) {
    using Clock = std::chrono::steady_clock;
    enum class Fault { kKeyringStoppedBeforeTheRun, kKeyringStopped, kBusStopped, kKeyringLocked };
    const std::string keyringSilent = "the Secret Service or its session bus did not answer within 2 s";
    const std::string busSilent = "the session bus did not answer within 2 s";
    const std::string locked = "(Secret Service): the keyring holding the credentials of ";
    const struct {
        const char* name;
        Fault fault;
        std::vector<std::string> limit;
        int signal;  // sent in the frame loop
        const std::string& cause;
    } cases[] = {
        {"keyring stopped before, default limit", Fault::kKeyringStoppedBeforeTheRun, {}, 0, keyringSilent},
        {"keyring stopped before, --timeout 20",
         Fault::kKeyringStoppedBeforeTheRun,
         {"--timeout", "20"},
         0,
         keyringSilent},
        {"keyring stopped before, SIGTERM", Fault::kKeyringStoppedBeforeTheRun, {}, SIGTERM, keyringSilent},
        {"keyring stopped in the frames, default limit", Fault::kKeyringStopped, {}, 0, keyringSilent},
        {"keyring stopped in the frames, --timeout 20",
         Fault::kKeyringStopped,
         {"--timeout", "20"},
         0,
         keyringSilent},
        {"keyring stopped in the frames, SIGTERM", Fault::kKeyringStopped, {}, SIGTERM, keyringSilent},
        {"bus stopped in the frames, --timeout 20", Fault::kBusStopped, {"--timeout", "20"}, 0, busSilent},
        {"bus stopped in the frames, SIGTERM", Fault::kBusStopped, {}, SIGTERM, busSilent},
        {"keyring locked in the frames", Fault::kKeyringLocked, {}, 0, locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestKeyring keyring;
        ASSERT_EQ(keyring.error, "");
        KeptRoot root(keyring);
        ASSERT_EQ(root.error, "");
        const TempDir& dir = root.dir;
        HeldServer& server = root.server;
        const pid_t stop = c.fault == Fault::kBusStopped ? keyring.bus.pid() : keyring.daemon;
        if (c.fault == Fault::kKeyringStoppedBeforeTheRun) {
            ASSERT_EQ(::kill(stop, SIGSTOP), 0);
        }
        const auto begun = Clock::now();
        const pid_t pid = root.Spawn(keyring, c.limit);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(server.Asked(std::chrono::seconds(30)));
        if (c.fault == Fault::kKeyringLocked) {
            EXPECT_EQ(keyring.Lock(dir.path()), "");
        } else if (c.fault != Fault::kKeyringStoppedBeforeTheRun) {
            ASSERT_EQ(::kill(stop, SIGSTOP), 0);
        }
        const auto stoppedAt = Clock::now();
        if (c.signal != 0) {
            ::kill(pid, c.signal);
        }
        server.Release();
        const int status = Reap(pid, std::chrono::seconds(120));
        // A run that reaches the login window takes a few seconds; each silence costs 2 s.
        EXPECT_LT(Clock::now() - stoppedAt, std::chrono::seconds(12));
        EXPECT_LT(Clock::now() - begun, std::chrono::seconds(15));
        EXPECT_EQ(status, c.signal != 0 ? 128 + c.signal : 0);
        auto out = farsail::ReadFileBytes(dir / "stdout.txt");
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(out && err);
        EXPECT_NE(err->find(c.cause), std::string::npos) << *err;
        // In the frames, the service held the credentials read at the start: the final save
        // is refused, and told once.
        EXPECT_EQ(Count(*err, "farsail-client: local store saved to "),
                  c.fault == Fault::kKeyringStoppedBeforeTheRun ? 0u : 1u)
            << *err;
        EXPECT_EQ(Count(*err, ", the credentials not kept: the credential store refused them: "),
                  c.fault == Fault::kKeyringStoppedBeforeTheRun ? 0u : 1u)
            << *err;
        if (c.signal == 0) {
            EXPECT_NE(out->find("farsail-client: \"UILogin\" bound after "), std::string::npos)
                << *out << *err;
        }
        EXPECT_TRUE(fs::exists(dir / "root" / "persistent" / "DataCenter" / "CenterJson.txt"));
        EXPECT_FALSE(fs::exists(dir / "root" / "persistent" / "Credentials"));
        EXPECT_TRUE(Entries(dir / "tmp").empty());
        ::kill(stop, SIGCONT);
    }
}

// The login keyring locked in the frame loop, on a desktop whose prompts no one answers. A
// final save that begins as the run ends shows its unlock and waits for the person, until a
// signal or the time limit comes while it waits; one that begins after a signal or the time
// limit ended the run shows none (no one is there) and ends at once. The store is saved
// either way, a line names why the credentials were not kept, and the run's status is its
// own. The time limits are ones no run here meets unless it is meant to.
TEST(ClientProgram, AFinalSavesPromptWaitsForThePersonUntilAStopAndNoneIsShownAfterTheRunsEnd) {
    const std::string cut = "cannot be read: the wait on the session bus was cut short (the run is ending)";
    const std::string notAsked = "is locked (its unlock was not asked for: the run is ending)";
    enum class End { kSignalAtThePrompt, kSignalInTheFrames, kLimitInTheFrames };
    const struct {
        const char* name;
        End end;
        std::string limit;
        int status;
        int prompts;
        const std::string& said;
    } cases[] = {
        {"SIGINT while the save's prompt waits", End::kSignalAtThePrompt, "600", 0, 1, cut},
        {"SIGTERM in the frame loop", End::kSignalInTheFrames, "600", 128 + SIGTERM, 0, notAsked},
        {"the time limit in the frame loop", End::kLimitInTheFrames, "15", 1, 0, notAsked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestKeyring keyring(true);
        ASSERT_EQ(keyring.error, "");
        KeptRoot root(keyring);
        ASSERT_EQ(root.error, "");
        const TempDir& dir = root.dir;
        HeldServer& server = root.server;
        const pid_t pid = root.Spawn(keyring, {"--timeout", c.limit});
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(server.Asked(std::chrono::seconds(60)));
        EXPECT_EQ(keyring.Lock(dir.path()), "");
        if (c.end == End::kSignalAtThePrompt) {
            server.Release();
            EXPECT_TRUE(Eventually([&] { return keyring.prompter->Begun() != 0; }, std::chrono::seconds(60)));
            EXPECT_EQ(keyring.prompter->Begun(), 1);
            ::kill(pid, SIGINT);
        } else if (c.end == End::kSignalInTheFrames) {
            ::kill(pid, SIGTERM);
            server.Release();
        }
        // Without the cut, or with a prompt shown after the end, the run would wait for good.
        const int status = Reap(pid, std::chrono::seconds(90));
        server.Release();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(keyring.prompter->Begun(), c.prompts);
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(err);
        EXPECT_EQ(Count(*err, ", the credentials not kept: the credential store refused them: "), 1u) << *err;
        EXPECT_EQ(Count(*err, c.said), 1u) << *err;
        EXPECT_EQ(err->find("CRITICAL"), std::string::npos) << *err;
        EXPECT_TRUE(fs::exists(dir / "root" / "persistent" / "DataCenter" / "CenterJson.txt"));
        EXPECT_TRUE(Entries(dir / "tmp").empty());
    }
}

// A keyring daemon that is stopped: the bus says the service is there, and the start's
// first call to the service waits up to its limit of 2 s. A stop signal, and the time limit
// counted from the start, end such a start before that.
TEST(ClientProgram, AStartWaitingOnAStoppedKeyringEndsAtASignalOrTheTimeLimitCountedFromTheStart) {
    TestKeyring keyring;
    ASSERT_EQ(keyring.error, "");
    ASSERT_EQ(::kill(keyring.daemon, SIGSTOP), 0);
    const std::string& setting = keyring.setting;
    using Clock = std::chrono::steady_clock;

    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        fs::create_directories(dir / "tmp");
        const pid_t pid = SpawnClient(dir, dir / "tmp", {setting});
        ASSERT_GT(pid, 0);
        // Signalled once the store is chosen: the start then waits on the keyring.
        EXPECT_TRUE(
            AppearsIn(dir / "stdout.txt", "  credentials in the Secret Service", std::chrono::seconds(30)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto signalled = Clock::now();
        ::kill(pid, signal);
        const int status = Reap(pid, std::chrono::seconds(90));
        EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(15));
        EXPECT_EQ(status, 128 + signal);
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(err);
        EXPECT_NE(err->find(std::string("farsail-client: stopped by ") +
                            (signal == SIGINT ? "SIGINT" : "SIGTERM") + " in the start after 0 frames ("),
                  std::string::npos)
            << *err;
        EXPECT_TRUE(Entries(dir / "tmp").empty());
        EXPECT_TRUE(fs::exists(dir / "root" / "persistent" / "DataCenter" / "CenterJson.txt"));
    }

    TempDir dir;
    const auto begun = Clock::now();
    const ClientRun run = RunClient(dir, "--timeout 1", setting + " timeout -s KILL 120 ");
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(20));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("farsail-client: stopped in the start after 0 frames ("), std::string::npos)
        << run.err;
}

// How a run ended, as a shell would tell it apart.
std::string Ended(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by SIG" + std::string(sigabbrev_np(WTERMSIG(status)));
    }
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "?";
}

// Whether `signal` sent to process `pid` waits there to be taken.
bool Pending(pid_t pid, int signal) {
    auto status = farsail::ReadFileBytes("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status ? status->find("\nShdPnd:") : std::string::npos;
    if (at == std::string::npos) {
        return false;
    }
    const unsigned long long mask = std::strtoull(status->c_str() + at + 8, nullptr, 16);
    return (mask >> (signal - 1) & 1) != 0;
}

// A pipe whose write end is full: a process writing to it waits until it is read, which the
// test never does.
struct FullPipe {
    int read = -1;
    int write = -1;
    bool full = false;
    FullPipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        read = ends[0];
        write = ends[1];
        const char byte = 'x';
        while (::write(write, &byte, 1) == 1) {
        }
        // The end the client writes to blocks again.
        full = errno == EAGAIN && ::fcntl(write, F_SETFL, ::fcntl(write, F_GETFL) & ~O_NONBLOCK) == 0;
    }
    ~FullPipe() {
        ::close(read);
        ::close(write);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
};

// Ends of a run other than its own: SIGHUP (a closed terminal), in the start and in the frame
// loop, once or twice, ends it as SIGTERM does; a standard output closed after its first line
// costs the lines written to it, not the run; and a SIGINT or SIGTERM after a first stop
// signal ends it at once, by that signal, here while its first line waits to be written to an
// output nobody reads (a terminal held with Ctrl-S), a wait the run cannot leave. Each leaves
// no certificate folder behind.
TEST(ClientProgram, EveryEndOfARunRemovesTheCertificateFolder) {
    enum class Output { kFile, kClosedAfterItsFirstLine, kFull };
    const struct {
        const char* name;
        Output output;
        const char* awaited;  // the line on stdout after which the signals go
        int first;
        int second;
        std::string ended;
        const char* stopLine;
        bool storeWritten;
    } cases[] = {
        {"SIGHUP in the start", Output::kFile, "  development server at ", SIGHUP, 0, "exit 129",
         "farsail-client: stopped by SIGHUP in the ", true},
        {"SIGHUP in the frames", Output::kFile, "  logo scene over after ", SIGHUP, 0, "exit 129",
         "farsail-client: stopped by SIGHUP in the ", true},
        // A closed terminal's: the shell's, then the system's as the shell exits.
        {"SIGHUP twice in the frames", Output::kFile, "  logo scene over after ", SIGHUP, SIGHUP, "exit 129",
         "farsail-client: stopped by SIGHUP in the ", true},
        {"standard output closed after its first line", Output::kClosedAfterItsFirstLine, "", 0, 0, "exit 0",
         nullptr, true},
        {"SIGINT twice", Output::kFull, "", SIGINT, SIGINT, "killed by SIGINT", nullptr, false},
        {"SIGTERM twice", Output::kFull, "", SIGTERM, SIGTERM, "killed by SIGTERM", nullptr, false},
        {"SIGHUP, then SIGINT", Output::kFull, "", SIGHUP, SIGINT, "killed by SIGINT", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.output == Output::kFull && farsail::testing::kHandlersWaitForAWatchedCall) {
            continue;
        }
        TempDir dir;
        fs::create_directories(dir / "tmp");
        std::optional<FullPipe> full;
        int pipeEnds[2] = {-1, -1};
        int output = -1;
        if (c.output == Output::kFull) {
            full.emplace();
            ASSERT_TRUE(full->full);
            output = full->write;
        } else if (c.output == Output::kClosedAfterItsFirstLine) {
            ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
            output = pipeEnds[1];
        }
        const pid_t pid = SpawnClient(dir, dir / "tmp", {}, {"--timeout", "600"}, output);
        ASSERT_GT(pid, 0);
        if (c.output == Output::kClosedAfterItsFirstLine) {
            ::close(pipeEnds[1]);
            std::string first;
            char byte = 0;
            while (::read(pipeEnds[0], &byte, 1) == 1 && byte != '\n') {
                first += byte;
            }
            EXPECT_EQ(first.rfind("  development server at ", 0), 0u) << first;
            ::close(pipeEnds[0]);
        } else if (c.output == Output::kFull) {
            // Once the certificate files are there, whatever the run does next.
            EXPECT_TRUE(Eventually(
                [&] {
                    const std::vector<std::string> folders = Entries(dir / "tmp");
                    return folders.size() == 1 && fs::exists(dir / "tmp" / folders[0] / "server-ca.pem") &&
                           fs::exists(dir / "tmp" / folders[0] / "other-ca.pem");
                },
                std::chrono::seconds(60)));
        } else {
            EXPECT_TRUE(AppearsIn(dir / "stdout.txt", c.awaited, std::chrono::seconds(60)));
            EXPECT_EQ(Entries(dir / "tmp").size(), 1u);
        }
        if (c.first != 0) {
            ::kill(pid, c.first);
        }
        if (c.second != 0) {
            // Two of a kind sent together would be taken as one.
            EXPECT_TRUE(Eventually([&] { return !Pending(pid, c.first); }, std::chrono::seconds(60)));
            ::kill(pid, c.second);
        }
        const int status = WaitFor(pid, std::chrono::seconds(300));
        auto err = farsail::ReadFileBytes(dir / "stderr.txt");
        ASSERT_TRUE(err);
        EXPECT_EQ(Ended(status), c.ended) << *err;
        if (c.stopLine != nullptr) {
            EXPECT_EQ(Count(*err, c.stopLine), 1u) << *err;
        } else {
            EXPECT_EQ(Count(*err, "farsail-client: stopped "), 0u) << *err;
        }
        EXPECT_EQ(Entries(dir / "tmp"), std::vector<std::string>{});
        EXPECT_EQ(fs::exists(dir / "root" / "persistent" / "DataCenter" / "CenterJson.txt"), c.storeWritten);
    }
}

// A TMPDIR that is set and empty is read as unset: the certificate folder goes to /tmp.
TEST(ClientProgram, AnEmptyTmpdirIsReadAsUnset) {
    TempDir dir;
    const ClientRun run = RunClient(dir, "--timeout 600", "TMPDIR= ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  development server at "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("farsail-client: \"UILogin\" bound after "), std::string::npos) << run.out;
}

}  // namespace
