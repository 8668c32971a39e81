#include "boot/ChannelConfig.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Json.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "sdk/AndroidClassName.h"
#include "sdk/second/SDK.h"

namespace farsail::boot {
namespace {

using farsail::engine::Log;
namespace fs = std::filesystem;

void DeleteCopy(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Parses the channel record; a failure names what does not read.
Result<GameVersionSpace::ChannelData> ParseChannel(std::string_view text) {
    GameVersionSpace::ChannelData data;
    rapidjson::Document doc;
    if (Result<void> parsed = ParseJsonBounded(text, doc, 8, limits::kMaxChannelFileBytes); !parsed) {
        return Error{parsed.error()};
    }
    if (!doc.IsObject()) {
        return Error{"not a JSON object"};
    }
    if (auto it = doc.FindMember("ChannelId"); it != doc.MemberEnd()) {
        if (!it->value.IsInt()) {
            return Error{"ChannelId is not a 32-bit integer"};
        }
        data.ChannelId = it->value.GetInt();
    }
    for (auto [name, field] :
         {std::pair{"IosEmojiText", &data.IosEmojiText}, std::pair{"Path", &data.Path}}) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd() || it->value.IsNull()) {
            continue;
        }
        if (!it->value.IsString()) {
            return Error{std::string(name) + " is not a text"};
        }
        field->assign(it->value.GetString(), it->value.GetStringLength());
    }
    return data;
}

void NameBridgeClasses(const std::string& path) {
    using Tarvo::Android::AndroidClassName;
    if (path.empty()) {
        return;
    }
    if (!IsValidBridgeName(path)) {
        Log::Error("渠道配置的 Path 无效, 保留默认桥接类: " + path);
        return;
    }
    AndroidClassName::CrosserClassName = "com.kv.Tide." + path + ".Bridge.Bridge";
    AndroidClassName::CallbackClassName = "com.kv.Tide." + path + ".Interface.ICallback";
    if (path == "porvane") {
        AndroidClassName::OrderInfoClassName = "com.tarvo.game.qx_sdk.model.TVOrder";
        AndroidClassName::UserInfoClassName = "com.tarvo.game.qx_sdk.model.TVRoleData";
    }
}

}  // namespace

bool IsValidBridgeName(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    for (char c : path) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

void ReadChannelConfig(ChannelRead mode) {
    ConfigHost& host = farsail::PlatformService<farsail::boot::ConfigHost>::Get();
    const std::string copyPath = Config::ConfigJsonLoadPath();

    // 1-2: a fresh copy of the packaged file.
    DeleteCopy(copyPath);
    if (std::optional<std::string> packaged = host.ReadPackagedFile(Config::ConfigJsonPath())) {
        if (Result<void> written = WriteFileAtomic(copyPath, *packaged); !written) {
            Log::Error("渠道配置复制失败: " + written.error());
        }
    }
    // 3: no copy, nothing changes.
    std::error_code ec;
    if (!fs::is_regular_file(copyPath, ec)) {
        return;
    }
    Result<std::string> text = ReadFileBytes(copyPath);
    Result<GameVersionSpace::ChannelData> parsed = text ? ParseChannel(*text) : Error{text.error()};
    if (!parsed) {
        Log::Error("渠道配置无效, 保留当前设置: " + copyPath + ": " + parsed.error());
        DeleteCopy(copyPath);
        return;
    }
    const GameVersionSpace::ChannelData& data = *parsed;
    // 4.
    Config::ServerChannel = data.ChannelId;
    // 5: must come before the meta-data read, which goes through the bridge class.
    if (mode == ChannelRead::Full) {
        NameBridgeClasses(data.Path);
    }
    // 6.
    int metaChannel = 0;
    try {
        metaChannel = Tarvo::SDK::getMetaDataInt("kv_channel_id", 0);
    } catch (const std::exception& e) {
        // No bridge class or method in this package: the file's channel stands.
        Log::Error(std::string("渠道 meta-data 读取失败, 保留渠道: ") + e.what());
    }
    if (metaChannel > 0) {
        Config::ServerChannel = metaChannel;
    }
    // 7.
    if (mode == ChannelRead::Full && !data.IosEmojiText.empty()) {
        Config::IosEmojiText = data.IosEmojiText;
    }
    // 8.
    DeleteCopy(copyPath);
}

}  // namespace farsail::boot
