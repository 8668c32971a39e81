#include "common/TestSessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <gio/gio.h>

#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"

extern char** environ;

namespace farsail::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSecrets = "org.freedesktop.secrets";

// The environment of the bus and the daemon: this one's, with HOME and the XDG folders
// below `root`, without a display and without the caller's bus.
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

// Waits up to 30 s for `done`.
template <typename Done>
bool WaitFor(Done done) {
    for (int tries = 0; tries < 1500; ++tries) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

}  // namespace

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

pid_t SpawnTestProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in,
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

TestSessionBus::TestSessionBus(const fs::path& busRoot, const std::optional<fs::path>& serviceDir)
    : root(busRoot) {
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
    m_pid = SpawnTestProgram(
        {program, "--config-file=" + config.string(), "--nofork", "--nopidfile", "--print-address=1"}, env,
        -1, pipe[1], log);
    ::close(pipe[1]);
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') {
        address += c;
    }
    ::close(pipe[0]);
    if (address.empty()) {
        error = "dbus-daemon gave no address: " + ReadFileBytes(root / "bus.log").value_or("");
        return;
    }
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
}

TestSessionBus::~TestSessionBus() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::kill(m_pid, SIGCONT);  // a stopped bus takes the SIGTERM once it runs again
        ::waitpid(m_pid, nullptr, 0);
    }
    if (log >= 0) {
        ::close(log);
    }
}

pid_t TestSessionBus::OwnerOf(const std::string& name) const {
    const std::string program = OnPath("dbus-send");
    int pipe[2];
    if (program.empty() || address.empty() || ::pipe2(pipe, O_CLOEXEC) != 0) {
        return 0;
    }
    const pid_t child = SpawnTestProgram(
        {program, "--bus=" + address, "--print-reply", "--reply-timeout=5000", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name},
        env, -1, pipe[1], log);
    ::close(pipe[1]);
    std::string reply;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        reply.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const size_t at = reply.find("uint32 ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        return 0;
    }
    const std::string digits = reply.substr(at + 7, reply.find_first_not_of("0123456789", at + 7) - at - 7);
    const ParseResult<std::int32_t> pid = ParseInt32(digits);
    return pid.has_value() ? static_cast<pid_t>(*pid) : 0;
}

std::string StartKeyringDaemon(const TestSessionBus& bus, const std::optional<std::string>& password) {
    return StartKeyringDaemon(bus, password, "");
}

std::string StartKeyringDaemon(const TestSessionBus& bus, const std::optional<std::string>& password,
                               const std::string& prompter) {
    if (!bus.error.empty()) {
        return bus.error;
    }
    const std::string program = OnPath("gnome-keyring-daemon");
    if (program.empty()) {
        return "gnome-keyring-daemon is not installed (tools/setup.sh installs gnome-keyring)";
    }
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return "no pipe";
    }
    // It forks its daemon and exits; the daemon stays on the bus until the bus ends.
    std::vector<std::string> env = bus.env;
    if (!prompter.empty()) {
        env.push_back("GNOME_KEYRING_TEST_PROMPTER=" + prompter);
    }
    const pid_t starter = SpawnTestProgram(
        {program, password ? "--unlock" : "--start", "--components=secrets"}, env, input[0], -1, bus.log);
    ::close(input[0]);
    bool written = true;
    if (password) {
        written =
            ::write(input[1], password->data(), password->size()) == static_cast<ssize_t>(password->size());
    }
    ::close(input[1]);
    int status = 0;
    ::waitpid(starter, &status, 0);
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "gnome-keyring-daemon did not start: " + ReadFileBytes(bus.root / "bus.log").value_or("");
    }
    // The bus starts nothing itself, so the name is there once the daemon took it.
    if (!WaitFor([&] { return bus.OwnerOf(kSecrets) != 0; })) {
        return "the keyring daemon never took org.freedesktop.secrets: " +
               ReadFileBytes(bus.root / "bus.log").value_or("");
    }
    return "";
}

// The objects' connection, their registrations and the thread that answers on it.
struct ServedObjects::Loop {
    ServedObjects* owner = nullptr;
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = nullptr;
    std::vector<GDBusNodeInfo*> nodes;
    std::vector<guint> objects;
    std::vector<GDBusMethodInvocation*> unanswered;  // touched by the thread only
    std::thread thread;
};

