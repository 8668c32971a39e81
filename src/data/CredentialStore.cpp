// The credential store's backends and the choice of the default.
//
// [SECTION] The entries' text: one JSON object of texts, the file's content and the
//           Secret Service item's secret alike
// [SECTION] The owner-only file
// [SECTION] The Secret Service
// [SECTION] The default
#include "data/CredentialStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <utility>

#include <libsecret/secret.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Json.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Redact.h"
#include "platform/base/ThreadSanitizer.h"
#include "platform/base/Utf16.h"

namespace farsail {

// ---------------------------------------------------------------------------
// [SECTION] The entries' text
// ---------------------------------------------------------------------------

namespace {

using Kept = OrderedMap<std::string, std::string>;

// `where` names the store in the error.
Result<Kept> ParseEntries(std::string_view bytes, const std::string& where) {
    Kept entries;
    rapidjson::Document doc;
    Result<void> parsed = ParseJsonBounded(bytes, doc, 2, limits::kMaxCredentialStoreBytes);
    if (!parsed || !doc.IsObject()) {
        return Error{where + ": not a JSON object of texts"};
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            return Error{where + ": not a JSON object of texts"};
        }
        entries[std::string(it->name.GetString(), it->name.GetStringLength())] =
            std::string(it->value.GetString(), it->value.GetStringLength());
    }
    return entries;
}

std::string EntriesText(const Kept& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : entries) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Lays `changes` over `entries` (an empty value removes its entry); true when that
// changed anything.
bool ApplyChanges(Kept& entries, const CredentialStore::Entries& changes) {
    bool changed = false;
    for (const auto& [name, value] : changes) {
        std::string key(name);
        auto found = entries.find(key);
        if (value.empty()) {
            if (found != entries.end()) {
                entries.erase(found);
                changed = true;
            }
        } else if (found == entries.end() || found->second != value) {
            entries[key] = std::string(value);
            changed = true;
        }
    }
    return changed;
}

std::optional<std::string> Find(const Kept& entries, std::string_view name) {
    auto found = entries.find(std::string(name));
    if (found == entries.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::optional<std::string>> FindEach(const Kept& entries,
                                                 const std::vector<std::string_view>& names) {
    std::vector<std::optional<std::string>> values;
    for (std::string_view name : names) {
        values.push_back(Find(entries, name));
    }
    return values;
}

}  // namespace

Result<std::vector<std::optional<std::string>>> CredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    std::vector<std::optional<std::string>> values;
    for (std::string_view name : names) {
        Result<std::optional<std::string>> value = Load(name);
        if (!value) {
            return Error{value.error()};
        }
        values.push_back(std::move(*value));
    }
    return values;
}

// ---------------------------------------------------------------------------
// [SECTION] The owner-only file
// ---------------------------------------------------------------------------

namespace {

Result<Kept> ReadEntries(const std::filesystem::path& file) {
    // A killed save may have left a temporary holding the secrets: it goes first.
    RemoveStaleTemporaries(file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return Kept();
    }
    Result<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        return Error{bytes.error()};
    }
    return ParseEntries(*bytes, "credential store " + file.string());
}

Result<void> WriteEntries(const std::filesystem::path& file, const Kept& entries) {
    const std::string text = EntriesText(entries);
    // The folder is owner-only before anything is written into it, so the temporary
    // file of the replace is never readable by others either.
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || ::chmod(folder.c_str(), 0700) != 0) {
        return Error{"credential store " + folder.string() + ": cannot make an owner-only folder"};
    }
    // The temporary is owner-only from its creation on, so the replaced file is too.
    return WriteFileAtomic(file, text, 0600);
}

}  // namespace

std::filesystem::path FileCredentialStore::DefaultPath() {
    return std::filesystem::path(
               farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath()) /
           "Credentials" / "credentials.json";
}

Result<std::optional<std::string>> FileCredentialStore::Load(std::string_view name) {
    Result<Kept> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    return Find(*entries, name);
}

Result<void> FileCredentialStore::Store(std::string_view name, std::string_view value) {
    return StoreAll({{name, value}});
}

Result<void> FileCredentialStore::StoreAll(const CredentialStore::Entries& changes) {
    Result<Kept> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    return ApplyChanges(*entries, changes) ? WriteEntries(m_file, *entries) : Ok();
}

Result<std::vector<std::optional<std::string>>> FileCredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    Result<Kept> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    return FindEach(*entries, names);
}

std::string FileCredentialStore::Where() const {
    return "the owner-only file " + m_file.string();
}

