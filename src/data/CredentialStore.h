#pragma once
// Where the account password and session token live between runs: never in the
// local store's JSON file. The store keeps named secrets; the local store uses the
// names "account.password" and "account.token".
//
// The default (MakeDefault) is the platform's protected store where there is one: on
// Linux the Secret Service of the session bus (SecretServiceCredentialStore), when
// DBUS_SESSION_BUS_ADDRESS names a bus on which "org.freedesktop.secrets" is owned or
// can be started. Without one (a headless machine with no session bus) it is the
// owner-only file (FileCredentialStore): the folder "Credentials" beside (not inside)
// the store folder, mode 0700, holding "credentials.json", created with mode 0600 and
// replaced atomically on every change; temporaries a killed save left behind are
// removed before the store is read or written. A bus that is named but does not answer
// gives a Secret Service store that refuses every call, never the file. Other platforms
// install their own backend with the platform service holder. Values never reach a log.
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Result.h"

namespace farsail {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The default service (platform/base/PlatformService.h), chosen when it is built: a
    // SecretServiceCredentialStore when the session bus has the Secret Service (a silent one
    // when the bus does not answer), else a FileCredentialStore at
    // FileCredentialStore::DefaultPath(). No bus is started for it.
    static std::shared_ptr<CredentialStore> MakeDefault();
    // The secret under `name`; nothing when none is kept. A store that cannot be read
    // is an error.
    [[nodiscard]] virtual Result<std::optional<std::string>> Load(std::string_view name) = 0;
    // Keeps `value` under `name`; the empty value removes the entry.
    [[nodiscard]] virtual Result<void> Store(std::string_view name, std::string_view value) = 0;
    // Keeps every entry of `entries` in one change: after a crash the store holds all of
    // them or none (an empty value removes its entry).
    using Entries = std::vector<std::pair<std::string_view, std::string_view>>;
    [[nodiscard]] virtual Result<void> StoreAll(const Entries& entries) = 0;
    // The secrets under each name, in order (Load for each, stopping at the first error).
    [[nodiscard]] virtual Result<std::vector<std::optional<std::string>>> LoadEach(
        const std::vector<std::string_view>& names);
    // Where the secrets are kept, for a person ("the owner-only file PATH").
    virtual std::string Where() const = 0;
    // Whether the last change that failed went out and had no answer, so a store that goes on
    // may still have made it (a change refused, or never sent, was not made).
    virtual bool LastChangeUnconfirmed() const { return false; }
};

class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // <persistent folder>/Credentials/credentials.json
    static std::filesystem::path DefaultPath();

    Result<std::optional<std::string>> Load(std::string_view name) override;
    Result<void> Store(std::string_view name, std::string_view value) override;
    Result<void> StoreAll(const Entries& entries) override;
    // One read of the file for all names.
    Result<std::vector<std::optional<std::string>>> LoadEach(
        const std::vector<std::string_view>& names) override;
    std::string Where() const override;
    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

// The Secret Service (org.freedesktop.secrets: a desktop's keyring). Every entry of one
// data root is one secret item, so StoreAll replaces them all in one change: the secret
// is the entries as the file's JSON object, the item's attributes are "application"
// ("farsail") and "data-root", so two data roots keep apart. The data root is named by
// its canonical path (a root reached through a symbolic link is the folder it leads to),
// in a UTF-8 form that keeps any two paths apart: a byte that is not part of valid UTF-8
// is written "\xhh" and '\' is written "\\", so a UTF-8 path without '\' is itself. The
// item goes into the service's default collection; removing the last entry deletes it.
// The item is found by its attributes alone, whatever the state of its keyring: a keyring
// loaded locked is asked to unlock, and one that stays locked is an error naming it.
//
// Before its first read or write the store moves in the entries of `file` (the owner-only
// file a run without the service kept): the file is removed only once the service gives
// back what was stored (its entries win over the item's). A service that refuses (a locked
// keyring whose unlock prompt is dismissed or cannot be shown, a write it declines) is an
// error naming the cause; nothing falls back to a file. No bus is ever started: without
// DBUS_SESSION_BUS_ADDRESS every call fails. Each call opens the service afresh (on a
// connection of its own), so a keyring daemon started again since the last call is found.
//
// Every wait is bounded as the bus probe is: each message to the bus or the service that
// wants an answer (the connection and the service's opening included) gets kBusAnswerMs.
// Past it the call fails naming the silence, and the store refuses every later call of the
// run at once, so the credentials are neither read nor written (never in clear). A prompt
// the service shows (an unlock on a desktop) is no silence: it waits for the person, cut
// short only by CutShortWaits, and none is shown after DismissPrompts.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    // `silence`, when not empty, says why the session bus did not answer when the store
    // was chosen: such a store asks nothing of the bus and every call fails naming it (as
    // it does once the service falls silent).
    SecretServiceCredentialStore(std::filesystem::path dataRoot, std::filesystem::path file,
                                 std::string silence = {});
    // The data root of the default store: the folder holding the persistent folder.
    static std::filesystem::path DefaultDataRoot();
    // What the bus at D-Bus address `busAddress` says of the Secret Service: kThere when its
    // name is owned or the bus can start it; kAbsent for "", an address naming no bus that
    // can be reached, or a bus without it; kSilent when the bus did not answer within
    // kBusAnswerMs (it accepts and says nothing, it is stopped) or the wait was cut short.
    // The connection and each call on it are limited so; no bus is launched.
    enum class Presence { kThere, kAbsent, kSilent };
    static Presence Probe(const std::string& busAddress);
    static constexpr int kBusAnswerMs = 2000;
    // Cuts short every wait on the session bus, the one in progress on any thread and every
    // later one: each fails at once, naming the cut. For a program that is stopping; safe to
    // call from any thread (not from a signal handler), and for good.
    static void CutShortWaits();
    // From now on a prompt the service would show (an unlock on a desktop) is not shown: the
    // call that meets it fails at once, naming it. For a program whose end began with no one
    // there to answer (a save after a stop signal or the time limit); the calls themselves
    // keep their limits. Safe to call from any thread (not from a signal handler), for good.
    static void DismissPrompts();

    Result<std::optional<std::string>> Load(std::string_view name) override;
    Result<void> Store(std::string_view name, std::string_view value) override;
    Result<void> StoreAll(const Entries& entries) override;
    // One read of the item for all names.
    Result<std::vector<std::optional<std::string>>> LoadEach(
        const std::vector<std::string_view>& names) override;
    std::string Where() const override;
    bool LastChangeUnconfirmed() const override { return m_unconfirmed; }
    const std::filesystem::path& dataRoot() const { return m_dataRoot; }

private:
    std::filesystem::path m_dataRoot;
    std::filesystem::path m_file;
    std::string m_silence;
    bool m_settled = false;
    bool m_unconfirmed = false;
};

}  // namespace farsail
