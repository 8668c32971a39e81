/*
 * Ties the parts of the call layer together in two phases. Each part first registers itself in the
 * context, and only then do the returned steps run, so a step can fetch any other part whatever
 * the order. BaseSettings comes later, on a finished context, and fills the registry and the
 * converter.
 */
#include "sdk/cross/CrossContext.h"

#include "sdk/cross/DefaultConverter.h"
#include "sdk/cross/DefaultLocalPlatform.h"
#include "sdk/cross/DefaultReferenceManager.h"
#include "sdk/cross/ProxyTypeStorage.h"

namespace Kestrin::Cross::Impl {

CrossContext::CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform) {
    // Set before Attach, so a part can already find the remote platform while it registers.
    m_remote = std::move(remotePlatform);
    Attach({std::make_shared<DefaultConverter>(), std::make_shared<DefaultLocalPlatform>(),
            std::make_shared<DefaultReferenceManager>(), std::make_shared<Export::ProxyTypeStorage>()});
}

CrossContext::CrossContext(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                           const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts) {
    m_remote = std::move(remotePlatform);
    Attach(parts);
}

void CrossContext::Attach(const std::vector<std::shared_ptr<Api::IAttachCrossContext>>& parts) {
    std::vector<std::function<void()>> deferred;
    deferred.reserve(parts.size());
    for (const auto& part : parts) {
        deferred.push_back(part->OnProvide(*this));
    }
    for (const auto& step : deferred) {
        // A part with nothing left to do may return an empty function, which is skipped.
        if (step)
            step();
    }
}

void CrossContext::BaseSettings(
    const std::vector<Export::ProxyMap>& maps,
    const std::function<Api::FromRemoteDict(std::shared_ptr<Api::ICrossContext>)>& fromRemote,
    const std::function<Api::ToRemoteDict(std::shared_ptr<Api::IReferenceManager>)>& toRemote) {
    for (const auto& map : maps) {
        m_storage->Put(map.ApiType(), map.ImplType(), map.MethodsDic());
    }
    // An empty factory counts as an empty dictionary. shared_from_this needs a context already
    // owned by a shared_ptr, which is why this cannot happen in the constructor.
    Api::FromRemoteDict from = fromRemote ? fromRemote(shared_from_this()) : Api::FromRemoteDict{};
    Api::ToRemoteDict to = toRemote ? toRemote(m_references) : Api::ToRemoteDict{};
    // Both dictionaries are locals, so the converter must copy the pairs during this call and not
    // keep the pointers; DefaultConverter does copy them.
    m_converter->SetTypeConvert(&from, &to);
}

}  // namespace Kestrin::Cross::Impl
