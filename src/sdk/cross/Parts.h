#pragma once
// The four attachable parts of a call context: converter, local platform,
// reference table and proxy registry, and the context that ties them together.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Export {

// Service interface -> proxy class and method aliases. A generic interface is
// registered by its definition.
class ProxyTypeStorage : public Api::IProxyTypeStorage,
                         public Api::IAttachCrossContext,
                         public std::enable_shared_from_this<ProxyTypeStorage> {
public:
    // Replaces an earlier entry for the same interface.
    void Put(const TypeDesc& interfaceType, const TypeDesc& classType, Api::MethodAliasMap aliases) override;
    std::shared_ptr<const ProxyTypeData> GetProxyTypeData(const TypeDesc& type) const override;
    // A new object of the class registered for the type; an unregistered type is an error.
    Box Get(const TypeDesc& type) const;
    template <class T>
    std::shared_ptr<T> Get() const {
        return Get(TypeOf<T>()).template Get<std::shared_ptr<T>>();
    }
    template <class T>
    void Get(std::shared_ptr<T>& out) const {
        out = Get<T>();
    }
    size_t Count() const { return _dict.size(); }

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    std::unordered_map<const TypeDesc*, std::shared_ptr<const ProxyTypeData>> _dict;
};

struct ProxyTypeStorageExtension {
    // The proxy class for a type: a constructed generic type gives the class
    // registered for its definition closed over its arguments; none when unregistered.
    static const TypeDesc* GetType(const Api::IProxyTypeStorage* proxyTypeStorage, const TypeDesc& type);
};

}  // namespace Kestrin::Cross::Export

namespace Kestrin::Cross::Impl {

// The table of engine-side objects the Java side may call. Ids run 0, 1, 2, ...
// and are never given twice; -1 holds the preset object.
class DefaultReferenceManager : public Api::IReferenceManager,
                                public Api::IAttachCrossContext,
                                public std::enable_shared_from_this<DefaultReferenceManager> {
public:
    int64_t Ref(const TypeDesc& type, Box object) override;
    // Unknown ids are ignored.
    void UnRef(int64_t id) override;
    // An unknown id fails with "objRef: {id} not found!".
    Api::TypedObject Get(int64_t id) const override;
    void PutPresetObject(Api::TypedObject object) override;
    // Entries held now (the preset included).
    size_t LiveCount() const;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    mutable std::mutex m_lock;
    int64_t _currentRef = 0;
    std::unordered_map<int64_t, Api::TypedObject> _reg;
};

class DefaultConverter : public Api::IConverter,
                         public Api::IAttachCrossContext,
                         public std::enable_shared_from_this<DefaultConverter> {
public:
    DefaultConverter();

    void SetTypeConvert(const Api::FromRemoteDict* fromRemote, const Api::ToRemoteDict* toRemote) override;
    Box StringToValue(const TypeDesc* type, const Api::Text& text) override;
    std::string ValueToString(const TypeDesc& type, const Box& value) override;
    Box GetRemotePresetObject(const TypeDesc& type) override;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    std::string ReferenceText(const TypeDesc& type, const Box& value);
    static std::string JsonText(const TypeDesc& type, const Box& value);
    Box BindProxy(const TypeDesc& type, const TypeDesc& proxyClass, const std::string& text);

    std::unordered_map<const TypeDesc*, Api::ToRemoteConvert> _toNativeForceTransformerDict;
    std::unordered_map<const TypeDesc*, Api::FromRemoteConvert> _fromNativeForceTransformerDict;
    std::shared_ptr<Api::IReferenceManager> ReferenceManager;
    std::shared_ptr<Api::IProxyTypeStorage> ProxyTypeStorage;
    Api::ICrossContext* CrossContext = nullptr;
};

// Executes calls from the Java side on objects of the reference table.
class DefaultLocalPlatform : public Api::ILocalPlatform,
                             public Api::IAttachCrossContext,
                             public std::enable_shared_from_this<DefaultLocalPlatform> {
public:
    // The error text of the reply is always null; failures are raised.
    Api::CallReply Invoke(int64_t objRef, const std::string& funcName, const std::vector<Api::Text>& argStrings) override;
    void UnRef(int64_t id) override;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    std::shared_ptr<Api::IReferenceManager> ReferenceManager;
    std::shared_ptr<Api::IConverter> Converter;
    std::shared_ptr<Api::IProxyTypeStorage> ProxyTypeStorage;
};

class CrossContext : public Api::ICrossContext {
public:
    // Builds the fixed four parts, attaches them in order and runs their deferred
    // steps. Make contexts with std::make_shared.
    explicit CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform);
    // The same over the given parts, in their order.
    CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                 const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts);

    void SetReferenceManager(std::shared_ptr<Api::IReferenceManager> value) override { m_references = std::move(value); }
    std::shared_ptr<Api::IReferenceManager> ReferenceManager() const override { return m_references; }
    void SetRemotePlatform(std::shared_ptr<Api::IRemotePlatform> value) override { m_remote = std::move(value); }
    std::shared_ptr<Api::IRemotePlatform> RemotePlatform() const override { return m_remote; }
    void SetConverter(std::shared_ptr<Api::IConverter> value) override { m_converter = std::move(value); }
    std::shared_ptr<Api::IConverter> Converter() const override { return m_converter; }
    void SetLocalPlatform(std::shared_ptr<Api::ILocalPlatform> value) override { m_local = std::move(value); }
    std::shared_ptr<Api::ILocalPlatform> LocalPlatform() const override { return m_local; }
    void SetStorage(std::shared_ptr<Api::IProxyTypeStorage> value) override { m_storage = std::move(value); }
    std::shared_ptr<Api::IProxyTypeStorage> Storage() const override { return m_storage; }

    // The settings step, run once at setup: the proxy maps into the registry, then
    // both preset dictionaries into the converter.
    void BaseSettings(const std::vector<Export::ProxyMap>& maps,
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
