// The credential store on a real Secret Service: every test process starts a session bus
// and a keyring daemon of its own (gnome-keyring-daemon, its login keyring made and
// unlocked from a password on standard input, so no prompt), with HOME and the XDG
// folders in a temp folder, so no real keyring is ever touched. The bus starts no
// service by itself. The file backend's own cases are in LocalStore_test.cpp.
#include "data/CredentialStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataFixture.h"
#include "boot/ConfigHost.h"
#include "common/ProgramRun.h"
#include "common/TempDir.h"
#include "data/LocalStore.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

extern char** environ;

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;

// Where `name` is on PATH ("" when nowhere).
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return "";
}

// Starts `argv` with `env`; standard input from `in` (or /dev/null), standard output into
// `out` (or `log`), standard error into `log`. The child dies with this process.
pid_t SpawnKeyringProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in,
                          int out, int log) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> vars;
    for (const std::string& var : env) {
        vars.push_back(const_cast<char*>(var.c_str()));
    }
    vars.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(in >= 0 ? in : devNull, 0);
        ::dup2(out >= 0 ? out : log, 1);
        ::dup2(log, 2);
        ::execve(args[0], args.data(), vars.data());
        ::_exit(127);
    }
    return pid;
}

// The environment of the bus and the daemon: this one's, with HOME and the XDG folders
// below `root`, without a display (no prompt can show) and without the caller's bus.
std::vector<std::string> PrivateEnvironment(const fs::path& root) {
    std::vector<std::string> env;
    for (char** var = environ; *var != nullptr; ++var) {
        const std::string_view text(*var);
        const std::string_view name = text.substr(0, text.find('='));
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "DBUS_SESSION_BUS_ADDRESS" &&
            name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "GNOME_KEYRING_CONTROL") {
            env.emplace_back(text);
        }
    }
    for (const char* folder : {"home", "data", "config", "cache", "runtime"}) {
        fs::create_directories(root / folder);
    }
    fs::permissions(root / "runtime", fs::perms::owner_all);
    env.push_back("HOME=" + (root / "home").string());
    env.push_back("XDG_DATA_HOME=" + (root / "data").string());
    env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
    env.push_back("XDG_CACHE_HOME=" + (root / "cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
    return env;
}

// A session bus of this process below `root`; with `serviceDir`, the services whose files
// are there can be started by it, else none. `error` says why it did not start.
class KeyringTestBus {
public:
    KeyringTestBus(const fs::path& root, const std::optional<fs::path>& serviceDir = std::nullopt) {
        env = PrivateEnvironment(root);
        const std::string program = OnPath("dbus-daemon");
        if (program.empty()) {
            error = "dbus-daemon is not installed (tools/setup.sh installs dbus)";
            return;
        }
        const fs::path config = root / "bus.conf";
        std::string services;
        if (serviceDir) {
            services = "<servicedir>" + serviceDir->string() + "</servicedir>";
        }
        if (!WriteFileAtomic(config,
                             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                             "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                             "<busconfig><type>session</type><listen>unix:dir=" +
                                 (root / "runtime").string() + "</listen><auth>EXTERNAL</auth>" + services +
                                 "<policy context=\"default\"><allow send_destination=\"*\" "
                                 "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>")) {
            error = "the bus configuration is not written";
            return;
        }
        log = ::open((root / "bus.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            error = "no pipe";
            return;
        }
        m_pid = SpawnKeyringProgram(
            {program, "--config-file=" + config.string(), "--nofork", "--nopidfile", "--print-address=1"},
            env, -1, pipe[1], log);
        ::close(pipe[1]);
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
            address += c;
        }
        ::close(pipe[0]);
        if (address.empty()) {
            error = "dbus-daemon gave no address: " + ReadFileBytes(root / "bus.log").value_or("");
        }
    }
    ~KeyringTestBus() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (log >= 0) {
            ::close(log);
        }
    }
    KeyringTestBus(const KeyringTestBus&) = delete;
    KeyringTestBus& operator=(const KeyringTestBus&) = delete;

    std::vector<std::string> env;
    std::string address;
    std::string error;
    int log = -1;

private:
    pid_t m_pid = -1;
};

