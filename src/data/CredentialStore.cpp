#include "data/CredentialStore.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/PlatformService.h"

namespace farsail {
namespace {

using Kept = OrderedMap<std::string, std::string>;

Result<Kept> ReadEntries(const std::filesystem::path& file) {
    Kept entries;
    // A killed save may have left a temporary holding the secrets: it goes first.
    RemoveStaleTemporaries(file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return entries;
    }
    Result<std::string> bytes = ReadFileBytes(file);
    if (!bytes) {
        return Error{bytes.error()};
    }
    rapidjson::Document doc;
    Result<void> parsed = ParseJsonBounded(*bytes, doc, 2, limits::kMaxCredentialStoreBytes);
    if (!parsed || !doc.IsObject()) {
        return Error{"credential store " + file.string() + ": not a JSON object of texts"};
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            return Error{"credential store " + file.string() + ": not a JSON object of texts"};
        }
        entries[std::string(it->name.GetString(), it->name.GetStringLength())] =
            std::string(it->value.GetString(), it->value.GetStringLength());
    }
    return entries;
}

Result<void> WriteEntries(const std::filesystem::path& file, const Kept& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : entries) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    // The folder is owner-only before anything is written into it, so the temporary
    // file of the replace is never readable by others either.
    const std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || ::chmod(folder.c_str(), 0700) != 0) {
        return Error{"credential store " + folder.string() + ": cannot make an owner-only folder"};
    }
    // The temporary is owner-only from its creation on, so the replaced file is too.
    return WriteFileAtomic(file, std::string_view(buffer.GetString(), buffer.GetSize()), 0600);
}

}  // namespace

std::filesystem::path FileCredentialStore::DefaultPath() {
    return std::filesystem::path(
               farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath()) /
           "Credentials" / "credentials.json";
}

namespace {

std::optional<std::string> Find(const Kept& entries, std::string_view name) {
    auto found = entries.find(std::string(name));
    if (found == entries.end()) {
        return std::nullopt;
    }
    return found->second;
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
    bool changed = false;
    for (const auto& [name, value] : changes) {
        std::string key(name);
        auto found = entries->find(key);
        if (value.empty()) {
            if (found != entries->end()) {
                entries->erase(found);
                changed = true;
            }
        } else if (found == entries->end() || found->second != value) {
            (*entries)[key] = std::string(value);
            changed = true;
        }
    }
    return changed ? WriteEntries(m_file, *entries) : Ok();
}

Result<std::vector<std::optional<std::string>>> FileCredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    Result<Kept> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    std::vector<std::optional<std::string>> values;
    for (std::string_view name : names) {
        values.push_back(Find(*entries, name));
    }
    return values;
}

std::shared_ptr<CredentialStore> CredentialStore::MakeDefault() {
    return std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath());
}

}  // namespace farsail