// ---------------------------------------------------------------------------
// [SECTION] The Secret Service
// ---------------------------------------------------------------------------
//
// Each read or write of the store is one conversation with the service (Conversation): a
// connection of its own to the session bus, made within kBusAnswerMs under the one main
// context of the store's (Calls), the service's proxy on it with its session open, and
// libsecret's asynchronous calls run on that context, on the calling thread; GLib's D-Bus
// worker thread carries the messages.
// Every call that waits for an answer (ours, libsecret's and GDBus's own, the opening
// included) is bounded by kBusAnswerMs: a filter on the connection notes when each went out
// and when its answer came, and one left unanswered past the limit makes the service silent
// for the rest of the run. A prompt the service shows (an unlock on a desktop) is no call
// waiting: it waits for the person, cut short only with the other waits, and after
// DismissPrompts none is shown. Every wait also ends at the cut of Waits(), which
// CutShortWaits cancels. The connection is closed and freed after the conversation (so is a
// probe's); one of our own never ends the program when the bus goes away.

namespace {

constexpr std::string_view kWhere = "credential store (Secret Service)";
constexpr const char* kServiceName = "org.freedesktop.secrets";

// Every field given, so the compiler sees no missing initialiser. The item is found by its
// attributes alone: a keyring loaded locked cannot match the schema's name ("xdg:schema"),
// which the items still carry.
const SecretSchema kSchema = {
    "com.farsail.Credentials",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"data-root", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The cancellable of every wait on the bus; cancelled for good by CutShortWaits.
GCancellable* Waits() {
    static GCancellable* const waits = g_cancellable_new();
    return waits;
}

// "credential store (Secret Service): " and the parts, for an error. Out of line: inlined
// into a message of known length, g++ 12 takes the string's moves for overruns.
[[gnu::noinline]] std::string Said(std::initializer_list<std::string_view> parts) {
    std::string text(kWhere);
    text += ": ";
    for (std::string_view part : parts) {
        text += part;
    }
    return text;
}

constexpr std::string_view kCutShort = "the wait on the session bus was cut short (the run is ending)";

// "`who` did not answer within 2 s": why the bus or the service is not used this run.
std::string NoAnswer(std::string_view who) {
    return std::string(who) + " did not answer within " +
           Format(static_cast<std::int32_t>(SecretServiceCredentialStore::kBusAnswerMs / 1000)) + " s";
}

// A bus named by its address, never one that GLib would launch for us (an "autolaunch:"
// address starts dbus-launch, an X11 helper).
bool NamesABus(std::string_view address) {
    return !address.empty() && address.find("autolaunch:") == std::string_view::npos;
}

// Owns one GObject reference.
struct GObjectFree {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectFree>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// The name of a data root in its item: the canonical path (the folder a symbolic link leads
// to; the part that does not exist yet as written), in a UTF-8 form that keeps any two paths
// apart (decoding gives the path back): a byte that is not part of valid UTF-8 is "\xhh", a
// '\' is "\\", anything else is itself.
std::string RootName(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    if (ec) {
        absolute = root;
    }
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    if (ec) {
        canonical = absolute.lexically_normal();
    }
    if (canonical.has_relative_path() && !canonical.has_filename()) {
        canonical = canonical.parent_path();  // no trailing separator
    }
    const std::string& bytes = canonical.native();
    std::string name;
    name.reserve(bytes.size());
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    constexpr char kHex[] = "0123456789abcdef";
    for (size_t at = 0; at < bytes.size();) {
        size_t next = at;
        const char32_t decoded = utf16::DecodeUtf8(bytes, next);
        if (decoded == U'\\') {
            name += "\\\\";
        } else if (decoded != 0xFFFD || std::string_view(bytes).substr(at, next - at) == kReplacement) {
            name.append(bytes, at, next - at);
        } else {
            for (size_t i = at; i < next; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[i]);
                name += "\\x";
                name += kHex[byte >> 4];
                name += kHex[byte & 0xF];
            }
        }
        at = next;
    }
    return name;
}

struct Attributes {
    explicit Attributes(const std::filesystem::path& dataRoot) : root(RootName(dataRoot)) {
        table = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table, const_cast<char*>("application"), const_cast<char*>("farsail"));
        g_hash_table_insert(table, const_cast<char*>("data-root"), const_cast<char*>(root.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    std::string root;
    GHashTable* table;
};

using Presence = SecretServiceCredentialStore::Presence;

// Whether the bus answers `method` of the bus itself within the limit with a true boolean,
// or with an array of names holding the service's; nothing when it does not answer.
std::optional<bool> BusSays(GDBusConnection* bus, const char* method, GVariant* arguments) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, arguments,
        nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, SecretServiceCredentialStore::kBusAnswerMs, Waits(),
        &error);
    if (reply == nullptr) {
        const bool silent = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                            g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_error_free(error);
        return silent ? std::nullopt : std::optional<bool>(false);
    }
    bool says = false;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        says = owned != FALSE;
    } else if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(as)"))) {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        const gchar* name = nullptr;
        while (!says && g_variant_iter_next(names, "&s", &name)) {
            says = std::string_view(name) == kServiceName;
        }
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return says;
}

// The connection's outcome, handed from its callback to the waiting loop. A wait that ends
// at the limit leaves it to the callback, should that still come.
struct Connecting {
    GDBusConnection* bus = nullptr;
    bool done = false;
    bool abandoned = false;
};

// The main context the store's connections are made under and every conversation's calls
// run on: one for the process, so what a conversation gave up on (an operation, a connection
// attempt, the close of a connection) still completes, into its own record, when a later one
// runs the context, and nothing is left on a context no one runs again.
GMainContext* Calls() {
    static GMainContext* const context = g_main_context_new();
    return context;
}

void CloseAside(GDBusConnection* bus) {
    // Closed without waiting: a bus that stopped answering would hold the flush.
    g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
    g_object_unref(bus);
}

// Whether a connection is gone, told by its last reference (which may go on GDBus's worker
// thread) to the wait in Free; each of the two lets go of it.
struct Finalised {
    std::atomic<bool> gone{false};
    std::atomic<int> holders{2};
    void Release() {
        if (holders.fetch_sub(1) == 1) {
            delete this;
        }
    }
};

extern "C" void OnFinalised(gpointer data, GObject*) {
    auto* finalised = static_cast<Finalised*>(data);
    finalised->gone.store(true);
    finalised->Release();
}

extern "C" gboolean OnTick(gpointer) {
    return G_SOURCE_CONTINUE;  // the wait's loop looks at the clock itself
}

// Closes `bus` and gives back all of it: the connection holds itself until its close has
// been told on Calls() (and each call still open on it until that call has ended), so the
// context runs until the connection is gone, within kBusAnswerMs. A close held past that (a
// write the peer does not take) completes when a later conversation runs the context.
void Free(GDBusConnection* bus) {
    auto* finalised = new Finalised;
    g_object_weak_ref(G_OBJECT(bus), OnFinalised, finalised);
    g_main_context_push_thread_default(Calls());
    CloseAside(bus);
    GSource* tick = g_timeout_source_new(10);
    g_source_set_callback(tick, OnTick, nullptr, nullptr);
    g_source_attach(tick, Calls());
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(SecretServiceCredentialStore::kBusAnswerMs);
    while (!finalised->gone.load() && std::chrono::steady_clock::now() < until) {
        g_main_context_iteration(Calls(), TRUE);
    }
    g_source_destroy(tick);
    g_source_unref(tick);
    g_main_context_pop_thread_default(Calls());
    finalised->Release();
}

extern "C" void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* connecting = static_cast<Connecting*>(data);
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (connecting->abandoned) {
        if (bus != nullptr) {
            CloseAside(bus);
        }
        delete connecting;
        return;
    }
    connecting->bus = bus;
    connecting->done = true;
}

