#pragma once
// The registry marks of the SDK bridge: which proxy class stands for which remote
// interface, which interfaces cross the bridge with the Java names of their methods,
// and the service name of each service interface. The service rows are generated
// from schema/sdk (Registry.gen.cpp); the promise rows and the service manager's are
// added where the registry is built (AheadSetting).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/cross/TypeDesc.h"

namespace Tempra::Adapter {

// On a proxy class: the interface it stands for and the class itself.
struct GenProxyClass {
    // isGenericType (set on the awaitable and awaiter proxies) is not kept.
    GenProxyClass(const Kestrin::Cross::TypeDesc& apiType, const Kestrin::Cross::TypeDesc& implType,
                  bool /*isGenericType*/)
        : ApiType(&apiType), ImplType(&implType) {}
    const Kestrin::Cross::TypeDesc* ApiType;
    const Kestrin::Cross::TypeDesc* ImplType;
};

// On a method of a crossing interface: the name the Java side knows it by.
struct NativeProxyMethodAttribute {
    std::string Alias;
};

// On a service interface: the service name sent to the service manager.
class NativeAlias {
public:
    explicit NativeAlias(std::string alias) : m_alias(std::move(alias)) {}
    const std::string& Alias() const { return m_alias; }

private:
    std::string m_alias;
};

// A public method of an interface and its mark, when it has one.
struct InterfaceMethod {
    std::string Name;
    std::optional<NativeProxyMethodAttribute> Mark;
};

// An interface carrying NativeProxyAttribute, with its public methods in declared order.
struct MarkedInterface {
    const Kestrin::Cross::TypeDesc* Type;
    std::vector<InterfaceMethod> Methods;
};

struct AliasedInterface {
    const Kestrin::Cross::TypeDesc* Type;
    NativeAlias Mark;
};

namespace Gen {
// The 47 service proxies, the 47 service interfaces and their service names.
const std::vector<GenProxyClass>& ServiceProxyClasses();
const std::vector<MarkedInterface>& ServiceInterfaces();
const std::vector<AliasedInterface>& ServiceAliases();
}  // namespace Gen

}  // namespace Tempra::Adapter