// This process's bus with gnome-keyring-daemon on it, its login keyring the default
// collection, open; the process's DBUS_SESSION_BUS_ADDRESS names it from then on (GLib
// keeps its first session bus). Started on first use, stopped at exit (the daemon leaves
// with its bus).
class ProcessKeyring {
public:
    static ProcessKeyring& Get() {
        static ProcessKeyring keyring;
        return keyring;
    }
    fs::path root() const { return m_dir.path(); }
    std::string error;
    std::unique_ptr<KeyringTestBus> bus;

private:
    ProcessKeyring() {
        bus = std::make_unique<KeyringTestBus>(m_dir.path());
        if (!bus->error.empty()) {
            error = bus->error;
            return;
        }
        const std::string program = OnPath("gnome-keyring-daemon");
        if (program.empty()) {
            error = "gnome-keyring-daemon is not installed (tools/setup.sh installs gnome-keyring)";
            return;
        }
        std::vector<std::string> env = bus->env;
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus->address);
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) {
            error = "no pipe";
            return;
        }
        // It forks its daemon and exits; the daemon stays on the bus until the bus ends.
        const pid_t starter =
            SpawnKeyringProgram({program, "--unlock", "--components=secrets"}, env, input[0], -1, bus->log);
        ::close(input[0]);
        const std::string password = "farsail-test-keyring";
        const bool written =
            ::write(input[1], password.data(), password.size()) == static_cast<ssize_t>(password.size());
        ::close(input[1]);
        int status = 0;
        ::waitpid(starter, &status, 0);
        if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = "gnome-keyring-daemon did not start: " + ReadFileBytes(m_dir / "bus.log").value_or("");
            return;
        }
        // The bus starts nothing itself, so the name is there once the daemon took it.
        for (int tries = 0; tries < 1500 && !SecretServiceCredentialStore::Reachable(bus->address); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!SecretServiceCredentialStore::Reachable(bus->address)) {
            error = "the keyring daemon never took org.freedesktop.secrets: " +
                    ReadFileBytes(m_dir / "bus.log").value_or("");
            return;
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.c_str(), 1);
    }
    TempDir m_dir;
};

// Every regular file below `root` that holds `secret`.
std::vector<std::string> FilesHolding(const fs::path& root, const std::string& secret) {
    std::vector<std::string> holding;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) &&
            ReadFileBytes(it->path()).value_or("").find(secret) != std::string::npos) {
            holding.push_back(it->path().string());
        }
    }
    return holding;
}

class SecretServiceStoreTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_EQ(ProcessKeyring::Get().error, "");
        // Each case its own data roots, so the cases of one process keep apart as two roots do.
        root = dir.path() / "root";
        file = root / "persistent" / "Credentials" / "credentials.json";
    }
    std::shared_ptr<SecretServiceCredentialStore> Store(const fs::path& dataRoot) {
        return std::make_shared<SecretServiceCredentialStore>(
            dataRoot, dataRoot / "persistent" / "Credentials" / "credentials.json");
    }
    // Nothing below the keyring's folders or this case's holds `secret`.
    void ExpectInNoFile(const std::string& secret) {
        EXPECT_EQ(FilesHolding(ProcessKeyring::Get().root(), secret), std::vector<std::string>());
        EXPECT_EQ(FilesHolding(dir.path(), secret), std::vector<std::string>());
    }
    using Values = std::vector<std::optional<std::string>>;
    // The values under `names` read by a new store object of `dataRoot` (an error: its text
    // as the one value).
    Values Loaded(const fs::path& dataRoot, const std::vector<std::string_view>& names) {
        auto values = Store(dataRoot)->LoadEach(names);
        return values ? *values : Values{"error: " + values.error()};
    }
    TempDir dir;
    fs::path root;
    fs::path file;
};