extern "C" gboolean OnLimit(gpointer cancellable) {
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
}

extern "C" gboolean OnCancelled(GCancellable*, gpointer) {
    return G_SOURCE_REMOVE;  // the wait's loop looks at the cancellable itself
}

extern "C" void OnCutShort(GCancellable*, gpointer cancellable) {
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
}

// A connection of its own to the bus at `address`, made within kBusAnswerMs (GLib's own
// call has no limit: a bus that accepts and never answers would hold it for good; the wait
// ends at the limit even where GLib's connecting thread goes on). Nothing when there is
// none; `silent` then tells whether the limit or a cut ended it.
GDBusConnection* ConnectWithin(const std::string& address, bool& silent) {
    GMainContext* const context = Calls();
    g_main_context_push_thread_default(context);
    GCancellable* limit = g_cancellable_new();
    // Called at once when the waits are cut short already.
    const gulong linked = g_cancellable_connect(Waits(), G_CALLBACK(OnCutShort), limit, nullptr);
    GSource* timer = g_timeout_source_new(SecretServiceCredentialStore::kBusAnswerMs);
    g_source_set_callback(timer, OnLimit, limit, nullptr);
    g_source_attach(timer, context);
    // Wakes the loop below when the limit is cancelled from another thread.
    GSource* cancelled = g_cancellable_source_new(limit);
    g_source_set_callback(cancelled, G_SOURCE_FUNC(OnCancelled), nullptr, nullptr);
    g_source_attach(cancelled, context);
    auto* connecting = new Connecting;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, limit, OnConnected, connecting);
    while (!connecting->done && !g_cancellable_is_cancelled(limit)) {
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(cancelled);
    g_source_unref(cancelled);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_cancellable_disconnect(Waits(), linked);
    GDBusConnection* bus = nullptr;
    if (connecting->done) {
        bus = connecting->bus;
        delete connecting;
    } else {
        connecting->abandoned = true;
    }
    silent = bus == nullptr && g_cancellable_is_cancelled(limit);
    g_object_unref(limit);
    g_main_context_pop_thread_default(context);
    return bus;
}

// ---- One conversation ----

