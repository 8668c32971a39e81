#pragma once
// The call context: one remote platform, one converter, one reference table, one
// local platform and one proxy registry, attached to each other in a fixed order.
#include <functional>
#include <memory>
#include <vector>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Impl {

class CrossContext : public Api::ICrossContext {
public:
    // Builds the fixed four parts, attaches them in order and runs their deferred
    // steps. Make contexts with std::make_shared.
    explicit CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform);
    // The same over the given parts, in their order.
    CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                 const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts);

    void SetReferenceManager(std::shared_ptr<Api::IReferenceManager> value) override {
        m_references = std::move(value);
    }
    std::shared_ptr<Api::IReferenceManager> ReferenceManager() const override { return m_references; }
    void SetRemotePlatform(std::shared_ptr<Api::IRemotePlatform> value) override {
        m_remote = std::move(value);
    }
    std::shared_ptr<Api::IRemotePlatform> RemotePlatform() const override { return m_remote; }
    void SetConverter(std::shared_ptr<Api::IConverter> value) override { m_converter = std::move(value); }
    std::shared_ptr<Api::IConverter> Converter() const override { return m_converter; }
    void SetLocalPlatform(std::shared_ptr<Api::ILocalPlatform> value) override { m_local = std::move(value); }
    std::shared_ptr<Api::ILocalPlatform> LocalPlatform() const override { return m_local; }
    void SetStorage(std::shared_ptr<Api::IProxyTypeStorage> value) override { m_storage = std::move(value); }
    std::shared_ptr<Api::IProxyTypeStorage> Storage() const override { return m_storage; }

    // The settings step, run once at setup: the proxy maps into the registry, then
    // both preset dictionaries into the converter.
    void BaseSettings(
        const std::vector<Export::ProxyMap>& maps,
        const std::function<Api::FromRemoteDict(std::shared_ptr<Api::ICrossContext>)>& fromRemote,
        const std::function<Api::ToRemoteDict(std::shared_ptr<Api::IReferenceManager>)>& toRemote);

private:
    void Attach(const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts);

    std::shared_ptr<Api::IReferenceManager> m_references;
    std::shared_ptr<Api::IRemotePlatform> m_remote;
    std::shared_ptr<Api::IConverter> m_converter;
    std::shared_ptr<Api::ILocalPlatform> m_local;
    std::shared_ptr<Api::IProxyTypeStorage> m_storage;
};

}  // namespace Kestrin::Cross::Impl
