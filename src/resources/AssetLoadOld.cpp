#include "resources/AssetLoadOld.h"

#include <optional>

#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "util/AssetSource.h"

void AssetLoadOld::LoadBytes(const std::string& path,
                             const std::function<void(std::vector<uint8_t>)>& finish) {
    std::optional<std::string> bytes =
        farsail::PlatformService<farsail::AssetSource>::Get().LoadAsset(path, "");
    if (!bytes) {
        farsail::engine::Log::Error("找不到:" + path);
        return;
    }
    if (finish) {
        finish(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    }
}
