#pragma once
// The publisher SDK's service manager: the contract and its remote proxy on the Java
// side's preset object -1. Every request asks the Java side again and returns a new
// proxy of the requested interface; nothing is cached.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sdk/adapter/Preset.h"
#include "sdk/cross/NativeProxy.h"

namespace OmTechnology::TempraSDK::Services::PresetObject {

class IServiceManager : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IServiceManager, "OmTechnology.TempraSDK.Services.PresetObject.IServiceManager")
public:
    virtual Kestrin::Cross::Box GetService(const Kestrin::Cross::TypeDesc& type,
                                           const std::string& extra) = 0;
    virtual Kestrin::Cross::Box GetService(const Kestrin::Cross::TypeDesc& type) = 0;

    template <class T>
    std::shared_ptr<T> GetService(const std::string& extra) {
        return GetService(Kestrin::Cross::TypeOf<T>(), extra).template Get<std::shared_ptr<T>>();
    }
    template <class T>
    std::shared_ptr<T> GetService() {
        return GetService(Kestrin::Cross::TypeOf<T>()).template Get<std::shared_ptr<T>>();
    }
};

}  // namespace OmTechnology::TempraSDK::Services::PresetObject

namespace Tempra::Services::PresetObject {

class ServiceManagerProxy : public Kestrin::Cross::Impl::BaseNativeProxy,
                            public OmTechnology::TempraSDK::Services::PresetObject::IServiceManager {
    KESTRIN_CROSS_TYPE(ServiceManagerProxy, "Tempra.Services.PresetObject.ServiceManagerProxy")
public:
    using IServiceManager::GetService;
    // "findService" with [name, extra].
    Kestrin::Cross::Box GetService(const Kestrin::Cross::TypeDesc& type, const std::string& extra) override;
    // "findDefaultService" with [name].
    Kestrin::Cross::Box GetService(const Kestrin::Cross::TypeDesc& type) override;

    // The service name of an interface; a type without one is a key-not-found error
    // "type:{0} not found!" with the type's full name.
    static std::string Type2ApiName(const Kestrin::Cross::TypeDesc& type);

private:
    // Interface -> service name, built from the service interfaces on first use.
    static const std::map<const Kestrin::Cross::TypeDesc*, std::string>& _apiNameMappings();
};

}  // namespace Tempra::Services::PresetObject
