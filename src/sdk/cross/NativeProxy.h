#pragma once
// Remote proxies: engine-side stand-ins for objects of the Java side, and the one
// routine through which every proxy calls.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Impl {

class BaseNativeProxy : public virtual Api::IRemoteProxy {
    KESTRIN_CROSS_TYPE(BaseNativeProxy, "Kestrin.Cross.Impl.BaseNativeProxy")
public:
    BaseNativeProxy() = default;
    BaseNativeProxy(const BaseNativeProxy&) = delete;
    BaseNativeProxy& operator=(const BaseNativeProxy&) = delete;
    // The end of the proxy's life releases the Java-side object, from whatever
    // thread drops the last owner; a proxy without a context releases nothing.
    ~BaseNativeProxy() override;

    void SetCrossContext(std::shared_ptr<Api::ICrossContext> context) override {
        _crossContext = std::move(context);
    }

    int64_t __ref = 0;
    std::string __type;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("__ref", &BaseNativeProxy::__ref),
                               farsail::json::Field("__type", &BaseNativeProxy::__type));
    }

protected:
    std::shared_ptr<Api::ICrossContext> _crossContext;
};

struct NativeInvocationHandler {
    // One string call: each argument converted by its declared type P, the reply
    // converted to R. An error reply raises the converted error.
    template <class R, class... P>
    static R Invoke(const std::shared_ptr<Api::ICrossContext>& context, int64_t objRef,
                    const std::string& methodName, const P&... p) {
        static_assert(sizeof...(P) <= 5, "remote calls take at most five arguments");
        std::vector<Api::Text> texts;
        texts.reserve(sizeof...(P));
        if constexpr (sizeof...(P) > 0) {
            auto& converter = *context->Converter();
            (texts.emplace_back(converter.ValueToString(TypeOf<P>(), Box::Of<P>(p))), ...);
        }
        return InnerInvoke<R>(*context, objRef, methodName, texts);
    }

    // The same with arguments already boxed under the given declared types.
    static Box InvokeBoxed(Api::ICrossContext& context, int64_t objRef, const std::string& methodName,
                           const std::vector<const TypeDesc*>& params, const std::vector<Box>& args,
                           const TypeDesc& result);

private:
    template <class R>
    static R InnerInvoke(Api::ICrossContext& context, int64_t objRef, const std::string& methodName,
                         const std::vector<Api::Text>& texts) {
        Box value = InnerInvokeBox(context, objRef, methodName, texts, TypeOf<R>());
        return value.Get<R>();
    }
    static Box InnerInvokeBox(Api::ICrossContext& context, int64_t objRef, const std::string& methodName,
                              const std::vector<Api::Text>& texts, const TypeDesc& result);
};

}  // namespace Kestrin::Cross::Impl
