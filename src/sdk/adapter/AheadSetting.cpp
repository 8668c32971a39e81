#include "sdk/adapter/AheadSetting.h"

#include "sdk/adapter/Boxes.h"
#include "sdk/adapter/Preset.h"
#include "sdk/cross/Helpers.h"

namespace Tempra::Adapter {

namespace Cross = Kestrin::Cross;
using Cross::Api::Text;

Cross::Api::FromRemoteDict AheadSetting::FromRemote(std::shared_ptr<Cross::Api::ICrossContext> context) {
    // The dictionary lives in the context's converter: hold the context weakly.
    std::weak_ptr<Cross::Api::ICrossContext> weak = context;
    auto callable = [weak](const Cross::TypeDesc& exact, const Text& text) {
        auto ctx = weak.lock();
        if (!ctx)
            throw Cross::InvalidOperationException("crossContext != null");
        if (exact.remoteCallable == nullptr) {
            throw Cross::InvalidOperationException("no remote form for " + exact.name);
        }
        return exact.remoteCallable(*text, *ctx);
    };
    Cross::Api::FromRemoteDict dict;
    dict.emplace_back(&Cross::TypeOf<std::function<void()>>(), callable);
    dict.emplace_back(&Preset::ActionDefinition<1>(), callable);
    dict.emplace_back(&Preset::ActionDefinition<2>(), callable);
    dict.emplace_back(&Preset::ActionDefinition<3>(), callable);
    dict.emplace_back(&Preset::ActionDefinition<4>(), callable);
    dict.emplace_back(&Preset::FuncDefinition<1>(), callable);
    dict.emplace_back(&Preset::FuncDefinition<2>(), callable);
    dict.emplace_back(&Preset::FuncDefinition<3>(), callable);
    dict.emplace_back(&Preset::FuncDefinition<4>(), callable);
    dict.emplace_back(&Preset::FuncDefinition<5>(), callable);
    dict.emplace_back(&Cross::TypeOf<std::exception_ptr>(), [](const Cross::TypeDesc&, const Text& text) {
        Cross::Impl::TempraLogger::Log("fromRemoteConvertDic s = " + *text);
        return Cross::Box::Of<std::exception_ptr>(
            std::make_exception_ptr(Base::NativeEx::CreateNativeEx(*text)));
    });
    dict.emplace_back(&Cross::TypeOf<Base::Boxed::CrossBool>(), [](const Cross::TypeDesc&, const Text& text) {
        return Cross::Box::Of(std::make_shared<Base::Boxed::CrossBool>(*text == "true"));
    });
    dict.emplace_back(&Cross::TypeOf<Base::Boxed::CrossVoid>(),
                      [](const Cross::TypeDesc&, const Text&) { return Cross::Box(); });
    return dict;
}

Cross::Api::ToRemoteDict AheadSetting::ToRemote(std::shared_ptr<Cross::Api::IReferenceManager> references) {
    auto action = [references](const Cross::TypeDesc& exact, const Cross::Box& value) {
        if (exact.engineActionText == nullptr) {
            throw Cross::InvalidOperationException("no engine action for " + exact.name);
        }
        return exact.engineActionText(value, *references);
    };
    Cross::Api::ToRemoteDict dict;
    dict.emplace_back(&Cross::TypeOf<std::function<void()>>(), action);
    dict.emplace_back(&Preset::ActionDefinition<1>(), action);
    dict.emplace_back(&Preset::ActionDefinition<2>(), action);
    dict.emplace_back(&Preset::ActionDefinition<3>(), action);
    dict.emplace_back(&Preset::ActionDefinition<4>(), action);
    return dict;
}

}  // namespace Tempra::Adapter
