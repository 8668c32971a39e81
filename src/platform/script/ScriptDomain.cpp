#include "platform/script/ScriptDomain.h"

#include <algorithm>

namespace farsail::script {

void ScriptDomain::RegisterCrossBindingAdaptor(std::shared_ptr<const CrossBindingAdaptor> adaptor) {
    std::string base = adaptor->BaseTypeName();
    auto it = std::find_if(m_adaptors.begin(), m_adaptors.end(),
                           [&](const auto& a) { return a->BaseTypeName() == base; });
    if (it != m_adaptors.end()) {
        *it = std::move(adaptor);
    } else {
        m_adaptors.push_back(std::move(adaptor));
    }
}

const CrossBindingAdaptor* ScriptDomain::FindAdaptor(std::string_view baseTypeName) const {
    for (const auto& a : m_adaptors) {
        if (a->BaseTypeName() == baseTypeName) {
            return a.get();
        }
    }
    return nullptr;
}

Result<std::shared_ptr<void>> ScriptDomain::InstantiateAdapted(std::string_view className,
                                                               std::string_view baseTypeName) {
    std::string base = NativeBaseOf(className);
    if (base != baseTypeName) {
        return Result<std::shared_ptr<void>>::Fail("class " + std::string(className) +
                                                   " does not derive from " + std::string(baseTypeName));
    }
    const CrossBindingAdaptor* adaptor = FindAdaptor(base);
    if (!adaptor) {
        return Result<std::shared_ptr<void>>::Fail("no cross-binding adaptor for " + base);
    }
    Result<ScriptObject> object = Instantiate(className);
    if (!object) {
        return object.failure();
    }
    return adaptor->CreateInstance(shared_from_this(), object.value());
}

}  // namespace farsail::script
