#include "data/CredentialStore.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "boot/ConfigHost.h"
#include "platform/base/Json.h"
#include "platform/base/PlatformService.h"
#include "util/FileUtil.h"
#include "util/OrderedMap.h"

namespace farsail {
namespace {

using Entries = OrderedMap<std::string, std::string>;

Result<Entries> ReadEntries(const std::filesystem::path& file) {
    Entries entries;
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

Result<void> WriteEntries(const std::filesystem::path& file, const Entries& entries) {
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
    Result<void> written = WriteFileAtomic(file, std::string_view(buffer.GetString(), buffer.GetSize()));
    if (!written) {
        return written;
    }
    if (::chmod(file.c_str(), 0600) != 0) {
        return Error{"credential store " + file.string() + ": cannot make the file owner-only"};
    }
    return Ok();
}

}  // namespace

std::filesystem::path FileCredentialStore::DefaultPath() {
    return std::filesystem::path(
               farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath()) /
           "Credentials" / "credentials.json";
}

namespace {

// Sets or (empty value) removes one entry; true when that changed the entries.
bool Apply(Entries& entries, std::string_view name, std::string_view value) {
    std::string key(name);
    auto found = entries.find(key);
    if (value.empty()) {
        if (found == entries.end()) {
            return false;
        }
        entries.erase(found);
        return true;
    }
    if (found != entries.end() && found->second == value) {
        return false;
    }
    entries[key] = std::string(value);
    return true;
}

std::optional<std::string> Find(const Entries& entries, std::string_view name) {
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

Result<void> CredentialStore::StoreEach(const std::vector<Entry>& entries) {
    for (const auto& [name, value] : entries) {
        if (Result<void> stored = Store(name, value); !stored) {
            return stored;
        }
    }
    return Ok();
}

Result<std::optional<std::string>> FileCredentialStore::Load(std::string_view name) {
    Result<Entries> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    return Find(*entries, name);
}

Result<void> FileCredentialStore::Store(std::string_view name, std::string_view value) {
    return StoreEach({Entry{name, value}});
}

Result<std::vector<std::optional<std::string>>> FileCredentialStore::LoadEach(
    const std::vector<std::string_view>& names) {
    Result<Entries> entries = ReadEntries(m_file);
    if (!entries) {
        return Error{entries.error()};
    }
    std::vector<std::optional<std::string>> values;
    for (std::string_view name : names) {
        values.push_back(Find(*entries, name));
    }
    return values;
}

Result<void> FileCredentialStore::StoreEach(const std::vector<Entry>& entries) {
    Result<Entries> kept = ReadEntries(m_file);
    if (!kept) {
        return Error{kept.error()};
    }
    bool changed = false;
    for (const auto& [name, value] : entries) {
        changed = Apply(*kept, name, value) || changed;
    }
    if (!changed) {
        return Ok();
    }
    return WriteEntries(m_file, *kept);
}

std::shared_ptr<CredentialStore> CredentialStore::MakeDefault() {
    return std::make_shared<FileCredentialStore>(FileCredentialStore::DefaultPath());
}

}  // namespace farsail
