#pragma once
// Executes calls that arrive from the Java side on objects of the reference table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Impl {

// Executes calls from the Java side on objects of the reference table.
class DefaultLocalPlatform : public Api::ILocalPlatform,
                             public Api::IAttachCrossContext,
                             public std::enable_shared_from_this<DefaultLocalPlatform> {
public:
    // The error text of the reply is always null; failures are raised.
    Api::CallReply Invoke(int64_t objRef, const std::string& funcName,
                          const std::vector<Api::Text>& argStrings) override;
    void UnRef(int64_t id) override;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    std::shared_ptr<Api::IReferenceManager> ReferenceManager;
    std::shared_ptr<Api::IConverter> Converter;
    std::shared_ptr<Api::IProxyTypeStorage> ProxyTypeStorage;
};

}  // namespace Kestrin::Cross::Impl
