// The tools' stop by SIGINT, SIGTERM or SIGHUP (EndOnStopSignals): a run stopped while it
// writes ends with 128 + the signal and leaves no temporary beside its files; a SIGPIPE (a
// closed output) stops nothing. The stop falls at a chosen
// point each time: the file-system layer sends the signal once a chosen call is done, or the
// program is held reading a named pipe when the signal is sent.
#include "tools/offline/CommandLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/BundlePacker.h"
#include "tables/rows/TableName.gen.h"

extern char** environ;

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;

// Sends `signal` to this process once the chosen call on the chosen target is done: the
// write of its temporary, or the rename onto it. Before the signal it writes how many
// temporaries `folder` holds into `tally`.
class StopAfter : public FileSystemCalls {
public:
    enum class Call { Write, Rename };
    StopAfter(Call call, std::string name, int signal, fs::path folder, fs::path tally)
        : m_call(call),
          m_name(std::move(name)),
          m_signal(signal),
          m_folder(std::move(folder)),
          m_tally(std::move(tally)) {}

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = FileSystemCalls::Open(path, flags, mode);
        if (fd >= 0 && fs::path(path).filename().string().rfind("." + m_name + ".tmp-", 0) == 0) {
            std::lock_guard lock(m_mutex);
            m_fds.insert(fd);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        const ssize_t wrote = FileSystemCalls::Write(fd, data, size);
        bool chosen = false;
        {
            std::lock_guard lock(m_mutex);
            chosen = m_call == Call::Write && m_fds.count(fd) != 0;
        }
        if (chosen) {
            Stop();
        }
        return wrote;
    }
    int Rename(const char* from, const char* to) override {
        const int renamed = FileSystemCalls::Rename(from, to);
        if (m_call == Call::Rename && fs::path(to).filename() == m_name) {
            Stop();
        }
        return renamed;
    }

private:
    void Stop() {
        std::ofstream(m_tally) << Temporaries(m_folder).size();
        std::raise(m_signal);
    }

    Call m_call;
    std::string m_name;
    int m_signal;
    fs::path m_folder;
    fs::path m_tally;
    std::mutex m_mutex;
    std::set<int> m_fds;
};

using StopScope = PlatformServiceScope<FileSystemCalls, StopAfter>;

const fs::path kFixtureSet = fs::path(FARSAIL_TEST_DATA_DIR) / "bundles" / "source";

TEST(EndOnStopSignals, APackStoppedAnywhereEndsWithTheSignalsStatusAndLeavesNoTemporary) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const fs::path out = dir / "out";
    auto old = engine::PackFolder({kFixtureSet.string(), out.string(), 1, "1"});
    ASSERT_TRUE(old.ok()) << old.error();
    const std::vector<std::string>& bundles = *old;
    ASSERT_GE(bundles.size(), 3u);
    struct Case {
        const char* what;
        StopAfter::Call call;
        std::string target;
        int signal;
        size_t temporaries;  // in the folder when the signal is sent, at least
    };
    const Case cases[] = {
        {"the first bundle written", StopAfter::Call::Write, bundles[0], SIGINT, 1},
        {"the third bundle written", StopAfter::Call::Write, bundles[2], SIGTERM, 3},
        {"the bundles renamed in part", StopAfter::Call::Rename, bundles[1], SIGINT, 2},
        {"the version file written", StopAfter::Call::Write, "version.txt", SIGTERM, 1},
        {"the second bundle written, a closed terminal", StopAfter::Call::Write, bundles[1], SIGHUP, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path tally = dir / "tally.txt";
        fs::remove(tally);
        EXPECT_EXIT(
            {
                tools::EndOnStopSignals();
                auto stop =
                    StopScope::Make(c.call, fs::path(c.target).filename().string(), c.signal, out, tally);
                (void)engine::PackFolder({kFixtureSet.string(), out.string(), 2, "2"});
                std::exit(0);
            },
            ::testing::ExitedWithCode(128 + c.signal), "");
        std::ifstream in(tally);
        size_t seen = 0;
        ASSERT_TRUE(in >> seen) << "the signal was sent";
        EXPECT_GE(seen, c.temporaries);
        EXPECT_EQ(Temporaries(out), std::vector<std::string>{});
    }
}