namespace {

extern "C" void OnServedCall(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                             const gchar* method, GVariant* arguments, GDBusMethodInvocation* invocation,
                             gpointer data);

}  // namespace

ServedObjects::ServedObjects() : m_loop(std::make_unique<Loop>()) {
    m_loop->owner = this;
}

void ServedObjects::Serve(const TestSessionBus& bus, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& objects) {
    GError* failure = nullptr;
    m_loop->bus = g_dbus_connection_new_for_address_sync(
        bus.address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    if (m_loop->bus == nullptr) {
        error = name + " does not reach the bus: " + failure->message;
        g_error_free(failure);
        return;
    }
    g_dbus_connection_set_exit_on_close(m_loop->bus, FALSE);
    static const GDBusInterfaceVTable kCalls = {OnServedCall, nullptr, nullptr, {}};
    // Registered under the context of the thread that answers.
    g_main_context_push_thread_default(m_loop->context);
    for (const auto& [path, xml] : objects) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
        m_loop->nodes.push_back(node);
        const guint id = node != nullptr ? g_dbus_connection_register_object(m_loop->bus, path.c_str(),
                                                                             node->interfaces[0], &kCalls,
                                                                             m_loop.get(), nullptr, nullptr)
                                         : 0;
        if (id == 0) {
            error = name + " cannot serve " + path;
        } else {
            m_loop->objects.push_back(id);
        }
    }
    g_main_context_pop_thread_default(m_loop->context);
    GVariant* owned = g_dbus_connection_call_sync(
        m_loop->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &failure);
    guint32 reply = 0;
    if (owned != nullptr) {
        g_variant_get(owned, "(u)", &reply);
        g_variant_unref(owned);
    } else {
        g_error_free(failure);
    }
    if (reply != 1 /* DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER */ && error.empty()) {
        error = name + " is not taken";
    }
    if (!error.empty()) {
        return;
    }
    m_loop->thread = std::thread([loop = m_loop.get()] {
        g_main_context_push_thread_default(loop->context);
        g_main_loop_run(loop->loop);
        g_main_context_pop_thread_default(loop->context);
    });
}

ServedObjects::~ServedObjects() {
    if (m_loop->thread.joinable()) {
        g_main_loop_quit(m_loop->loop);
        m_loop->thread.join();
    }
    for (GDBusMethodInvocation* invocation : m_loop->unanswered) {
        g_object_unref(invocation);
    }
    if (m_loop->bus != nullptr) {
        for (guint id : m_loop->objects) {
            g_dbus_connection_unregister_object(m_loop->bus, id);
        }
        // Not waited for: the test may have stopped the bus.
        g_dbus_connection_close(m_loop->bus, nullptr, nullptr, nullptr);
        g_object_unref(m_loop->bus);
    }
    for (GDBusNodeInfo* node : m_loop->nodes) {
        if (node != nullptr) {
            g_dbus_node_info_unref(node);
        }
    }
    g_main_loop_unref(m_loop->loop);
    g_main_context_unref(m_loop->context);
}

namespace {

extern "C" void OnServedCall(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                             const gchar* method, GVariant* arguments, GDBusMethodInvocation* invocation,
                             gpointer data) {
    auto* loop = static_cast<ServedObjects::Loop*>(data);
    gchar* text = g_variant_print(arguments, FALSE);
    const auto answer = loop->owner->Called(path, method, text);
    g_free(text);
    if (!answer.errorName.empty()) {
        g_dbus_method_invocation_return_dbus_error(invocation, answer.errorName.c_str(), "refused");
        return;
    }
    if (!answer.values) {
        loop->unanswered.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
        return;
    }
    if (answer.values->empty()) {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    GError* failure = nullptr;
    GVariant* values = g_variant_parse(nullptr, answer.values->c_str(), nullptr, nullptr, &failure);
    if (values == nullptr) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.farsail.Test.Error", failure->message);
        g_error_free(failure);
        return;
    }
    g_dbus_method_invocation_return_value(invocation, values);
}

// The keyring daemon's side of a prompter, as far as a prompter that never answers needs it.
constexpr const char* kPrompterXml =
    "<node><interface name='org.gnome.keyring.internal.Prompter'>"
    "<method name='BeginPrompting'><arg type='o' direction='in'/></method>"
    "<method name='PerformPrompt'><arg type='o' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='StopPrompting'><arg type='o' direction='in'/></method>"
    "</interface></node>";

constexpr const char* kServiceXml =
    "<node><interface name='org.freedesktop.Secret.Service'>"
    "<method name='OpenSession'><arg type='s' direction='in'/><arg type='v' direction='in'/>"
    "<arg type='v' direction='out'/><arg type='o' direction='out'/></method>"
    "<method name='SearchItems'><arg type='a{ss}' direction='in'/>"
    "<arg type='ao' direction='out'/><arg type='ao' direction='out'/></method>"
    "</interface></node>";

constexpr const char* kCollectionXml =
    "<node><interface name='org.freedesktop.Secret.Collection'>"
    "<method name='CreateItem'><arg type='a{sv}' direction='in'/><arg type='(oayays)' direction='in'/>"
    "<arg type='b' direction='in'/><arg type='o' direction='out'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

}  // namespace

