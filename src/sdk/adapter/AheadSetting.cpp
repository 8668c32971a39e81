/*
 * Supplies the SDK bridge with its preset value conversions and with the proxy maps that tie each
 * interface to its proxy class and Java method names. FromRemote and ToRemote fill dictionaries
 * keyed by type, whose entries do the work later, when a value is converted. The registry half
 * rests on two tables, ProxyClassMarks and InterfaceMarks, each built on first use and constant
 * afterwards. GetMethodsDic joins them for the pairs it is given: BaseProxyTypes passes the
 * promise pairs, ServiceMap passes a pair for every mark. Type descriptors are matched by address,
 * so a pair must name its proxy class exactly as the mark does.
 */
#include "sdk/adapter/AheadSetting.h"

#include "sdk/Proxies.gen.h"
#include "sdk/adapter/Boxes.h"
#include "sdk/adapter/Marks.h"
#include "sdk/adapter/Preset.h"
#include "sdk/adapter/ServiceManager.h"
#include "sdk/cross/Helpers.h"

namespace Tempra::Adapter {

namespace Cross = Kestrin::Cross;
using Cross::Api::Text;

// A strong capture here would form a cycle through the converter, and neither the context nor the
// dictionary would be released.
Cross::Api::FromRemoteDict AheadSetting::FromRemote(std::shared_ptr<Cross::Api::ICrossContext> context) {
    // The dictionary lives in the context's converter: hold the context weakly.
    std::weak_ptr<Cross::Api::ICrossContext> weak = context;
    // One lambda serves all the callable rows because it works from the exact type handed in, not
    // from the row's key, which for the generic rows is only a definition.
    auto callable = [weak](const Cross::TypeDesc& exact, const Text& text) {
        // The locked pointer keeps the context alive until remoteCallable returns; a conversion
        // requested after the context is gone throws.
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
    // An error text that cannot be read still converts: CreateNativeEx then returns the unknown
    // error, so the receiver gets an exception value either way.
    dict.emplace_back(&Cross::TypeOf<std::exception_ptr>(), [](const Cross::TypeDesc&, const Text& text) {
        Cross::Impl::TempraLogger::Log("fromRemoteConvertDic s = " + *text);
        return Cross::Box::Of<std::exception_ptr>(
            std::make_exception_ptr(Base::NativeEx::CreateNativeEx(*text)));
    });
    // The comparison is exact: "true" gives true, while "True", "1" or an empty text gives false
    // without an error.
    dict.emplace_back(&Cross::TypeOf<Base::Boxed::CrossBool>(), [](const Cross::TypeDesc&, const Text& text) {
        return Cross::Box::Of(std::make_shared<Base::Boxed::CrossBool>(*text == "true"));
    });
    // The text is ignored and the result is an empty box, not a CrossVoid object.
    dict.emplace_back(&Cross::TypeOf<Base::Boxed::CrossVoid>(),
                      [](const Cross::TypeDesc&, const Text&) { return Cross::Box(); });
    return dict;
}

Cross::Api::ToRemoteDict AheadSetting::ToRemote(std::shared_ptr<Cross::Api::IReferenceManager> references) {
    // The reference table is captured strongly, unlike the context in FromRemote, so it lives as
    // long as any copy of this lambda.
    auto action = [references](const Cross::TypeDesc& exact, const Cross::Box& value) {
        if (exact.engineActionText == nullptr) {
            throw Cross::InvalidOperationException("no engine action for " + exact.name);
        }
        return exact.engineActionText(value, *references);
    };
    // Func types have no row here, although FromRemote accepts them.
    Cross::Api::ToRemoteDict dict;
    dict.emplace_back(&Cross::TypeOf<std::function<void()>>(), action);
    dict.emplace_back(&Preset::ActionDefinition<1>(), action);
    dict.emplace_back(&Preset::ActionDefinition<2>(), action);
    dict.emplace_back(&Preset::ActionDefinition<3>(), action);
    dict.emplace_back(&Preset::ActionDefinition<4>(), action);
    return dict;
}

}  // namespace Tempra::Adapter

// ---------------------------------------------------------------- registry

namespace Tempra::Adapter {

namespace {

namespace Cross = Kestrin::Cross;
namespace Proxies = OmTechnology::Adapter::Gen;
namespace PresetObject = OmTechnology::TempraSDK::Services::PresetObject;

// Every class carrying GenProxyClass: the generated service proxies, then the promise
// proxies and the service manager's.
const std::vector<GenProxyClass>& ProxyClassMarks() {
    // GetMethodsDic holds pointers to elements of this vector while it works, so nothing may be
    // added once it is built.
    static const std::vector<GenProxyClass> marks = [] {
        std::vector<GenProxyClass> all = Adapter::Gen::ServiceProxyClasses();
        all.emplace_back(Cross::DefinitionOf<Base::Api::IAwaitable>(),
                         Cross::DefinitionOf<Proxies::GenClass_IAwaitable_1>(), true);
        all.emplace_back(Cross::DefinitionOf<Base::Api::IAwaiter>(),
                         Cross::DefinitionOf<Proxies::GenClass_IAwaiter_1>(), true);
        all.emplace_back(Cross::TypeOf<Base::Api::IDisposable>(),
                         Cross::TypeOf<Proxies::GenClass_IDisposable>(), false);
        all.emplace_back(Cross::TypeOf<PresetObject::IServiceManager>(),
                         Cross::TypeOf<Services::PresetObject::ServiceManagerProxy>(), false);
        return all;
    }();
    return marks;
}

// The public methods of every interface a proxy stands for, with their marks.
const std::vector<MarkedInterface>& InterfaceMarks() {
    static const std::vector<MarkedInterface> marks = [] {
        std::vector<MarkedInterface> all = Adapter::Gen::ServiceInterfaces();
        auto marked = [](const char* alias) { return NativeProxyMethodAttribute{alias}; };
        all.push_back({&Cross::DefinitionOf<Base::Api::IAwaitable>(), {{"Await", marked("await")}}});
        all.push_back({&Cross::DefinitionOf<Base::Api::IAwaiter>(),
                       {{"OnSuccess", marked("onSuccess")},
                        {"OnError", marked("onError")},
                        {"OnSubscribe", marked("onSubscribe")}}});
        all.push_back({&Cross::TypeOf<Base::Api::IDisposable>(),
                       {{"Cancel", marked("cancel")}, {"IsCanceled", marked("isCanceled")}}});
        // The service manager's contract crosses unmarked: its methods have no Java names.
        all.push_back({&Cross::TypeOf<PresetObject::IServiceManager>(),
                       {{"GetService", std::nullopt}, {"GetService", std::nullopt}}});
        return all;
    }();
    return marks;
}

}  // namespace

// Works in two steps per pair: find the mark of the proxy class, then collect the aliases of the
// interface that mark names. One missing mark throws and no maps are returned.
std::vector<Cross::Export::ProxyMap> ProxyInfoHelper::GetMethodsDic(const ProxyPairs& pairs) {
    std::vector<Cross::Export::ProxyMap> maps;
    maps.reserve(pairs.size());
    for (const auto& [api, impl] : pairs) {
        const GenProxyClass* mark = nullptr;
        // The scan does not stop at a match, so if a class were marked twice the last mark would
        // count.
        for (const GenProxyClass& m : ProxyClassMarks()) {
            if (m.ImplType == impl)
                mark = &m;
        }
        if (mark == nullptr) {
            throw Cross::InvalidOperationException("GenProxyClass not found on " + impl->name);
        }
        Cross::Api::MethodAliasMap aliases;
        // The aliases follow the mark's interface, not the pair's key; the two must agree for the
        // map to be consistent.
        for (const MarkedInterface& i : InterfaceMarks()) {
            if (i.Type != mark->ApiType)
                continue;
            // Keys are Java names and values are the interface's own: IAwaiter yields onSuccess ->
            // OnSuccess, onError -> OnError and onSubscribe -> OnSubscribe. Unmarked methods are
            // skipped, so the service manager ends with an empty dictionary and still gets its
            // map.
            for (const InterfaceMethod& method : i.Methods) {
                if (method.Mark)
                    aliases[method.Mark->Alias] = method.Name;
            }
        }
        maps.emplace_back(*api, *impl, std::move(aliases));
    }
    return maps;
}

// Each proxy class listed here also needs a row in ProxyClassMarks, or BaseProxyTypes throws.
const ProxyPairs& AheadSetting::BaseProxyDict() {
    static const ProxyPairs pairs = [] {
        ProxyPairs p;
        p.emplace(&Cross::DefinitionOf<Base::Api::IAwaitable>(),
                  &Cross::DefinitionOf<Proxies::GenClass_IAwaitable_1>());
        p.emplace(&Cross::DefinitionOf<Base::Api::IAwaiter>(),
                  &Cross::DefinitionOf<Proxies::GenClass_IAwaiter_1>());
        p.emplace(&Cross::TypeOf<Base::Api::IDisposable>(), &Cross::TypeOf<Proxies::GenClass_IDisposable>());
        return p;
    }();
    return pairs;
}

const std::vector<Cross::Export::ProxyMap>& AheadSetting::BaseProxyTypes() {
    static const std::vector<Cross::Export::ProxyMap> maps = ProxyInfoHelper::GetMethodsDic(BaseProxyDict());
    return maps;
}

// Follows the order of ProxyClassMarks, so the generated services come first; the promise pairs
// appear here as well as in BaseProxyTypes.
const std::vector<Cross::Export::ProxyMap>& AheadSetting::ServiceMap() {
    static const std::vector<Cross::Export::ProxyMap> maps = [] {
        ProxyPairs byApi;
        for (const GenProxyClass& mark : ProxyClassMarks()) {
            // A repeated interface throws out of the static's initializer, so nothing is cached
            // and the next call builds, and fails, again.
            if (!byApi.emplace(mark.ApiType, mark.ImplType).second) {
                throw Cross::ArgumentException("An item with the same key has already been added. Key: " +
                                               mark.ApiType->name);
            }
        }
        return ProxyInfoHelper::GetMethodsDic(byApi);
    }();
    return maps;
}

}  // namespace Tempra::Adapter
