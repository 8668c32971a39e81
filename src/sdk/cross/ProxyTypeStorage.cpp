/*
 * Maps interface descriptors to proxy classes and builds proxy objects from them. Put stores an
 * entry, GetProxyTypeData looks it up, and Get runs the stored getter. GetType returns the class
 * descriptor instead, closing a generic one over the arguments of the requested type.
 */
#include "sdk/cross/ProxyTypeStorage.h"

namespace Kestrin::Cross::Export {

void ProxyTypeStorage::Put(const TypeDesc& interfaceType, const TypeDesc& classType,
                           Api::MethodAliasMap aliases) {
    const TypeDesc* cls = &classType;
    // The getter keeps a pointer to the class descriptor, so that descriptor must outlive the
    // entry.
    auto getter = [cls](const std::vector<const TypeDesc*>&) -> Box {
        if (cls->create == nullptr) {
            throw InvalidOperationException("No parameterless constructor defined for type '" + cls->name +
                                            "'.");
        }
        return cls->create();
    };
    _dict[&interfaceType] =
        std::make_shared<const ProxyTypeData>(interfaceType, getter, classType, std::move(aliases));
}

std::shared_ptr<const ProxyTypeData> ProxyTypeStorage::GetProxyTypeData(const TypeDesc& type) const {
    // Keys are descriptor addresses, so constructed instances share the entry of their definition.
    const TypeDesc* key = type.IsConstructedGeneric() ? type.definition : &type;
    auto it = _dict.find(key);
    return it == _dict.end() ? nullptr : it->second;
}

Box ProxyTypeStorage::Get(const TypeDesc& type) const {
    auto data = GetProxyTypeData(type);
    if (!data) {
        throw KeyNotFoundException("The given key '" + type.name + "' was not present in the dictionary.");
    }
    return data->GetterFunc()({});
}

std::function<void()> ProxyTypeStorage::OnProvide(Api::ICrossContext& context) {
    context.SetStorage(shared_from_this());
    return [] {};
}

const TypeDesc* ProxyTypeStorageExtension::GetType(const Api::IProxyTypeStorage* proxyTypeStorage,
                                                   const TypeDesc& type) {
    if (proxyTypeStorage == nullptr) {
        throw InvalidOperationException("proxyTypeStorage != null");
    }
    auto data = proxyTypeStorage->GetProxyTypeData(type);
    if (!data) {
        return nullptr;
    }
    const TypeDesc& cls = data->ClassType();
    // A class that is not an open definition serves as it stands, even for a constructed
    // interface.
    if (!type.IsConstructedGeneric() || !cls.isDefinition) {
        return &cls;
    }
    const TypeDesc* closed = type.closedProxy != nullptr ? type.closedProxy() : nullptr;
    // The closed class counts only if it comes from the registered definition; a mismatch gives
    // null, like an unregistered type.
    return closed != nullptr && closed->definition == &cls ? closed : nullptr;
}

}  // namespace Kestrin::Cross::Export
