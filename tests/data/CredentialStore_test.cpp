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

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataFixture.h"
#include "boot/ConfigHost.h"
#include "common/HeapInUse.h"
#include "common/ProgramRun.h"
#include "common/TempDir.h"
#include "common/TestSessionBus.h"
#include "data/LocalStore.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyringPassword = "farsail-test-keyring";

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
    std::unique_ptr<TestSessionBus> bus;

private:
    ProcessKeyring() {
        bus = std::make_unique<TestSessionBus>(m_dir.path());
        error = StartKeyringDaemon(*bus, kKeyringPassword);
        if (error.empty()) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.c_str(), 1);
        }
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

// The descriptors this process has open.
int OpenDescriptors() {
    int open = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        ++open;
    }
    return open;
}

// Each read, write and probe is a conversation of its own: what it took (its connection, the
// main context under it, the descriptors of both) is given back when it ends.
TEST_F(SecretServiceStoreTest, ACallLeavesNoDescriptorAndNoMemoryBehind) {
    auto store = Store(root);
    auto converse = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(store->Store("account.token", "tok-" + Format(static_cast<int32_t>(i))).ok());
            ASSERT_TRUE(store->Load("account.token").ok());
            ASSERT_EQ(SecretServiceCredentialStore::Probe(ProcessKeyring::Get().bus->address),
                      SecretServiceCredentialStore::Presence::kThere);
        }
    };
    converse(10);  // what GLib and libsecret set up once for the process, and their caches
    const int descriptors = OpenDescriptors();
    const int64_t heap = HeapInUse();
    converse(30);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    // A conversation left behind keeps about 10 kB, its connection and context among them:
    // thirty calls of each kind would leave about a megabyte.
    EXPECT_LT(HeapInUse() - heap, 256 * 1024);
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

// What Probe says of `address`, or nothing when it has not answered within a minute (the
// probe is left to end by itself).
std::optional<SecretServiceCredentialStore::Presence> ProbeWithin(const std::string& address) {
    auto said = std::make_shared<std::promise<SecretServiceCredentialStore::Presence>>();
    std::future<SecretServiceCredentialStore::Presence> answer = said->get_future();
    std::thread([said, address] { said->set_value(SecretServiceCredentialStore::Probe(address)); }).detach();
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        return std::nullopt;
    }
    return answer.get();
}

TEST_F(SecretServiceStoreTest, TheServiceIsThereOnlyOnABusThatOwnsOrStartsItAndABusThatSaysNothingIsSilent) {
    using Presence = SecretServiceCredentialStore::Presence;
    TestSessionBus bare(dir.path() / "bare");
    ASSERT_EQ(bare.error, "");
    // A bus that would start a Secret Service when asked.
    const fs::path services = dir.path() / "services";
    fs::create_directories(services);
    ASSERT_TRUE(WriteFileAtomic(services / "org.freedesktop.secrets.service",
                                "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/false\n"));
    TestSessionBus starting(dir.path() / "starting", services);
    ASSERT_EQ(starting.error, "");
    SilentSocket silent(dir.path() / "silent.socket");
    ASSERT_EQ(silent.error, "");
    TestSessionBus stopped(dir.path() / "stopped");
    ASSERT_EQ(stopped.error, "");
    ASSERT_EQ(::kill(stopped.pid(), SIGSTOP), 0);

    const struct {
        std::string address;
        Presence presence;
    } cases[] = {
        {"", Presence::kAbsent},
        {"autolaunch:", Presence::kAbsent},
        {"unix:path=" + (dir.path() / "no-bus-here").string(), Presence::kAbsent},
        {"not an address", Presence::kAbsent},
        {bare.address, Presence::kAbsent},
        {starting.address, Presence::kThere},
        {ProcessKeyring::Get().bus->address, Presence::kThere},
        {silent.address(), Presence::kSilent},
        {stopped.address, Presence::kSilent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProbeWithin(c.address), c.presence) << c.address;
    }
}