TEST_F(SecretServiceStoreTest, KeepsTheEntriesForANewStoreObjectAndRemovesThem) {
    ASSERT_TRUE(
        Store(root)->StoreAll({{"account.password", "pw-svc-1"}, {"account.token", "tok-svc-2"}}).ok());
    EXPECT_EQ(Loaded(root, {"account.token", "account.password", "other"}),
              (Values{"tok-svc-2", "pw-svc-1", std::nullopt}));
    ExpectInNoFile("pw-svc-1");
    ExpectInNoFile("tok-svc-2");
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(Store(root)->Store("account.password", "").ok());
    EXPECT_EQ(Loaded(root, {"account.password", "account.token"}), (Values{std::nullopt, "tok-svc-2"}));
    ASSERT_TRUE(Store(root)->StoreAll({{"account.token", ""}}).ok());  // the last entry: the item goes
    EXPECT_EQ(Loaded(root, {"account.password", "account.token"}), (Values{std::nullopt, std::nullopt}));
    ASSERT_TRUE(Store(root)->Store("account.token", "").ok());  // nothing left to remove
}

TEST_F(SecretServiceStoreTest, TwoDataRootsKeepApart) {
    const fs::path other = dir.path() / "other";
    ASSERT_TRUE(Store(root)->Store("account.password", "pw-root-a").ok());
    ASSERT_TRUE(Store(other)->Store("account.password", "pw-root-b").ok());
    EXPECT_EQ(Loaded(root, {"account.password"}), Values{"pw-root-a"});
    EXPECT_EQ(Loaded(other, {"account.password"}), Values{"pw-root-b"});
    ASSERT_TRUE(Store(other)->Store("account.password", "").ok());
    EXPECT_EQ(Loaded(root, {"account.password"}), Values{"pw-root-a"});
    EXPECT_EQ(Loaded(other, {"account.password"}), Values{std::nullopt});
}

TEST_F(SecretServiceStoreTest, TheFilesEntriesMoveInAndTheFileGoes) {
    // The item already holds an entry the file does not have, and an older password.
    ASSERT_TRUE(Store(root)->StoreAll({{"account.password", "pw-old"}, {"kept.elsewhere", "k-1"}}).ok());
    ASSERT_TRUE(FileCredentialStore(file)
                    .StoreAll({{"account.password", "pw-from-file"}, {"account.token", "tok-from-file"}})
                    .ok());

    auto store = Store(root);
    EXPECT_EQ(store->Load("account.password").value_or(std::nullopt), "pw-from-file");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_EQ(Loaded(root, {"account.password", "account.token", "kept.elsewhere"}),
              (Values{"pw-from-file", "tok-from-file", "k-1"}));
    ExpectInNoFile("pw-from-file");
    ExpectInNoFile("tok-from-file");
}

TEST_F(SecretServiceStoreTest, AFileThatDoesNotReadStaysAndIsNamed) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(WriteFileAtomic(file, "{\"account.password\": 7}"));
    auto store = Store(root);
    auto loaded = store->Load("account.password");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(file.string()), std::string::npos) << loaded.error();
    EXPECT_FALSE(store->Store("account.password", "pw-new").ok());
    EXPECT_TRUE(fs::exists(file));
}

// A locked keyring cannot be opened again without a prompt, so this case locks the keyring
// of a process of its own (a death-test child, run afresh). The item of `root` is there and
// locked; `other` has none, and a locked collection takes no new one.
TEST_F(SecretServiceStoreTest, ALockedKeyringIsAnErrorAndTheFileStays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const fs::path other = dir.path() / "other";
            bool sound = Store(root)->Store("account.token", "tok-in-item").ok() &&
                         FileCredentialStore(file).Store("account.password", "pw-stays-in-file").ok();
            ProgramRun lock = RunProgramIn(
                dir.path(), "dbus-send",
                "--session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                "org.freedesktop.Secret.Service.Lock "
                "array:objpath:/org/freedesktop/secrets/collection/login");
            sound = sound && lock.status == 0;
            auto store = Store(root);
            auto loaded = store->Load("account.token");
            auto stored = store->Store("account.token", "tok-refused");
            auto fresh = Store(other)->Store("account.token", "tok-refused");
            auto again = FileCredentialStore(file).Load("account.password");
            sound = sound && !loaded.ok() && !stored.ok() && !fresh.ok() && again.ok() &&
                    again->value_or("") == "pw-stays-in-file";
            std::fprintf(stderr, "%s\n%s\n", loaded.ok() ? "loaded" : loaded.error().c_str(),
                         fresh.ok() ? "stored" : fresh.error().c_str());
            std::error_code ec;
            fs::remove_all(dir.path(), ec);  // exit leaves the fixture's folder behind
            std::exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "credential store \\(Secret Service\\): the keyring holding the credentials of [^\n]*/root stays "
        "locked \\(its unlock was refused or could not be asked for\\)\n"
        "credential store \\(Secret Service\\): the credentials of [^\n]*/other cannot be stored: Cannot "
        "create an item in a locked collection");
}

