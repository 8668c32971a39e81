#include "boot/ConfigHost.h"

#include "util/FileUtil.h"

namespace farsail::boot {

HeadlessConfigHost::HeadlessConfigHost(std::filesystem::path rootFolder) : root(std::move(rootFolder)) {}

std::optional<std::string> HeadlessConfigHost::ReadPackagedFile(const std::string& path) {
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

int HeadlessConfigHost::GetMetaDataInt(const std::string& javaClass, const std::string& key, int defValue) {
    metaDataQueries.push_back({javaClass, key});
    if (key == "kv_channel_id" && metaDataChannel) {
        return *metaDataChannel;
    }
    return defValue;
}

void HeadlessConfigHost::StartViewIntent(const std::string& uri, const std::string& package) {
    viewIntents.push_back({uri, package});
}

namespace {

std::shared_ptr<ConfigHost>& Installed() {
    static std::shared_ptr<ConfigHost> host;
    return host;
}

}  // namespace

ConfigHost& Host() {
    std::shared_ptr<ConfigHost>& host = Installed();
    if (!host) {
        host =
            std::make_shared<HeadlessConfigHost>(std::filesystem::temp_directory_path() / "farsail-headless");
    }
    return *host;
}

void SetConfigHost(std::shared_ptr<ConfigHost> host) {
    Installed() = std::move(host);
}

}  // namespace farsail::boot
