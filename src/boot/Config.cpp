#include "boot/Config.h"

#include <filesystem>
#include <system_error>

#include "boot/ConfigHost.h"
#include "boot/ConfigText.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Json.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"

using farsail::engine::Log;

std::string Config::AppVersion = Config::GetAppVersion();

namespace {

// Reads the profile members into `profile`; a failure names the first member of the wrong kind.
farsail::Result<void> ReadProfileMembers(const rapidjson::Value& root,
                                         GameVersionSpace::UserProfile& profile) {
    if (!root.IsObject()) {
        return farsail::Error{"not a JSON object"};
    }
    if (auto it = root.FindMember("Language"); it != root.MemberEnd()) {
        if (!it->value.IsInt()) {
            return farsail::Error{"Language is not a 32-bit integer"};
        }
        profile.Language = it->value.GetInt();
    }
    if (auto it = root.FindMember("ReadPrivacy"); it != root.MemberEnd()) {
        if (!it->value.IsBool()) {
            return farsail::Error{"ReadPrivacy is not true or false"};
        }
        profile.ReadPrivacy = it->value.GetBool();
    }
    if (auto it = root.FindMember("ReadUserPri"); it != root.MemberEnd()) {
        if (!it->value.IsBool()) {
            return farsail::Error{"ReadUserPri is not true or false"};
        }
        profile.ReadUserPri = it->value.GetBool();
    }
    return farsail::Ok();
}

}  // namespace

std::string Config::GetCurLanguage() {
    switch (static_cast<int>(language)) {
        case 0:
            return "chinese";
        case 1:
            return "FChinese";
        case 2:
            return "English";
        default:
            return "";
    }
}

std::string Config::GetHttpAddress() {
    return std::string(farsail::build::kGameServerAddress);
}

std::string Config::GetAppVersion() {
    return "tv" + farsail::PlatformService<farsail::boot::ConfigHost>::Get().AppVersion() + "/";
}

void Config::LoadUserProfile() {
    const std::string path = UserProfileLoadPath();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return;
    }
    farsail::Result<std::string> text = farsail::ReadFileBytes(path);
    if (!text) {
        Log::Error("用户配置读取失败, 保留当前设置: " + text.error());
        return;
    }
    rapidjson::Document doc;
    GameVersionSpace::UserProfile profile;
    farsail::Result<void> read =
        farsail::ParseJsonBounded(*text, doc, 8, farsail::limits::kMaxUserProfileBytes);
    if (read) {
        read = ReadProfileMembers(doc, profile);
    }
    if (!read) {
        Log::Error("用户配置无效, 保留当前设置: " + path + ": " + read.error());
        return;
    }
    language = static_cast<Language>(profile.Language);
    ReadPrivacy = profile.ReadPrivacy;
    ReadUserPri = profile.ReadUserPri;
}

std::shared_ptr<void> Config::EngineContext() {
    if (!_engineContext) {
        _engineContext = farsail::PlatformService<farsail::boot::ConfigHost>::Get().CurrentActivity();
    }
    return _engineContext;
}

void Config::JumpToStore() {
    if (ServerChannel == 9) {
        JumpToGoogle();
    }
}

void Config::JumpToGoogle() {
    JumpMarketShop(farsail::PlatformService<farsail::boot::ConfigHost>::Get().AppIdentifier(),
                   std::string(farsail::build::kAndroidMarketPackage));
}

void Config::JumpMarketShop(const std::string& appPackage, const std::string& marketPackage) {
    farsail::PlatformService<farsail::boot::ConfigHost>::Get().StartViewIntent(
        "market://details?id=" + appPackage, marketPackage);
}

void Config::JumptoAppleStore() {
    farsail::PlatformService<farsail::boot::ConfigHost>::Get().OpenUrl(
        "itms-apps://itunes.apple.com/app/id" + std::string(farsail::build::kAppleStoreId));
}

void Config::QuitGame() {
    farsail::PlatformService<farsail::boot::ConfigHost>::Get().Quit();
}

// ---- run-time resource names ----------------------------------------------------------------

std::string Config::UserProfileLoadPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath() + "/UserProfile";
}

std::string Config::ConfigJsonPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().StreamingAssetsPath() +
           "/5f77312b66acaa37bd9de3836daa5d4bc91cb22e";
}

std::string Config::ConfigJsonLoadPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath() +
           "/5f77312b66acaa37bd9de3836daa5d4bc91cb22e";
}

std::string Config::DeviceModelAdapterPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().StreamingAssetsPath() +
           "/DeviceAdapter";
}

std::string Config::DeviceModelAdapterLoadPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath() + "/DeviceAdapter";
}

std::string Config::ScreenShotPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath() + "/Screenshot";
}

std::string Config::DataCenterJsonPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath() +
           "/DataCenter/CenterJson.txt";
}

std::string Config::TablePath() {
    return farsail::boot::ModifyTableWord("Res/table/");
}

std::string Config::MonsterPointReadPath(int sceneId) {
    return "monsterPoint" + farsail::boot::DecimalText(sceneId);
}

std::string Config::MonsterPointReadPathNor(int sceneId) {
    return "normonsterPoint" + farsail::boot::DecimalText(sceneId);
}