constexpr std::string_view kNeither = "; the credentials are neither read nor written this run";
constexpr std::string_view kAskedNothingMore = "; it is asked nothing more this run";

// The calls of one connection that wait for an answer, by serial, each with when it went
// out, to whom and what it asked. Fed by the connection's filter on GDBus's worker thread,
// read by the waiting loop; GLib hands it between them under locks of its own
// (ThreadHandover).
class CallWatch {
public:
    struct Call {
        guint32 serial;
        std::chrono::steady_clock::time_point sent;
        bool toTheBus;       // the bus itself (org.freedesktop.DBus), not a peer on it
        std::string member;  // the method
    };

    CallWatch() { const ThreadHandover made(this); }
    ~CallWatch() { const ThreadHandover gone(this); }
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;
    void Sent(Call call) {
        const ThreadHandover used(this);
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(call));
    }
    void Answered(guint32 serial) {
        const ThreadHandover used(this);
        std::lock_guard lock(m_mutex);
        std::erase_if(m_waiting, [serial](const Call& call) { return call.serial == serial; });
    }
    // The first call that has waited longer than kBusAnswerMs by `now`, if any.
    std::optional<Call> Overdue(std::chrono::steady_clock::time_point now) const {
        const auto limit = std::chrono::milliseconds(SecretServiceCredentialStore::kBusAnswerMs);
        const ThreadHandover used(this);
        std::lock_guard lock(m_mutex);
        for (const Call& call : m_waiting) {
            if (now - call.sent > limit) {
                return call;
            }
        }
        return std::nullopt;
    }
    // Whether a call of `member` went out and is still unanswered.
    bool Waits(std::string_view member) const {
        const ThreadHandover used(this);
        std::lock_guard lock(m_mutex);
        return std::any_of(m_waiting.begin(), m_waiting.end(),
                           [&](const Call& call) { return call.member == member; });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_waiting;
};

// Passes every message on as it is; notes the calls that want an answer and the answers.
extern "C" GDBusMessage* OnBusMessage(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                      gpointer data) {
    auto* watch = static_cast<CallWatch*>(data);
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    if (!incoming) {
        if (type == G_DBUS_MESSAGE_TYPE_METHOD_CALL &&
            (g_dbus_message_get_flags(message) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED) == 0) {
            const char* destination = g_dbus_message_get_destination(message);
            const char* member = g_dbus_message_get_member(message);
            watch->Sent({g_dbus_message_get_serial(message), std::chrono::steady_clock::now(),
                         destination != nullptr && std::string_view(destination) == "org.freedesktop.DBus",
                         member != nullptr ? member : ""});
        }
    } else if (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN || type == G_DBUS_MESSAGE_TYPE_ERROR) {
        watch->Answered(g_dbus_message_get_reply_serial(message));
    }
    return message;
}

extern "C" void FreeCallWatch(gpointer watch) {
    delete static_cast<CallWatch*>(watch);
}

// The outcome of one asynchronous call, shared by its callback and the wait, so a wait that
// gives up leaves the callback a record to complete.
struct Awaited {
    GObject* source = nullptr;
    GAsyncResult* result = nullptr;
    Awaited() = default;
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;
    ~Awaited() {
        if (result != nullptr) {
            g_object_unref(result);
        }
        if (source != nullptr) {
            g_object_unref(source);
        }
    }
};

extern "C" void OnAwaited(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Awaited>> held(static_cast<std::shared_ptr<Awaited>*>(data));
    (*held)->source = source != nullptr ? G_OBJECT(g_object_ref(source)) : nullptr;
    (*held)->result = G_ASYNC_RESULT(g_object_ref(result));
}

// Whether a prompt the service asks to show is refused at once (DismissPrompts).
std::atomic<bool>& PromptsDismissed() {
    static std::atomic<bool> dismissed{false};
    return dismissed;
}

constexpr const char* kPromptDismissed = "farsail-prompt-dismissed";

// The service's proxy on the connection it is given. libsecret's own always takes GLib's
// shared session bus (its constructor sets the bus type), whose opening waits without a
// limit; this one gives the bus type back, so the proxy takes "g-connection". Its prompts
// end with a value or an error, never neither: libsecret's own, on a prompt that was
// dismissed (by the person or at a cut), returns no error where one is due and never
// completes, so the call that met it hangs on, and GLib complains on stderr.
struct BoundService {
    SecretService parent;
};
struct BoundServiceClass {
    SecretServiceClass parent;
};
G_DEFINE_TYPE(BoundService, bound_service, SECRET_TYPE_SERVICE)

extern "C" GObject* ConstructBoundService(GType type, guint count, GObjectConstructParam* properties) {
    GObject* object = G_OBJECT_CLASS(bound_service_parent_class)->constructor(type, count, properties);
    g_object_set(object, "g-bus-type", G_BUS_TYPE_NONE, nullptr);
    return object;
}

