#include "sdk/cross/NativeProxy.h"

#include "platform/base/Redact.h"
#include "platform/engine/Log.h"

namespace Kestrin::Cross::Impl {

BaseNativeProxy::~BaseNativeProxy() {
    if (!_crossContext) {
        return;
    }
    try {
        if (auto remote = _crossContext->RemotePlatform()) {
            remote->UnRef(__ref);
        }
    } catch (...) {
        farsail::engine::Log::Error(
            farsail::Redact("cross: release of remote object " + std::to_string(__ref) +
                            " failed: " + DescribeException(std::current_exception())));
    }
}

Box NativeInvocationHandler::InnerInvokeBox(Api::ICrossContext& context, int64_t objRef,
                                            const std::string& methodName,
                                            const std::vector<Api::Text>& texts, const TypeDesc& result) {
    Api::CallReply reply = context.RemotePlatform()->Invoke(objRef, methodName, texts);
    auto& converter = *context.Converter();
    if (reply.error) {
        Box error = converter.StringToValue(&TypeOf<std::exception_ptr>(), reply.error);
        auto raised = error.Get<std::exception_ptr>();
        if (!raised) {
            throw CrossException("remote call " + methodName + " failed");
        }
        std::rethrow_exception(raised);
    }
    return converter.StringToValue(&result, reply.result);
}

Box NativeInvocationHandler::InvokeBoxed(Api::ICrossContext& context, int64_t objRef,
                                         const std::string& methodName,
                                         const std::vector<const TypeDesc*>& params,
                                         const std::vector<Box>& args, const TypeDesc& result) {
    std::vector<Api::Text> texts;
    texts.reserve(params.size());
    auto& converter = *context.Converter();
    for (size_t i = 0; i < params.size(); ++i) {
        texts.emplace_back(converter.ValueToString(*params[i], i < args.size() ? args[i] : Box()));
    }
    return InnerInvokeBox(context, objRef, methodName, texts, result);
}

}  // namespace Kestrin::Cross::Impl