// A bus that does not answer may hold the keyring: its store asks it nothing, refuses every
// call, and never turns to the owner-only file, whose entries stay as they were.
TEST_F(SecretServiceStoreTest, TheDefaultOnABusThatDoesNotAnswerRefusesEveryCallAndLeavesTheFileAlone) {
    PlatformServiceScope<boot::ConfigHost, boot::HeadlessConfigHost> host(
        std::make_shared<boot::HeadlessConfigHost>(root));
    ASSERT_TRUE(FileCredentialStore(file).Store("account.password", "pw-in-the-file").ok());
    SilentSocket silent(dir.path() / "silent.socket");
    ASSERT_EQ(silent.error, "");
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", silent.address().c_str(), 1);
    auto chosen = CredentialStore::MakeDefault();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    ASSERT_NE(dynamic_cast<SecretServiceCredentialStore*>(chosen.get()), nullptr);
    const std::string silence = "the session bus did not answer within 2 s";
    EXPECT_EQ(chosen->Where(), "the Secret Service of the session bus (not used this run: " + silence +
                                   "; the credentials are neither read nor written)");
    auto loaded = chosen->Load("account.password");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "credential store (Secret Service): " + silence);
    auto stored = chosen->StoreAll({{"account.password", "pw-new"}, {"account.token", "tok-new"}});
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error(), "credential store (Secret Service): " + silence);
    EXPECT_EQ(FileCredentialStore(file).LoadEach({"account.password", "account.token"}).value_or(Values{}),
              (Values{"pw-in-the-file", std::nullopt}));
    ExpectInNoFile("pw-new");
    ExpectInNoFile("tok-new");
}

// Cut short for good, so a process of its own (a death-test child): its keyring daemon is
// stopped, so the call waits until the cut.
TEST_F(SecretServiceStoreTest, AWaitOnTheBusIsCutShortFromAnotherThreadAndSoIsEveryLaterOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TestSessionBus& bus = *ProcessKeyring::Get().bus;
            const pid_t daemon = bus.OwnerOf("org.freedesktop.secrets");
            bool sound = daemon > 0 && ::kill(daemon, SIGSTOP) == 0;
            std::thread cutter([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                SecretServiceCredentialStore::CutShortWaits();
            });
            const auto before = std::chrono::steady_clock::now();
            auto loaded = Store(root)->Load("account.token");
            // Ended by the cut, before the call's own limit of 2 s: the message below says which.
            sound = sound && std::chrono::steady_clock::now() - before < std::chrono::seconds(15);
            cutter.join();
            auto later = Store(root)->Store("account.token", "tok-after-the-cut");
            sound = sound && !loaded.ok() && !later.ok();
            std::fprintf(stderr, "%s\n%s\n", loaded.ok() ? "loaded" : loaded.error().c_str(),
                         later.ok() ? "stored" : later.error().c_str());
            ::kill(daemon, SIGCONT);
            std::error_code ec;
            fs::remove_all(dir.path(), ec);  // exit leaves the fixture's folder behind
            std::exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "credential store \\(Secret Service\\): the service does not open: the wait on the session bus was "
        "cut short \\(the run is ending\\)\n"
        "credential store \\(Secret Service\\): the wait on the session bus was cut short \\(the run is "
        "ending\\)\n");
}