TEST_F(SecretServiceStoreTest, TheDefaultIsTheServiceWhereTheBusHasItElseTheFile) {
    PlatformServiceScope<boot::ConfigHost, boot::HeadlessConfigHost> host(
        std::make_shared<boot::HeadlessConfigHost>(root));
    auto chosen = CredentialStore::MakeDefault();
    auto* service = dynamic_cast<SecretServiceCredentialStore*>(chosen.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->dataRoot(), root.lexically_normal());
    EXPECT_NE(chosen->Where().find("Secret Service"), std::string::npos);

    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    chosen = CredentialStore::MakeDefault();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    auto* plain = dynamic_cast<FileCredentialStore*>(chosen.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->path(), file);
    EXPECT_EQ(chosen->Where(), "the owner-only file " + file.string());
}

TEST_F(SecretServiceStoreTest, TheServiceIsReachableOnlyOnABusThatOwnsOrStartsIt) {
    KeyringTestBus bare(dir.path() / "bare");
    ASSERT_EQ(bare.error, "");
    // A bus that would start a Secret Service when asked.
    const fs::path services = dir.path() / "services";
    fs::create_directories(services);
    ASSERT_TRUE(WriteFileAtomic(services / "org.freedesktop.secrets.service",
                                "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/false\n"));
    KeyringTestBus starting(dir.path() / "starting", services);
    ASSERT_EQ(starting.error, "");

    const struct {
        std::string address;
        bool reachable;
    } cases[] = {
        {"", false},
        {"autolaunch:", false},
        {"unix:path=" + (dir.path() / "no-bus-here").string(), false},
        {"not an address", false},
        {bare.address, false},
        {starting.address, true},
        {ProcessKeyring::Get().bus->address, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretServiceCredentialStore::Reachable(c.address), c.reachable) << c.address;
    }
}

TEST_F(SecretServiceStoreTest, TheLocalStoreKeepsTheAccountsSecretsInTheDefaultStore) {
    PlatformServiceScope<boot::ConfigHost, boot::HeadlessConfigHost> host(
        std::make_shared<boot::HeadlessConfigHost>(root));
    PlatformServiceScope<CredentialStore> credentials(nullptr);  // the default, built on first use
    auto live = std::make_shared<TreeData::Root>();
    live->Our()->Account()->Username("ann");
    live->Our()->Account()->Password("pw-local-store-1");
    live->Our()->Account()->Token("tok-local-store-2");
    AllValueData::Instance().rootData = live;
    ASSERT_TRUE(LocalStore::Save().ok());
    EXPECT_NE(dynamic_cast<SecretServiceCredentialStore*>(&PlatformService<CredentialStore>::Get()), nullptr);

    AllValueData::Instance().rootData.reset();
    PlatformService<CredentialStore>::Reset();  // a new run's store
    ASSERT_TRUE(LocalStore::Load().ok());
    const auto& account = AllValueData::Instance().rootData->Our()->Account();
    EXPECT_EQ(account->Username(), "ann");
    EXPECT_EQ(account->Password(), "pw-local-store-1");
    EXPECT_EQ(account->Token(), "tok-local-store-2");
    ExpectInNoFile("pw-local-store-1");
    ExpectInNoFile("tok-local-store-2");
}

}  // namespace
}  // namespace farsail::testing
