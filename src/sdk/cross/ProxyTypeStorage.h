#pragma once
// The proxy registry: which proxy class stands for which interface, with the
// Java names of its methods.
#include <memory>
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