// A SIGPIPE, as a write to a closed output gets, in the middle of a pack: the pack goes on and
// writes its set whole.
TEST(EndOnStopSignals, AClosedOutputInTheMiddleOfAPackCostsNothingOfThePack) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    const fs::path out = dir / "out";
    const fs::path tally = dir / "tally.txt";
    EXPECT_EXIT(
        {
            tools::EndOnStopSignals();
            auto stop = StopScope::Make(StopAfter::Call::Write, "version.txt", SIGPIPE, out, tally);
            auto packed = engine::PackFolder({kFixtureSet.string(), out.string(), 3, "3"});
            // Without the exit handlers: the child of a process whose other threads (GDBus's, of
            // earlier cases) did not come along has nothing a leak check could tell apart.
            std::_Exit(packed.ok() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(tally);
    size_t seen = 0;
    EXPECT_TRUE(in >> seen) << "the signal was sent";
    EXPECT_EQ(Temporaries(out), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(out / "version.txt").value_or("").rfind("version,3\nversionTime,3\n", 0), 0u);
}

// Starts `program` with `args`, the stop signals and SIGPIPE at their defaults, its outputs into files
// of `scratch`; -1 when it does not start.
pid_t Start(const std::string& program, const std::vector<std::string>& args, const fs::path& scratch) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (scratch / "stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (scratch / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int stop : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&signals, stop);
    }
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

TEST(EndOnStopSignals, AToolStoppedWhileItReadsEndsWithTheSignalsStatus) {
    const std::string table = std::string(tables::AllTables()[100].asset) + ".txt";
    struct Case {
        const char* program;
        std::vector<std::string> args;  // "DIR" stands for the case's folder
        std::string pipe;               // below the case's folder
        int signal;
    };
    const Case cases[] = {
        {FARSAIL_TREETOOL,
         {"--schema", "DIR/schema", "--index", "DIR/out/index.txt"},
         "schema/classes.txt",
         SIGINT},
        {FARSAIL_TREETOOL,
         {"--schema", "DIR/schema", "--index", "DIR/out/index.txt"},
         "schema/classes.txt",
         SIGTERM},
        {FARSAIL_TABLEEXPORT, {"--tables", "DIR/texts", "--data", "DIR/out"}, "texts/" + table, SIGINT},
        {FARSAIL_TABLEEXPORT, {"--tables", "DIR/texts", "--data", "DIR/out"}, "texts/" + table, SIGTERM},
        {FARSAIL_TABLEEXPORT, {"--tables", "DIR/texts", "--data", "DIR/out"}, "texts/" + table, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + strsignal(c.signal));
        TempDir dir;
        const fs::path pipe = dir / c.pipe;
        fs::create_directories(pipe.parent_path());
        fs::create_directories(dir / "out");
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::vector<std::string> args;
        for (std::string arg : c.args) {
            if (arg.rfind("DIR", 0) == 0) {
                arg = dir.path().string() + arg.substr(3);
            }
            args.push_back(arg);
        }
        const pid_t pid = Start(c.program, args, dir.path());
        ASSERT_GT(pid, 0);
        // The pipe opens for writing once the program opens it to read: it is past its start.
        int fd = -1;
        int status = 0;
        bool ended = false;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (fd < 0 && !ended && std::chrono::steady_clock::now() < limit) {
            fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                ASSERT_EQ(errno, ENXIO);
                ended = ::waitpid(pid, &status, WNOHANG) == pid;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (fd < 0) {
            if (!ended) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
            FAIL() << "the program did not read the pipe";
        }
        ASSERT_EQ(::kill(pid, c.signal), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fd);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the program";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_EQ(Temporaries(dir / "out"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace farsail::testing
