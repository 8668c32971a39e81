/*
 * Builds a call context around a remote platform and hides it behind a facade made of two
 * functions. Both factory methods end in MakeFacade, which also gives the remote platform its way
 * back to the engine side.
 */
#include "sdk/cross/CrossFacade.h"

#include "sdk/cross/CrossContext.h"

namespace Kestrin::Cross::Export {

namespace {

std::shared_ptr<ICrossFacade> MakeFacade(std::shared_ptr<Impl::CrossContext> context) {
    // Without this link the remote platform has nobody to hand incoming calls to;
    // AndroidRemotePlatform then fails them with "no local platform".
    context->RemotePlatform()->SetLocalPlatform(context->LocalPlatform());
    // Both functions capture the shared pointer, so the context lives at least as long as the
    // facade.
    auto settings = [context](const std::vector<ProxyMap>& maps, const FromRemoteFactory& from,
                              const ToRemoteFactory& to) { context->BaseSettings(maps, from, to); };
    auto preset = [context](const TypeDesc& type) {
        return context->Converter()->GetRemotePresetObject(type);
    };
    return std::make_shared<DelegateCrossFacade>(settings, preset, context);
}

}  // namespace

std::shared_ptr<ICrossFacade> CrossFacadeFactory::Create(
    std::shared_ptr<Api::IRemotePlatform> remotePlatform) {
    return MakeFacade(std::make_shared<Impl::CrossContext>(std::move(remotePlatform)));
}

std::shared_ptr<ICrossFacade> CrossFacadeFactory::Create(std::shared_ptr<Api::IRemotePlatform> remotePlatform,
                                                         Api::TypedObject presetObject) {
    auto context = std::make_shared<Impl::CrossContext>(std::move(remotePlatform));
    // Stored before MakeFacade connects the local platform, so the object is in place by the time
    // an incoming call can ask for it.
    context->ReferenceManager()->PutPresetObject(std::move(presetObject));
    return MakeFacade(std::move(context));
}

}  // namespace Kestrin::Cross::Export