// A service that falls silent in the middle of a conversation: the call names what is
// known of the silence (a call to the service went unanswered: the service or the bus it
// goes through), and a write that went out unanswered is not said to be lost: a service that
// goes on may still make it.
TEST_F(SecretServiceStoreTest, ASilenceInAConversationNamesWhatIsKnownAndAWriteSentIsNotConfirmed) {
    using Fault = FakeSecretService::Fault;
    const std::string root = this->root.string();
    const struct {
        const char* name;
        Fault fault;
        bool write;
        std::string said;
        bool unconfirmed;
        int writes;
    } cases[] = {
        {"read, the bus stopped at the opening", Fault::kStopsItsBusAtTheOpening, false,
         "credential store (Secret Service): the service does not open: the Secret Service or its session "
         "bus "
         "did not answer within 2 s; the credentials are neither read nor written this run",
         false, 0},
        {"write, the bus stopped at the opening", Fault::kStopsItsBusAtTheOpening, true,
         "credential store (Secret Service): the service does not open: the Secret Service or its session "
         "bus "
         "did not answer within 2 s; the credentials are neither read nor written this run",
         false, 0},
        {"write, the item sent and never answered", Fault::kNeverAnswersAWrite, true,
         "credential store (Secret Service): the credentials of " + root +
             " were sent, their change not confirmed: the Secret Service or its session bus did not answer "
             "within 2 s; it is asked nothing more this run",
         true, 1},
    };
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSessionBus bus(dir.path() / "fake");
        FakeSecretService service(bus, c.fault);
        ASSERT_EQ(service.error, "");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
        auto store = Store(this->root);
        Result<void> done = Ok();
        if (c.write) {
            done = store->Store("account.token", "tok-sent");
        } else if (auto loaded = store->Load("account.token"); !loaded) {
            done = Error{loaded.error()};
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error(), c.said);
        EXPECT_EQ(store->LastChangeUnconfirmed(), c.unconfirmed);
        EXPECT_EQ(service.Writes(), c.writes);
        ::kill(bus.pid(), SIGCONT);
    }
}

// A keyring whose unlock is shown and that no one answers: the call waits for the person
// until the waits are cut short, then fails naming the cut (and GLib has nothing to say of
// the dismissed prompt); once prompts are dismissed, none is shown and the call fails at once,
// naming why. Each is for good, so each case is a process of its own (a death-test child),
// with a bus and keyring daemon of its own whose prompts go to a prompter that never answers.
TEST_F(SecretServiceStoreTest, APromptWaitsForThePersonUntilTheCutAndNoneIsShownOnceDismissed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        bool dismissed;
        const char* said;
    } cases[] = {
        {"shown, then cut short", false,
         "^prompts 1\ncredential store \\(Secret Service\\): the credentials of [^\n]*/root cannot be "
         "read: the wait on the session bus was cut short \\(the run is ending\\)\n$"},
        {"dismissed", true,
         "^prompts 0\ncredential store \\(Secret Service\\): the keyring holding the credentials of "
         "[^\n]*/root is locked \\(its unlock was not asked for: the run is ending\\)\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                TestSessionBus bus(dir.path() / "prompting");
                SilentPrompter prompter(bus);
                const std::string started =
                    prompter.error.empty()
                        ? StartKeyringDaemon(bus, std::string(kKeyringPassword), SilentPrompter::kName)
                        : prompter.error;
                ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
                bool sound = started.empty() && Store(root)->Store("account.token", "tok-locked-away").ok();
                const ProgramRun lock = RunProgramIn(
                    dir.path(), "dbus-send",
                    "--session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                    "org.freedesktop.Secret.Service.Lock "
                    "array:objpath:/org/freedesktop/secrets/collection/login");
                sound = sound && lock.status == 0;
                if (c.dismissed) {
                    SecretServiceCredentialStore::DismissPrompts();
                }
                // Cuts once the prompt shows; a dismissed one must not need the cut (past 30 s, the
                // cut ends the wait all the same, and the message says so).
                std::atomic<bool> done{false};
                std::thread cutter([&] {
                    for (int tries = 0; !done && (c.dismissed || prompter.Begun() == 0) && tries < 3000;
                         ++tries) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    if (!done) {
                        SecretServiceCredentialStore::CutShortWaits();
                    }
                });
                auto loaded = Store(root)->Load("account.token");
                done = true;
                cutter.join();
                std::fprintf(stderr, "prompts %d\n%s\n", prompter.Begun(),
                             loaded.ok() ? "loaded" : loaded.error().c_str());
                std::fflush(stderr);
                std::error_code ec;
                fs::remove_all(dir.path(), ec);  // exit leaves the fixture's folder behind
                std::_Exit(sound && !loaded.ok() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.said);
    }
}

