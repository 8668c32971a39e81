#include "sdk/adapter/SDK.h"

#include "sdk/adapter/AheadSetting.h"
#include "sdk/cross/AndroidRemotePlatform.h"

namespace Tempra::Adapter {

std::shared_ptr<SDK::IServiceManager> SDK::_base;
std::shared_ptr<Kestrin::Cross::Export::ICrossFacade> SDK::s_facade;
bool SDK::s_settingsDone = false;

std::shared_ptr<SDK::IServiceManager> SDK::GetServiceManager() {
    if (_base) {
        return _base;
    }
    // One platform per process: its poll drains the Java side's queue against this
    // context's reference table, so a retry must not register a second one.
    if (!s_facade) {
        s_facade = Kestrin::Platform::AndroidRemotePlatform::Create();
    }
    if (!s_settingsDone) {
        s_facade->BaseSettings(AllProxyMaps(), &AheadSetting::FromRemote, &AheadSetting::ToRemote);
        s_settingsDone = true;
    }
    auto manager = s_facade->GetRemotePresetObject<IServiceManager>();
    _base = manager;
    return manager;
}

const std::vector<Kestrin::Cross::Export::ProxyMap>& SDK::AllProxyMaps() {
    static const std::vector<Kestrin::Cross::Export::ProxyMap> all = [] {
        std::vector<Kestrin::Cross::Export::ProxyMap> maps = AheadSetting::ServiceMap();
        const auto& base = AheadSetting::BaseProxyTypes();
        maps.insert(maps.end(), base.begin(), base.end());
        return maps;
    }();
    return all;
}

void SDK::Reset() {
    _base.reset();
    s_facade.reset();
    s_settingsDone = false;
}

}  // namespace Tempra::Adapter
