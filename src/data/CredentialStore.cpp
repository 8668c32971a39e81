// The credential store's backends and the choice of the default.
//
// [SECTION] The entries' text: one JSON object of texts, the file's content and the
//           Secret Service item's secret alike
// [SECTION] The owner-only file
// [SECTION] The Secret Service
// [SECTION] The default
#include "data/CredentialStore.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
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
// libsecret's synchronous calls, each on its own short-lived main context; GLib's D-Bus
// worker thread carries the messages. The session bus connection is GLib's shared one,
// with exit-on-close off: a bus that goes away fails the next call, it does not end the
// program. Every wait takes the one cancellable of Waits(), which CutShortWaits cancels.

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

// The error of a failed call: what was done, and the service's own words (redacted: a
// message of the service never carries our values, but nothing it says reaches a log
// unread).
Error ServiceError(const std::string& doing, GError* raw) {
    std::unique_ptr<GError, GErrorFree> error(raw);
    if (g_cancellable_is_cancelled(Waits())) {
        return Error{Said({doing, ": ", kCutShort})};
    }
    return Error{
        Said({doing, ": ", error ? Redact(error->message) : std::string("refused without a cause")})};
}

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

// The service on the session bus, its session open; never starts a bus. A proxy of its own
// each time: one kept would speak to a keyring daemon that has since gone.
Result<GRef<SecretService>> Service() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || !NamesABus(address)) {
        return Error{Said({"no session bus (DBUS_SESSION_BUS_ADDRESS names none)"})};
    }
    if (g_cancellable_is_cancelled(Waits())) {
        return Error{Said({kCutShort})};
    }
    GError* error = nullptr;
    GRef<SecretService> service(
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, Waits(), &error));
    if (!service) {
        return ServiceError("the service does not answer", error);
    }
    g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service.get())), FALSE);
    return service;
}

// The entries of the item with `attributes`: none without an item. An item the service
// keeps locked once it was asked to unlock it is an error.
Result<Kept> ReadItem(SecretService* service, const Attributes& attributes) {
    GError* error = nullptr;
    GList* found = secret_service_search_sync(
        service, &kSchema, attributes.table,
        static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), Waits(), &error);
    if (error != nullptr) {
        return ServiceError("the credentials of " + attributes.root + " cannot be read", error);
    }
    std::unique_ptr<GList, void (*)(GList*)> items(
        found, [](GList* list) { g_list_free_full(list, g_object_unref); });
    if (items == nullptr) {
        return Kept();
    }
    SecretItem* item = static_cast<SecretItem*>(items->data);
    if (secret_item_get_locked(item)) {
        return Error{Said({"the keyring holding the credentials of ", attributes.root,
                           " stays locked (its unlock was refused or could not be asked for)"})};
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

// Replaces the item with `entries` in one call; no entries deletes it.
Result<void> WriteItem(SecretService* service, const Attributes& attributes, const Kept& entries) {
    GError* error = nullptr;
    if (entries.empty()) {
        // False without an error: nothing was there to delete.
        if (!secret_service_clear_sync(service, &kSchema, attributes.table, Waits(), &error) &&
            error != nullptr) {
            return ServiceError("the credentials of " + attributes.root + " cannot be removed", error);
        }
        return Ok();
    }
    const std::string text = EntriesText(entries);
    SecretValue* value = secret_value_new(text.data(), static_cast<gssize>(text.size()), "application/json");
    const std::string label = "farsail credentials (" + attributes.root + ")";
    const gboolean stored =
        secret_service_store_sync(service, &kSchema, attributes.table, SECRET_COLLECTION_DEFAULT,
                                  label.c_str(), value, Waits(), &error);
    secret_value_unref(value);
    if (!stored) {
        return ServiceError("the credentials of " + attributes.root + " cannot be stored", error);
    }
    return Ok();
}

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

void CloseAside(GDBusConnection* bus) {
    // Closed without waiting: a bus that stopped answering would hold the flush.
    g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
    g_object_unref(bus);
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
    GMainContext* context = g_main_context_new();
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
    g_main_context_unref(context);
    return bus;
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
    CloseAside(bus);
    return !there ? Presence::kSilent : *there ? Presence::kThere : Presence::kAbsent;
}

void SecretServiceCredentialStore::CutShortWaits() {
    g_cancellable_cancel(Waits());
}

Result<void> SecretServiceCredentialStore::Settle() {
    if (!m_silence.empty()) {
        return Error{Said({m_silence})};
    }
    if (m_settled) {
        return Ok();
    }
    Result<Kept> moving = ReadEntries(m_file);
    if (!moving) {
        return Error{moving.error()};
    }
    if (!moving->empty()) {
        Result<GRef<SecretService>> service = Service();
        if (!service) {
            return Error{service.error()};
        }
        const Attributes attributes(m_dataRoot);
        Result<Kept> kept = ReadItem(service->get(), attributes);
        if (!kept) {
            return Error{kept.error()};
        }
        for (const auto& [name, value] : *moving) {
            (*kept)[name] = value;
        }
        Result<void> stored = WriteItem(service->get(), attributes, *kept);
        if (!stored) {
            return stored;
        }
        // The file goes only once the service gives back what it was given.
        Result<Kept> back = ReadItem(service->get(), attributes);
        if (!back) {
            return Error{back.error()};
        }
        if (*back != *kept) {
            return Error{Said({"the item of ", attributes.root, " does not hold what was moved in from ",
                               m_file.string()})};
        }
    }
    std::error_code ec;
    std::filesystem::remove(m_file, ec);
    if (ec) {
        return Error{"credential store " + m_file.string() +
                     ": moved into the Secret Service but not removed: " + ec.message()};
    }
    std::filesystem::remove(m_file.parent_path(), ec);  // only when empty; what else is there stays
    m_settled = true;
    return Ok();
}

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
    if (Result<void> settled = Settle(); !settled) {
        return settled;
    }
    Result<GRef<SecretService>> service = Service();
    if (!service) {
        return Error{service.error()};
    }
    const Attributes attributes(m_dataRoot);
    Result<Kept> entries = ReadItem(service->get(), attributes);
    if (!entries) {
        return Error{entries.error()};
    }
    return ApplyChanges(*entries, changes) ? WriteItem(service->get(), attributes, *entries) : Ok();
}

Result<std::vector<std::optional<std::string>>> SecretServiceCredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    if (Result<void> settled = Settle(); !settled) {
        return Error{settled.error()};
    }
    Result<GRef<SecretService>> service = Service();
    if (!service) {
        return Error{service.error()};
    }
    Result<Kept> entries = ReadItem(service->get(), Attributes(m_dataRoot));
    if (!entries) {
        return Error{entries.error()};
    }
    return FindEach(*entries, names);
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
        silence =
            g_cancellable_is_cancelled(Waits())
                ? std::string(kCutShort)
                : "the session bus did not answer within " +
                      Format(static_cast<std::int32_t>(SecretServiceCredentialStore::kBusAnswerMs / 1000)) +
                      " s";
    }
    return std::make_shared<SecretServiceCredentialStore>(SecretServiceCredentialStore::DefaultDataRoot(),
                                                          FileCredentialStore::DefaultPath(),
                                                          std::move(silence));
}

}  // namespace farsail