// A keyring daemon that stops answering (stopped; a hung one is the same to its peers), on
// the process's bus, which still answers: each call gives up after the limit, naming the
// silence, and the store then asks nothing more. The file's entries stay where they were.
TEST_F(SecretServiceStoreTest, AServiceThatStopsAnsweringCostsOneLimitThenEveryCallIsRefusedAtOnce) {
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(Store(root)->Store("account.token", "tok-before-the-stop").ok());
    const pid_t daemon = ProcessKeyring::Get().bus->OwnerOf("org.freedesktop.secrets");
    ASSERT_GT(daemon, 0);
    ASSERT_EQ(::kill(daemon, SIGSTOP), 0);
    struct Continue {
        pid_t pid;
        ~Continue() { ::kill(pid, SIGCONT); }
    } resumes{daemon};
    const std::string silence =
        "the Secret Service or its session bus did not answer within 2 s; the credentials are neither read "
        "nor written this run";
    const struct {
        const char* name;
        bool fileHoldsEntries;  // the first call moves the file's entries in
    } cases[] = {{"read", false}, {"read, the file's entries to move in", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileHoldsEntries) {
            ASSERT_TRUE(FileCredentialStore(file).Store("account.password", "pw-in-the-file").ok());
        }
        auto store = Store(root);
        auto before = Clock::now();
        auto loaded = store->Load("account.token");
        EXPECT_LT(Clock::now() - before, std::chrono::seconds(10));
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().substr(loaded.error().size() - silence.size()), silence) << loaded.error();
        before = Clock::now();
        auto stored = store->StoreAll({{"account.password", "pw-new"}, {"account.token", "tok-new"}});
        EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
        ASSERT_FALSE(stored.ok());
        EXPECT_EQ(stored.error(),
                  "credential store (Secret Service): the Secret Service or its session bus did not answer "
                  "within 2 s");
        EXPECT_EQ(store->Where(),
                  "the Secret Service of the session bus (not used this run: the Secret "
                  "Service or its session bus did not answer within 2 s; the credentials are "
                  "neither read nor written)");
        EXPECT_EQ(FileCredentialStore(file).Load("account.password").value_or(std::nullopt),
                  c.fileHoldsEntries ? std::optional<std::string>("pw-in-the-file") : std::nullopt);
    }
    // Answering again, for a new run's store: the item as it was, the file's entries moved in.
    ::kill(daemon, SIGCONT);
    EXPECT_EQ(Loaded(root, {"account.token", "account.password"}),
              (Values{"tok-before-the-stop", "pw-in-the-file"}));
    ExpectInNoFile("pw-new");
}

// The keyring daemon restarted: the login keyring is loaded from disk locked. Its daemon
// is this process's, so a death-test child of its own does it.
TEST_F(SecretServiceStoreTest, AnItemInAKeyringLoadedLockedIsFoundAndStaysLockedIsAnErrorUntilUnlocked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TestSessionBus& bus = *ProcessKeyring::Get().bus;
            bool sound = Store(root)
                             ->StoreAll({{"account.password", "pw-kept-1"}, {"account.token", "tok-kept-2"}})
                             .ok();
            const std::string stopped = StopKeyringDaemon(bus);
            const std::string started = StartKeyringDaemon(bus, std::nullopt);
            sound = sound && stopped.empty() && started.empty();
            auto locked = Store(root)->LoadEach({"account.password", "account.token"});
            auto refused = Store(root)->Store("account.token", "tok-refused");
            sound = sound && !locked.ok() && !refused.ok();
            // Unlocked again: a daemon started with the keyring's password.
            sound =
                sound && StopKeyringDaemon(bus).empty() && StartKeyringDaemon(bus, kKeyringPassword).empty();
            sound = sound && Loaded(root, {"account.password", "account.token"}) ==
                                 (Values{"pw-kept-1", "tok-kept-2"});
            std::fprintf(stderr, "%s%s\n%s\n", stopped.c_str(), started.c_str(),
                         locked.ok() ? "loaded" : locked.error().c_str());
            std::error_code ec;
            fs::remove_all(dir.path(), ec);  // exit leaves the fixture's folder behind
            std::exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "credential store \\(Secret Service\\): the keyring holding the credentials of [^\n]*/root stays "
        "locked \\(its unlock was refused or could not be asked for\\)\n");
}