SilentPrompter::SilentPrompter(const TestSessionBus& bus) {
    Serve(bus, kName, {{"/org/gnome/keyring/Prompter", kPrompterXml}});
}

SilentPrompter::~SilentPrompter() = default;

ServedObjects::Answer SilentPrompter::Called(const std::string&, const std::string& method,
                                             const std::string&) {
    if (method == "BeginPrompting") {
        m_begun.fetch_add(1);
    }
    // Taken, and then nothing: the daemon waits for the person's answer.
    return {""};
}

FakeSecretService::FakeSecretService(const TestSessionBus& bus, Fault fault)
    : m_bus(bus.pid()), m_fault(fault) {
    Serve(bus, kSecrets,
          {{"/org/freedesktop/secrets", kServiceXml},
           {"/org/freedesktop/secrets/aliases/default", kCollectionXml}});
}

FakeSecretService::~FakeSecretService() = default;

ServedObjects::Answer FakeSecretService::Called(const std::string&, const std::string& method,
                                                const std::string& arguments) {
    if (method == "OpenSession") {
        if (m_fault == Fault::kStopsItsBusAtTheOpening) {
            ::kill(m_bus, SIGSTOP);
            return {std::nullopt};
        }
        // Only the plain session; libsecret asks for an encrypted one first.
        if (arguments.rfind("('plain'", 0) != 0) {
            return {std::nullopt, "org.freedesktop.DBus.Error.NotSupported"};
        }
        return {"(<''>, objectpath '/org/freedesktop/secrets/session/1')"};
    }
    if (method == "SearchItems") {
        return {"(@ao [], @ao [])"};
    }
    m_writes.fetch_add(1);  // CreateItem
    return {std::nullopt};
}

std::string StopKeyringDaemon(const TestSessionBus& bus) {
    const pid_t daemon = bus.OwnerOf(kSecrets);
    if (daemon <= 0) {
        return "no keyring daemon on the bus";
    }
    ::kill(daemon, SIGTERM);
    if (!WaitFor([&] { return bus.OwnerOf(kSecrets) == 0; })) {
        return "the keyring daemon " + Format(static_cast<std::int32_t>(daemon)) + " does not leave the bus";
    }
    return "";
}

SilentSocket::SilentSocket(const fs::path& path) : m_path(path) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof where.sun_path) {
        error = "the socket path is too long: " + path.string();
        return;
    }
    std::memcpy(where.sun_path, path.c_str(), path.native().size());
    m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listening < 0 || ::bind(m_listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(m_listening, 16) != 0) {
        error = "no listening socket at " + path.string() + ": " + std::strerror(errno);
        return;
    }
    m_thread = std::thread([this] {
        std::vector<int> taken;
        while (!m_stop.load()) {
            pollfd ready{m_listening, POLLIN, 0};
            if (::poll(&ready, 1, 50) == 1) {
                const int connection = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    taken.push_back(connection);  // held open, never read nor written
                }
            }
        }
        for (int connection : taken) {
            ::close(connection);
        }
    });
}

SilentSocket::~SilentSocket() {
    m_stop.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listening >= 0) {
        ::close(m_listening);
    }
    std::error_code ec;
    fs::remove(m_path, ec);
}

}  // namespace farsail::testing
