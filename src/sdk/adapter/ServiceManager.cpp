/*
 * Turns a request for an interface type into a call on the Java side. The type's service name
 * comes from a table built once from ServiceAliases, and InvokeBoxed sends it with the requested
 * type as the result type.
 */
#include "sdk/adapter/ServiceManager.h"

#include "platform/base/NumberFormat.h"
#include "sdk/adapter/Marks.h"
#include "sdk/cross/Helpers.h"

namespace Tempra::Services::PresetObject {

namespace Cross = Kestrin::Cross;

const std::map<const Cross::TypeDesc*, std::string>& ServiceManagerProxy::_apiNameMappings() {
    static const std::map<const Cross::TypeDesc*, std::string> names = [] {
        std::map<const Cross::TypeDesc*, std::string> m;
        for (const Adapter::AliasedInterface& row : Adapter::Gen::ServiceAliases()) {
            // The key is the descriptor's address, so a lookup must pass the same object the alias
            // row points to. If a type occurs twice, the later alias wins.
            m[row.Type] = row.Mark.Alias();
        }
        return m;
    }();
    return names;
}

std::string ServiceManagerProxy::Type2ApiName(const Cross::TypeDesc& type) {
    auto it = _apiNameMappings().find(&type);
    if (it == _apiNameMappings().end()) {
        throw Cross::KeyNotFoundException("type:" + type.name + " not found!");
    }
    return it->second;
}

Cross::Box ServiceManagerProxy::GetService(const Cross::TypeDesc& type) {
    // Resolved first, so a type without a name throws before anything is logged or sent.
    const std::string name = Type2ApiName(type);
    Cross::Impl::TempraLogger::Log("GetService __ref = " + farsail::Format(__ref) + ", apiName = " + name);
    return Cross::Impl::NativeInvocationHandler::InvokeBoxed(*_crossContext, __ref, "findDefaultService",
                                                             {&Cross::TypeOf<std::string>()},
                                                             {Cross::Box::Of<std::string>(name)}, type);
}

Cross::Box ServiceManagerProxy::GetService(const Cross::TypeDesc& type, const std::string& extra) {
    const std::string name = Type2ApiName(type);
    Cross::Impl::TempraLogger::Log("GetService __ref = " + farsail::Format(__ref) + ", apiName = " + name +
                                   ", extra = " + extra);
    // The type list and the box list must agree in count and order: name, then extra.
    return Cross::Impl::NativeInvocationHandler::InvokeBoxed(
        *_crossContext, __ref, "findService", {&Cross::TypeOf<std::string>(), &Cross::TypeOf<std::string>()},
        {Cross::Box::Of<std::string>(name), Cross::Box::Of<std::string>(extra)}, type);
}

}  // namespace Tempra::Services::PresetObject