extern "C" void OnPrompted(GObject* source, GAsyncResult* result, gpointer data) {
    GTask* task = G_TASK(data);
    GError* error = nullptr;
    GVariant* value = secret_prompt_perform_finish(SECRET_PROMPT(source), result, &error);
    if (value != nullptr) {
        g_task_return_pointer(task, value, reinterpret_cast<GDestroyNotify>(g_variant_unref));
    } else {
        g_task_return_error(task, error != nullptr
                                      ? error
                                      : g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "dismissed"));
    }
    g_object_unref(task);
}

extern "C" void PromptBoundService(SecretService* self, SecretPrompt* prompt, const GVariantType* type,
                                   GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
    GTask* task = g_task_new(self, cancellable, callback, data);
    if (PromptsDismissed().load()) {
        // Not shown at all: the service drops the prompt with the connection.
        g_object_set_data(G_OBJECT(self), kPromptDismissed, GINT_TO_POINTER(1));
        g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_CANCELLED, "not shown: the run is ending");
        g_object_unref(task);
        return;
    }
    secret_prompt_perform(prompt, nullptr, type, cancellable, OnPrompted, task);
}

extern "C" GVariant* FinishBoundServicePrompt(SecretService*, GAsyncResult* result, GError** error) {
    return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

void bound_service_class_init(BoundServiceClass* type) {
    G_OBJECT_CLASS(type)->constructor = ConstructBoundService;
    SECRET_SERVICE_CLASS(type)->prompt_async = PromptBoundService;
    SECRET_SERVICE_CLASS(type)->prompt_finish = FinishBoundServicePrompt;
}

void bound_service_init(BoundService*) {}

// One conversation with the service (see the section's head): opened at construction;
// failed() says why it is not open. Main thread only.
class Conversation {
public:
    using Start = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

    Conversation() {
        g_main_context_push_thread_default(Calls());
        m_cancel = g_cancellable_new();
        // Called at once when the waits are cut short already.
        m_linked = g_cancellable_connect(Waits(), G_CALLBACK(OnCutShort), m_cancel, nullptr);
        Open();
    }
    ~Conversation() {
        m_service.reset();
        if (m_bus != nullptr) {
            Free(m_bus);  // what ended with the conversation (a cancelled call, the close) completes
        }
        g_cancellable_disconnect(Waits(), m_linked);
        g_object_unref(m_cancel);
        g_main_context_pop_thread_default(Calls());
    }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    const std::optional<Error>& failed() const { return m_failed; }
    SecretService* service() const { return m_service.get(); }
    // Why the service or its bus stopped answering; "" while they answer.
    const std::string& silence() const { return m_silence; }

    // Runs the call `start` begins (given the cancellable, the callback and its data) and
    // returns its outcome; nothing when the wait ended first (a silence or the cut).
    std::shared_ptr<Awaited> Await(const Start& start) {
        auto awaited = std::make_shared<Awaited>();
        start(m_cancel, OnAwaited, new std::shared_ptr<Awaited>(awaited));
        GSource* tick = g_timeout_source_new(50);
        g_source_set_callback(tick, OnTick, nullptr, nullptr);
        g_source_attach(tick, Calls());
        std::optional<std::chrono::steady_clock::time_point> cancelled;
        while (awaited->result == nullptr) {
            const auto now = std::chrono::steady_clock::now();
            if (std::optional<CallWatch::Call> overdue; !cancelled && (overdue = m_watch->Overdue(now))) {
                // A call to the service goes through the bus: either may be the one that stopped.
                m_silence =
                    NoAnswer(overdue->toTheBus ? "the session bus" : "the Secret Service or its session bus");
                g_cancellable_cancel(m_cancel);
            }
            if (!cancelled && g_cancellable_is_cancelled(m_cancel)) {
                cancelled = now;
            }
            // A cancelled call ends at once; one that would still wait for a silent peer (a
            // prompt's dismissal) is left to complete into its own record.
            if (cancelled && now - *cancelled > std::chrono::milliseconds(250)) {
                break;
            }
            g_main_context_iteration(Calls(), TRUE);
        }
        g_source_destroy(tick);
        g_source_unref(tick);
        return awaited->result != nullptr ? awaited : nullptr;
    }

    // Whether the waits were cut short or the service fell silent: nothing more is asked.
    bool Stopped() const { return g_cancellable_is_cancelled(Waits()) || !m_silence.empty(); }

    // Whether a call of `member` went out on the connection and had no answer when the wait
    // for it ended.
    bool Unanswered(std::string_view member) const { return m_watch != nullptr && m_watch->Waits(member); }

    // The error of a failed call: what was done, and why: the cut, the silence, or the
    // service's own words (redacted: a message of the service never carries our values, but
    // nothing it says reaches a log unread). `sent` says that what was done went out
    // unanswered: a service that goes on may still do it, so nothing is said of what it holds.
    Error Failure(const std::string& doing, GError* raw, bool sent = false) const {
        std::unique_ptr<GError, GErrorFree> error(raw);
        if (g_cancellable_is_cancelled(Waits())) {
            return Error{Said({doing, ": ", kCutShort})};
        }
        if (!m_silence.empty()) {
            return Error{Said({doing, ": ", m_silence, sent ? kAskedNothingMore : kNeither})};
        }
        return Error{
            Said({doing, ": ", error ? Redact(error->message) : std::string("refused without a cause")})};
    }

private:
    // The connection, its watch, then the service's proxy with its session open; never a bus
    // started. A proxy of its own each time: one kept would speak to a keyring daemon that has
    // since gone.
    void Open() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address == nullptr || !NamesABus(address)) {
            m_failed = Error{Said({"no session bus (DBUS_SESSION_BUS_ADDRESS names none)"})};
            return;
        }
        if (g_cancellable_is_cancelled(Waits())) {
            m_failed = Error{Said({kCutShort})};
            return;
        }
        bool silent = false;
        m_bus = ConnectWithin(address, silent);
        if (m_bus == nullptr) {
            if (g_cancellable_is_cancelled(Waits())) {
                m_failed = Error{Said({kCutShort})};
            } else if (silent) {
                m_silence = NoAnswer("the session bus");
                m_failed = Error{Said({m_silence, kNeither})};
            } else {
                m_failed = Error{Said({"the session bus cannot be reached"})};
            }
            return;
        }
        // Owned by the connection: its worker runs the filter only while it holds the
        // connection, so the watch outlives every call of it.
        m_watch = new CallWatch;
        g_object_set_data_full(G_OBJECT(m_bus), "farsail-call-watch", m_watch, FreeCallWatch);
        g_dbus_connection_add_filter(m_bus, OnBusMessage, m_watch, nullptr);
        std::shared_ptr<Awaited> opened = Await([this](GCancellable* cancel, GAsyncReadyCallback done,
                                                       gpointer data) {
            // The service's name, path and interface are libsecret's to set (given here too,
            // the first copies would be lost when it sets them again).
            g_async_initable_new_async(bound_service_get_type(), G_PRIORITY_DEFAULT, cancel, done, data,
                                       "flags", SECRET_SERVICE_OPEN_SESSION, "g-connection", m_bus, nullptr);
        });
        GError* error = nullptr;
        GObject* service =
            opened != nullptr && opened->source != nullptr
                ? g_async_initable_new_finish(G_ASYNC_INITABLE(opened->source), opened->result, &error)
                : nullptr;
        if (service == nullptr) {
            m_failed = Failure("the service does not open", error);
            return;
        }
        m_service.reset(SECRET_SERVICE(service));
    }

    GCancellable* m_cancel = nullptr;
    gulong m_linked = 0;
    GDBusConnection* m_bus = nullptr;
    CallWatch* m_watch = nullptr;
    GRef<SecretService> m_service;
    std::optional<Error> m_failed;
    std::string m_silence;
};

