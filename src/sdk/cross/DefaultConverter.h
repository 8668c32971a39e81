#pragma once
// Value conversion between values of declared types and call texts.
#include <memory>
#include <string>
#include <unordered_map>

#include "sdk/cross/Api.h"

namespace Kestrin::Cross::Impl {

class DefaultConverter : public Api::IConverter,
                         public Api::IAttachCrossContext,
                         public std::enable_shared_from_this<DefaultConverter> {
public:
    DefaultConverter();

    void SetTypeConvert(const Api::FromRemoteDict* fromRemote, const Api::ToRemoteDict* toRemote) override;
    Box StringToValue(const TypeDesc* type, const Api::Text& text) override;
    std::string ValueToString(const TypeDesc& type, const Box& value) override;
    Box GetRemotePresetObject(const TypeDesc& type) override;

    std::function<void()> OnProvide(Api::ICrossContext& context) override;

private:
    std::string ReferenceText(const TypeDesc& type, const Box& value);
    static std::string JsonText(const TypeDesc& type, const Box& value);
    Box BindProxy(const TypeDesc& type, const TypeDesc& proxyClass, const std::string& text);

    std::unordered_map<const TypeDesc*, Api::ToRemoteConvert> _toNativeForceTransformerDict;
    std::unordered_map<const TypeDesc*, Api::FromRemoteConvert> _fromNativeForceTransformerDict;
    std::shared_ptr<Api::IReferenceManager> ReferenceManager;
    std::shared_ptr<Api::IProxyTypeStorage> ProxyTypeStorage;
    Api::ICrossContext* CrossContext = nullptr;
};

}  // namespace Kestrin::Cross::Impl
