#pragma once
// The facade through which the SDK adapter sets the call layer up and obtains the
// Java side's preset object.
#include <functional>
#include <memory>
#include <vector>

#include "sdk/cross/Api.h"
#include "sdk/cross/Helpers.h"

namespace Kestrin::Cross::Export {

using FromRemoteFactory = std::function<Api::FromRemoteDict(std::shared_ptr<Api::ICrossContext>)>;
using ToRemoteFactory = std::function<Api::ToRemoteDict(std::shared_ptr<Api::IReferenceManager>)>;

class ICrossFacade {
public:
    virtual ~ICrossFacade() = default;
    virtual void BaseSettings(const std::vector<ProxyMap>& proxyMaps, const FromRemoteFactory& fromRemote,
                              const ToRemoteFactory& toRemote) = 0;
    // The remote proxy of the Java side's object -1 for the interface.
    virtual Box GetRemotePresetObject(const TypeDesc& type) = 0;
    template <class T>
    std::shared_ptr<T> GetRemotePresetObject() {
        return Impl::ObjectExtension::Cast<std::shared_ptr<T>>(GetRemotePresetObject(TypeOf<T>()));
    }
};

class DelegateCrossFacade : public ICrossFacade {
public:
    using Settings =
        std::function<void(const std::vector<ProxyMap>&, const FromRemoteFactory&, const ToRemoteFactory&)>;
    using PresetGetter = std::function<Box(const TypeDesc&)>;
    DelegateCrossFacade(Settings settings, PresetGetter preset,
                        std::shared_ptr<Api::ICrossContext> context = nullptr)
        : m_settings(std::move(settings)), m_preset(std::move(preset)), m_context(std::move(context)) {}

    void BaseSettings(const std::vector<ProxyMap>& proxyMaps, const FromRemoteFactory& fromRemote,
                      const ToRemoteFactory& toRemote) override {
        m_settings(proxyMaps, fromRemote, toRemote);
    }
    Box GetRemotePresetObject(const TypeDesc& type) override { return m_preset(type); }
    // The context both functions are bound to.
    const std::shared_ptr<Api::ICrossContext>& Context() const { return m_context; }

private:
    Settings m_settings;
    PresetGetter m_preset;
    std::shared_ptr<Api::ICrossContext> m_context;
};

struct CrossFacadeFactory {
    static std::shared_ptr<ICrossFacade> Create(std::shared_ptr<Api::IRemotePlatform> remotePlatform);
    // The preset object becomes the engine side's object -1.
    static std::shared_ptr<ICrossFacade> Create(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                                                Api::TypedObject presetObject);
};

}  // namespace Kestrin::Cross::Export