// ---- The item ----

// The entries of the item with `attributes`: none without an item. An item the service
// keeps locked once it was asked to unlock it is an error. The search, the unlock and the
// secret's load are each awaited on their own, so a step given up (at a cut or a silence) is
// followed by no other: libsecret's one call for all three goes on to read the item once its
// unlock ends, also after the conversation's connection closed and took the item's state.
Result<Kept> ReadItem(Conversation& conversation, const Attributes& attributes) {
    const std::string reading = "the credentials of " + attributes.root + " cannot be read";
    std::shared_ptr<Awaited> searched =
        conversation.Await([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_service_search(conversation.service(), &kSchema, attributes.table, SECRET_SEARCH_NONE,
                                  cancel, done, data);
        });
    GError* error = nullptr;
    GList* found = searched != nullptr
                       ? secret_service_search_finish(conversation.service(), searched->result, &error)
                       : nullptr;
    if (searched == nullptr || error != nullptr) {
        return conversation.Failure(reading, error);
    }
    std::unique_ptr<GList, void (*)(GList*)> items(
        found, [](GList* list) { g_list_free_full(list, g_object_unref); });
    if (items == nullptr) {
        return Kept();
    }
    SecretItem* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        GList one = {item, nullptr, nullptr};
        std::shared_ptr<Awaited> unlocked =
            conversation.Await([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
                secret_service_unlock(conversation.service(), &one, cancel, done, data);
            });
        // A refused or dismissed unlock leaves the item locked, as said below; a wait that
        // ended at a cut or a silence is named as such.
        if (unlocked != nullptr) {
            secret_service_unlock_finish(conversation.service(), unlocked->result, nullptr, &error);
        }
        if (unlocked == nullptr || conversation.Stopped()) {
            return conversation.Failure(reading, error);
        }
        g_clear_error(&error);
    }
    if (secret_item_get_locked(item)) {
        const bool dismissed =
            g_object_get_data(G_OBJECT(conversation.service()), kPromptDismissed) != nullptr;
        return Error{Said({"the keyring holding the credentials of ", attributes.root,
                           dismissed ? " is locked (its unlock was not asked for: the run is ending)"
                                     : " stays locked (its unlock was refused or could not be asked for)"})};
    }
    std::shared_ptr<Awaited> loaded =
        conversation.Await([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_item_load_secret(item, cancel, done, data);
        });
    if (loaded == nullptr || !secret_item_load_secret_finish(item, loaded->result, &error)) {
        return conversation.Failure(reading, error);
    }
    SecretValue* value = secret_item_get_secret(item);
    if (value == nullptr) {
        return Error{Said({"the item of ", attributes.root, " gave no secret"})};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    Result<Kept> entries =
        ParseEntries(std::string_view(bytes, length), Said({"the item of ", attributes.root}));
    secret_value_unref(value);
    return entries;
}

