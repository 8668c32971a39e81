#pragma once
// The one way into the publisher SDK's services: the first GetServiceManager starts
// the call layer on Android (one remote platform for the process), registers the
// proxy registry and the conversion presets, and keeps the service manager, a proxy
// on the Java side's preset object -1. Services are asked of the manager anew on
// every request. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "sdk/adapter/ServiceManager.h"
#include "sdk/cross/CrossFacade.h"

namespace Tempra::Adapter {

class SDK {
public:
    using IServiceManager = OmTechnology::TempraSDK::Services::PresetObject::IServiceManager;

    // The manager, created on the first call. A failed setup stores nothing; the next
    // call reuses the platform already made and redoes only the steps that failed.
    static std::shared_ptr<IServiceManager> GetServiceManager();

    template <class T>
    static std::shared_ptr<T> GetService() {
        return GetServiceManager()->template GetService<T>();
    }
    template <class T>
    static std::shared_ptr<T> GetService(const std::string& extra) {
        return GetServiceManager()->template GetService<T>(extra);
    }

    // ServiceMap followed by BaseProxyTypes (54 maps).
    static const std::vector<Kestrin::Cross::Export::ProxyMap>& AllProxyMaps();

    // Forgets the manager and the platform, for a process that installs another Java
    // side (the test programs do, once per case).
    static void Reset();

private:
    static std::shared_ptr<IServiceManager> _base;
    static std::shared_ptr<Kestrin::Cross::Export::ICrossFacade> s_facade;
    static bool s_settingsDone;
};

}  // namespace Tempra::Adapter
