#pragma once
// The parts of the string-call layer and the records they share. One call context
// ties one remote platform to one converter, one reference table, one local
// platform and one proxy registry.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/cross/TypeDesc.h"

namespace Kestrin::Cross::Api {

struct GlobalDefine {
    // Id of a side's preset object, reachable without being announced.
    static constexpr int64_t REF_PRESET = -1;
    // Id held by a reference text that was never filled.
    static constexpr int64_t REF_DEFAULT = -10000;
    static constexpr std::string_view TYPE_ENGINE = "engine";
    static constexpr std::string_view TYPE_NATIVE = "remotePlatform";
};

// A text that may be null.
using Text = std::optional<std::string>;

// The answer of a call: result text and error text, either may be null.
struct CallReply {
    Text result;
    Text error;
};

// An object as registered: the type it was sent under and the object.
struct TypedObject {
    const TypeDesc* type = nullptr;
    Box value;
};

using FromRemoteConvert = std::function<Box(const TypeDesc& exact, const Text& text)>;
using ToRemoteConvert = std::function<std::string(const TypeDesc& exact, const Box& value)>;
// Dictionaries of per-type converters, in their order.
using FromRemoteDict = std::vector<std::pair<const TypeDesc*, FromRemoteConvert>>;
using ToRemoteDict = std::vector<std::pair<const TypeDesc*, ToRemoteConvert>>;

// Java method name (alias) -> engine-side method name.
using MethodAliasMap = std::map<std::string, std::string>;

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual CallReply Invoke(int64_t id, const std::string& method, const std::vector<Text>& args) = 0;
    virtual void UnRef(int64_t id) = 0;
};

// Executes calls that arrive from the Java side.
class ILocalPlatform : public IPlatform {};

// Sends calls to the Java side.
class IRemotePlatform : public IPlatform {
public:
    virtual void SetLocalPlatform(std::shared_ptr<ILocalPlatform> local) = 0;
    virtual std::shared_ptr<ILocalPlatform> LocalPlatform() const = 0;
};

class IReferenceManager {
public:
    virtual ~IReferenceManager() = default;
    virtual int64_t Ref(const TypeDesc& type, Box object) = 0;
    virtual void UnRef(int64_t id) = 0;
    virtual TypedObject Get(int64_t id) const = 0;
    virtual void PutPresetObject(TypedObject object) = 0;
};

class IConverter {
public:
    virtual ~IConverter() = default;
    virtual void SetTypeConvert(const FromRemoteDict* fromRemote, const ToRemoteDict* toRemote) = 0;
    virtual Box StringToValue(const TypeDesc* type, const Text& text) = 0;
    virtual std::string ValueToString(const TypeDesc& type, const Box& value) = 0;
    virtual Box GetRemotePresetObject(const TypeDesc& type) = 0;
};

}  // namespace Kestrin::Cross::Api

namespace Kestrin::Cross::Export {

// A service interface, its proxy class and the Java names of its methods.
class ProxyMap {
public:
    ProxyMap(const TypeDesc& apiType, const TypeDesc& implType, Api::MethodAliasMap methods)
        : m_api(&apiType), m_impl(&implType), m_methods(std::move(methods)) {}
    const TypeDesc& ApiType() const { return *m_api; }
    const TypeDesc& ImplType() const { return *m_impl; }
    const Api::MethodAliasMap& MethodsDic() const { return m_methods; }

private:
    const TypeDesc* m_api;
    const TypeDesc* m_impl;
    Api::MethodAliasMap m_methods;
};

// One registry entry.
class ProxyTypeData {
public:
    using Getter = std::function<Box(const std::vector<const TypeDesc*>& typeArguments)>;
    ProxyTypeData(const TypeDesc& interfaceType, Getter getter, const TypeDesc& classType,
                  Api::MethodAliasMap aliases)
        : m_interface(&interfaceType),
          m_getter(std::move(getter)),
          m_class(&classType),
          m_aliases(std::move(aliases)) {}
    const TypeDesc& InterfaceType() const { return *m_interface; }
    const Getter& GetterFunc() const { return m_getter; }
    const TypeDesc& ClassType() const { return *m_class; }
    const Api::MethodAliasMap& MethodAliasDict() const { return m_aliases; }

private:
    const TypeDesc* m_interface;
    Getter m_getter;
    const TypeDesc* m_class;
    Api::MethodAliasMap m_aliases;
};

}  // namespace Kestrin::Cross::Export

namespace Kestrin::Cross::Api {

class IProxyTypeStorage {
public:
    virtual ~IProxyTypeStorage() = default;
    virtual void Put(const TypeDesc& interfaceType, const TypeDesc& classType, MethodAliasMap aliases) = 0;
    // A constructed generic type is looked up by its definition; null when unregistered.
    virtual std::shared_ptr<const Export::ProxyTypeData> GetProxyTypeData(const TypeDesc& type) const = 0;
};

class ICrossContext : public std::enable_shared_from_this<ICrossContext> {
public:
    virtual ~ICrossContext() = default;
    virtual void SetReferenceManager(std::shared_ptr<IReferenceManager> value) = 0;
    virtual std::shared_ptr<IReferenceManager> ReferenceManager() const = 0;
    virtual void SetRemotePlatform(std::shared_ptr<IRemotePlatform> value) = 0;
    virtual std::shared_ptr<IRemotePlatform> RemotePlatform() const = 0;
    virtual void SetConverter(std::shared_ptr<IConverter> value) = 0;
    virtual std::shared_ptr<IConverter> Converter() const = 0;
    virtual void SetLocalPlatform(std::shared_ptr<ILocalPlatform> value) = 0;
    virtual std::shared_ptr<ILocalPlatform> LocalPlatform() const = 0;
    virtual void SetStorage(std::shared_ptr<IProxyTypeStorage> value) = 0;
    virtual std::shared_ptr<IProxyTypeStorage> Storage() const = 0;
};

// Every remote proxy: the context is set once the proxy is made.
class IRemoteProxy : public virtual Object {
    KESTRIN_CROSS_INTERFACE(IRemoteProxy, "Kestrin.Cross.Api.IRemoteProxy")

    virtual void SetCrossContext(std::shared_ptr<ICrossContext> context) = 0;
};

// A part that registers itself in a context; the step it returns runs once every
// part has registered.
class IAttachCrossContext {
public:
    virtual ~IAttachCrossContext() = default;
    virtual std::function<void()> OnProvide(ICrossContext& context) = 0;
};

}  // namespace Kestrin::Cross::Api