// Replaces the item with `entries` in one call; no entries deletes it. `unconfirmed` tells a
// failure whose change went out and had no answer (the service may still make it).
Result<void> WriteItem(Conversation& conversation, const Attributes& attributes, const Kept& entries,
                       bool& unconfirmed) {
    // Told by the call that changes the item, once the wait for it ended unanswered (a call
    // the service answered, if only with an error, is no longer waiting).
    auto failure = [&](const char* changing, const std::string& doing, GError* error) {
        unconfirmed = conversation.Unanswered(changing);
        return unconfirmed ? conversation.Failure("the credentials of " + attributes.root +
                                                      " were sent, their change not confirmed",
                                                  error, true)
                           : conversation.Failure(doing, error);
    };
    GError* error = nullptr;
    if (entries.empty()) {
        std::shared_ptr<Awaited> cleared =
            conversation.Await([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
                secret_service_clear(conversation.service(), &kSchema, attributes.table, cancel, done, data);
            });
        // False without an error: nothing was there to delete.
        if (cleared == nullptr ||
            (!secret_service_clear_finish(conversation.service(), cleared->result, &error) &&
             error != nullptr)) {
            return failure("Delete", "the credentials of " + attributes.root + " cannot be removed", error);
        }
        return Ok();
    }
    const std::string text = EntriesText(entries);
    SecretValue* value = secret_value_new(text.data(), static_cast<gssize>(text.size()), "application/json");
    const std::string label = "farsail credentials (" + attributes.root + ")";
    std::shared_ptr<Awaited> stored =
        conversation.Await([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_service_store(conversation.service(), &kSchema, attributes.table,
                                 SECRET_COLLECTION_DEFAULT, label.c_str(), value, cancel, done, data);
        });
    secret_value_unref(value);
    if (stored == nullptr || !secret_service_store_finish(conversation.service(), stored->result, &error)) {
        return failure("CreateItem", "the credentials of " + attributes.root + " cannot be stored", error);
    }
    return Ok();
}

// Moves the entries of the owner-only `file` into the item of `dataRoot`; the file goes only
// once the service gives back what it was given.
Result<void> MoveFileIn(Conversation& conversation, const std::filesystem::path& dataRoot,
                        const std::filesystem::path& file) {
    Result<Kept> moving = ReadEntries(file);
    if (!moving) {
        return Error{moving.error()};
    }
    if (!moving->empty()) {
        const Attributes attributes(dataRoot);
        Result<Kept> kept = ReadItem(conversation, attributes);
        if (!kept) {
            return Error{kept.error()};
        }
        for (const auto& [name, value] : *moving) {
            (*kept)[name] = value;
        }
        bool unconfirmed = false;  // the file stays either way, so its entries move in next run
        if (Result<void> stored = WriteItem(conversation, attributes, *kept, unconfirmed); !stored) {
            return stored;
        }
        Result<Kept> back = ReadItem(conversation, attributes);
        if (!back) {
            return Error{back.error()};
        }
        if (*back != *kept) {
            return Error{Said(
                {"the item of ", attributes.root, " does not hold what was moved in from ", file.string()})};
        }
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (ec) {
        return Error{"credential store " + file.string() +
                     ": moved into the Secret Service but not removed: " + ec.message()};
    }
    std::filesystem::remove(file.parent_path(), ec);  // only when empty; what else is there stays
    return Ok();
}

}  // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::filesystem::path dataRoot,
                                                           std::filesystem::path file, std::string silence)
    : m_dataRoot(std::move(dataRoot)), m_file(std::move(file)), m_silence(std::move(silence)) {}

std::filesystem::path SecretServiceCredentialStore::DefaultDataRoot() {
    std::error_code ec;
    std::filesystem::path persistent(
        farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath());
    std::filesystem::path absolute = std::filesystem::absolute(persistent, ec);
    return (ec ? persistent : absolute).lexically_normal().parent_path();
}

