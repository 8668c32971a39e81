#pragma once
// Where the account password and session token live between runs: never in the
// local store's JSON file. The store keeps named secrets; the local store uses the
// names "account.password" and "account.token".
//
// The backend on desktops and in tests is an owner-only file: the folder
// "Credentials" beside (not inside) the store folder, mode 0700, holding
// "credentials.json", created with mode 0600 and replaced atomically on every
// change; temporaries a killed save left behind are removed before the store is
// read or written. Platforms
// with a protected credential service install their own backend with
// the platform service holder. Values never reach a log. Main thread only.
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
    // The default service (platform/base/PlatformService.h): a FileCredentialStore at
    // FileCredentialStore::DefaultPath(), the path taken when it is built.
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
    const std::filesystem::path& path() const { return m_file; }

private:
    std::filesystem::path m_file;
};

}  // namespace farsail