// The items of the bus's Secret Service whose "data-root" is `name`, by their labels.
std::vector<std::string> LabelsOfItems(const fs::path& scratch, const std::string& name) {
    auto send = [&](const std::string& args) {
        return RunProgramIn(scratch, "dbus-send",
                            "--session --print-reply --dest=org.freedesktop.secrets " + args);
    };
    const ProgramRun found = send(
        "/org/freedesktop/secrets org.freedesktop.Secret.Service.SearchItems "
        "'dict:string:string:application,farsail,data-root," +
        name + "'");
    EXPECT_EQ(found.status, 0) << found.err;
    std::vector<std::string> labels;
    const std::string kPath = "object path \"";
    for (size_t at = found.out.find(kPath); at != std::string::npos; at = found.out.find(kPath, at + 1)) {
        const size_t begin = at + kPath.size();
        const std::string item = found.out.substr(begin, found.out.find('"', begin) - begin);
        const ProgramRun label = send(
            item + " org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Item string:Label");
        const std::string kString = "string \"";
        const size_t text = label.out.find(kString);
        labels.push_back(
            text == std::string::npos
                ? "no label: " + label.err
                : label.out.substr(text + kString.size(), label.out.rfind('"') - text - kString.size()));
    }
    return labels;
}

TEST_F(SecretServiceStoreTest, ARootIsNamedByItsCanonicalPathInAUtf8FormThatKeepsAnyTwoApart) {
    const fs::path roots = dir.path() / "roots";
    fs::create_directories(roots / "real");
    fs::create_directory_symlink(roots / "real", roots / "link");
    const std::string base = fs::canonical(roots).string();
    const struct {
        fs::path root;      // the path the store is given
        std::string value;  // kept for it
        std::string name;   // its data-root attribute
    } cases[] = {
        {roots / "t\xferoot", "pw-not-utf8", base + "/t\\xferoot"},
        // What the escape writes for the root above, as a path of its own.
        {roots / "t\\xferoot", "pw-look-alike", base + "/t\\\\xferoot"},
        {roots / "cut\xe2\x82", "pw-cut-sequence", base + "/cut\\xe2\\x82"},
        // A plain UTF-8 path is its own name, as earlier items have it.
        {roots / "plain-\xc3\xa9t\xc3\xa9", "pw-plain", base + "/plain-\xc3\xa9t\xc3\xa9"},
        // Through the symbolic link: the folder it leads to.
        {roots / "link" / "." / "", "pw-through-the-link", base + "/real"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Store(c.root)->Store("account.password", c.value).ok()) << c.name;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Loaded(c.root, {"account.password"}), Values{c.value});
        EXPECT_EQ(LabelsOfItems(dir.path(), c.name),
                  std::vector<std::string>{"farsail credentials (" + c.name + ")"});
        EXPECT_EQ(Store(c.root)->Where(),
                  "the Secret Service of the session bus (the item of data root " + c.name + ")");
    }
    // The folder itself is the same item, and no item is named by the link.
    EXPECT_EQ(Loaded(roots / "real", {"account.password"}), Values{"pw-through-the-link"});
    EXPECT_EQ(LabelsOfItems(dir.path(), (roots / "link").string()), std::vector<std::string>{});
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