SecretServiceCredentialStore::Presence SecretServiceCredentialStore::Probe(const std::string& busAddress) {
    if (!NamesABus(busAddress)) {
        return Presence::kAbsent;
    }
    // A connection of its own: the answer for one address, and nothing shared is left
    // pointing at a bus without the service.
    bool silent = false;
    GDBusConnection* bus = ConnectWithin(busAddress, silent);
    if (bus == nullptr) {
        return silent ? Presence::kSilent : Presence::kAbsent;
    }
    std::optional<bool> there = BusSays(bus, "NameHasOwner", g_variant_new("(s)", kServiceName));
    if (there && !*there) {
        there = BusSays(bus, "ListActivatableNames", nullptr);
    }
    Free(bus);
    return !there ? Presence::kSilent : *there ? Presence::kThere : Presence::kAbsent;
}

void SecretServiceCredentialStore::CutShortWaits() {
    g_cancellable_cancel(Waits());
}

void SecretServiceCredentialStore::DismissPrompts() {
    PromptsDismissed().store(true);
}

namespace {

// Runs `work` in one conversation with the service, the file's entries moved in first (once:
// `settled`). A store whose service fell silent (`silence`) asks nothing more this run; a
// silence met now makes it so.
template <typename Work>
auto Converse(const std::filesystem::path& dataRoot, const std::filesystem::path& file, bool& settled,
              std::string& silence, Work work) -> decltype(work(std::declval<Conversation&>())) {
    if (!silence.empty()) {
        return Error{Said({silence})};
    }
    Conversation conversation;
    auto done = [&]() -> decltype(work(conversation)) {
        if (conversation.failed()) {
            return *conversation.failed();
        }
        if (!settled) {
            if (Result<void> moved = MoveFileIn(conversation, dataRoot, file); !moved) {
                return moved.failure();
            }
            settled = true;
        }
        return work(conversation);
    }();
    if (!conversation.silence().empty()) {
        silence = conversation.silence();
    }
    return done;
}

}  // namespace

Result<std::optional<std::string>> SecretServiceCredentialStore::Load(std::string_view name) {
    Result<std::vector<std::optional<std::string>>> values = LoadEach({name});
    if (!values) {
        return Error{values.error()};
    }
    return std::move(values->front());
}

Result<void> SecretServiceCredentialStore::Store(std::string_view name, std::string_view value) {
    return StoreAll({{name, value}});
}

Result<void> SecretServiceCredentialStore::StoreAll(const Entries& changes) {
    m_unconfirmed = false;
    return Converse(m_dataRoot, m_file, m_settled, m_silence,
                    [&](Conversation& conversation) -> Result<void> {
                        const Attributes attributes(m_dataRoot);
                        Result<Kept> entries = ReadItem(conversation, attributes);
                        if (!entries) {
                            return Error{entries.error()};
                        }
                        return ApplyChanges(*entries, changes)
                                   ? WriteItem(conversation, attributes, *entries, m_unconfirmed)
                                   : Ok();
                    });
}

Result<std::vector<std::optional<std::string>>> SecretServiceCredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    return Converse(m_dataRoot, m_file, m_settled, m_silence,
                    [&](Conversation& conversation) -> Result<std::vector<std::optional<std::string>>> {
                        Result<Kept> entries = ReadItem(conversation, Attributes(m_dataRoot));
                        if (!entries) {
                            return Error{entries.error()};
                        }
                        return FindEach(*entries, names);
                    });
}

std::string SecretServiceCredentialStore::Where() const {
    if (!m_silence.empty()) {
        return "the Secret Service of the session bus (not used this run: " + m_silence +
               "; the credentials are neither read nor written)";
    }
    return "the Secret Service of the session bus (the item of data root " + RootName(m_dataRoot) + ")";
}

// ---------------------------------------------------------------------------
// [SECTION] The default
// ---------------------------------------------------------------------------

std::shared_ptr<CredentialStore> CredentialStore::MakeDefault() {
    using Presence = SecretServiceCredentialStore::Presence;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const Presence presence = bus != nullptr ? SecretServiceCredentialStore::Probe(bus) : Presence::kAbsent;
    if (presence == Presence::kAbsent) {
        return std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath());
    }
    // A bus that does not answer may hold the keyring: the credentials are not put in a
    // file beside it.
    std::string silence;
    if (presence == Presence::kSilent) {
        silence = g_cancellable_is_cancelled(Waits()) ? std::string(kCutShort) : NoAnswer("the session bus");
    }
    return std::make_shared<SecretServiceCredentialStore>(SecretServiceCredentialStore::DefaultDataRoot(),
                                                          FileCredentialStore::DefaultPath(),
                                                          std::move(silence));
}

}  // namespace farsail
