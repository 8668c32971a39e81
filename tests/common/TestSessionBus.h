#pragma once
// A session bus of the test's own (dbus-daemon) and a keyring daemon on it
// (gnome-keyring-daemon, its secrets component only), with HOME and the XDG folders below a
// folder of the test, without a display (no prompt can show) and without the caller's bus,
// so no real keyring is ever touched. The bus starts no service unless told where some are.
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace farsail::testing {

// Where `name` is on PATH ("" when nowhere).
std::string OnPath(const std::string& name);

// Starts `argv` with `env`; standard input from `in` (or /dev/null), standard output into
// `out` (or `log`), standard error into `log`. The child dies with this process.
pid_t SpawnTestProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in,
                       int out, int log);

// A session bus below `root`; with `serviceDir`, the services whose files are there can be
// started by it, else none. `error` says why it did not start. Stopped (also when the test
// stopped it with SIGSTOP) with the object.
class TestSessionBus {
public:
    explicit TestSessionBus(const std::filesystem::path& root,
                            const std::optional<std::filesystem::path>& serviceDir = std::nullopt);
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus&) = delete;
    TestSessionBus& operator=(const TestSessionBus&) = delete;

    pid_t pid() const { return m_pid; }
    // The process id of the owner of `name` on the bus; 0 when none (or the bus does not answer).
    pid_t OwnerOf(const std::string& name) const;

    std::filesystem::path root;
    // The environment of the programs on the bus, DBUS_SESSION_BUS_ADDRESS naming it.
    std::vector<std::string> env;
    std::string address;
    std::string error;
    int log = -1;

private:
    pid_t m_pid = -1;
};

// Starts gnome-keyring-daemon on `bus`, its keyrings in the bus's XDG data folder: with a
// password, `gnome-keyring-daemon --unlock` (the login keyring made, or unlocked, from it, so
// no prompt); without one, `gnome-keyring-daemon --start`, which loads the keyrings as they
// are on disk, locked. Returns once the daemon owns org.freedesktop.secrets; "" or why not.
// The daemon leaves with its bus.
std::string StartKeyringDaemon(const TestSessionBus& bus, const std::optional<std::string>& password);

// Starts gnome-keyring-daemon as above, its prompts shown by the prompter that owns the bus
// name `prompter` (for instance a SilentPrompter's) instead of the desktop's.
std::string StartKeyringDaemon(const TestSessionBus& bus, const std::optional<std::string>& password,
                               const std::string& prompter);

// Objects served on a bus connection of their own, by a thread of their own. Leaves the bus
// with the object.
class ServedObjects {
public:
    ServedObjects();
    virtual ~ServedObjects();
    ServedObjects(const ServedObjects&) = delete;
    ServedObjects& operator=(const ServedObjects&) = delete;
    std::string error;

    // The answer to a call of one of the objects: a D-Bus error when `errorName` is given, else
    // the values in GVariant's text form ("": a return without values); nothing, and the call
    // stays unanswered.
    struct Answer {
        std::optional<std::string> values;
        std::string errorName = {};
    };
    // A call of `method` on the object at `path`, its arguments in GVariant's text form; on
    // the serving thread.
    virtual Answer Called(const std::string& path, const std::string& method,
                          const std::string& arguments) = 0;
    struct Loop;

protected:
    // Takes `name` on `bus` for the objects at `paths`, each with the interface of `xml` at the
    // same place; run from the derived class's constructor.
    void Serve(const TestSessionBus& bus, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& objects);

private:
    std::unique_ptr<Loop> m_loop;
};

// A prompter on `bus` for the keyring daemon (StartKeyringDaemon's `prompter`) that takes
// every prompt and never answers one: a prompt shown that no one is there to answer. It
// counts the prompts it was given.
class SilentPrompter final : public ServedObjects {
public:
    explicit SilentPrompter(const TestSessionBus& bus);
    ~SilentPrompter() override;
    static constexpr const char* kName = "org.farsail.test.SilentPrompter";
    // The prompts begun on it so far.
    int Begun() const { return m_begun.load(); }

private:
    Answer Called(const std::string& path, const std::string& method, const std::string& arguments) override;
    std::atomic<int> m_begun{0};
};

// A Secret Service of the test's own on `bus` (it takes org.freedesktop.secrets): as much of
// one as a store's opening, a search that finds nothing and a write need, with a fault.
class FakeSecretService final : public ServedObjects {
public:
    enum class Fault {
        kStopsItsBusAtTheOpening,  // its bus is stopped (SIGSTOP) when the session is asked for
        kNeverAnswersAWrite,       // a new item is taken and never answered
    };
    FakeSecretService(const TestSessionBus& bus, Fault fault);
    ~FakeSecretService() override;
    // The writes it was sent.
    int Writes() const { return m_writes.load(); }

private:
    Answer Called(const std::string& path, const std::string& method, const std::string& arguments) override;
    pid_t m_bus;
    Fault m_fault;
    std::atomic<int> m_writes{0};
};

// Ends the keyring daemon of `bus` (by the process id of the owner of org.freedesktop.secrets)
// and returns once the name is free; "" or why not.
std::string StopKeyringDaemon(const TestSessionBus& bus);

// A Unix socket at `path` that takes every connection and never says a word: a bus that
// accepts and does not answer. Closed with the object.
class SilentSocket {
public:
    explicit SilentSocket(const std::filesystem::path& path);
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    // Its D-Bus address.
    std::string address() const { return "unix:path=" + m_path.string(); }
    std::string error;

private:
    std::filesystem::path m_path;
    int m_listening = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace farsail::testing
