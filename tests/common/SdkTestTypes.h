#pragma once
// Small contracts, records and proxies the call-layer tests send across.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/RemotePlatformDouble.h"
#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/Boxes.h"
#include "sdk/adapter/Preset.h"
#include "sdk/cross/CrossContext.h"
#include "sdk/cross/CrossFacade.h"
#include "sdk/cross/DefaultConverter.h"
#include "sdk/cross/DefaultReferenceManager.h"
#include "sdk/cross/NativeProxy.h"
#include "sdk/cross/ProxyTypeStorage.h"

namespace farsail::testing::sdk {

namespace KC = Kestrin::Cross;
using KC::Impl::NativeInvocationHandler;

// A record: crosses as JSON.
struct Rec : public virtual KC::Object {
    KESTRIN_CROSS_TYPE(Rec, "Tests.Rec")
public:
    int32_t Id = 0;
    std::string Name;
    std::shared_ptr<Rec> Next;
    std::vector<std::string> Tags;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("Id", &Rec::Id), farsail::json::Field("Name", &Rec::Name),
                               farsail::json::Field("Next", &Rec::Next),
                               farsail::json::Field("Tags", &Rec::Tags));
    }
};

class IEcho : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IEcho, "Tests.IEcho")
public:
    virtual int32_t Add(int32_t a, int32_t b) = 0;
    virtual void Say(std::string text) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IEcho, Add), KESTRIN_METHOD(IEcho, Say))
};

// A local implementation with a public method outside its contract.
class LocalEcho : public IEcho {
    KESTRIN_CROSS_TYPE(LocalEcho, "Tests.LocalEcho")
public:
    int32_t Add(int32_t a, int32_t b) override {
        if (a < 0)
            throw std::runtime_error("negative");
        return a + b;
    }
    void Say(std::string text) override { said.push_back(std::move(text)); }
    void Hidden() { hidden = true; }
    std::vector<std::string> said;
    bool hidden = false;
};

// A record that also implements a contract.
class RecEcho : public Rec, public LocalEcho {
    KESTRIN_CROSS_TYPE(RecEcho, "Tests.RecEcho")
};

// A contract whose table lists one name twice (an overload).
class IDup : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IDup, "Tests.IDup")
public:
    virtual void Ping(int32_t) = 0;
    virtual void Ping(std::string) = 0;
    KESTRIN_DISPATCH(KC::MakeMethod<static_cast<void (IDup::*)(int32_t)>(&IDup::Ping)>("Ping"),
                     KC::MakeMethod<static_cast<void (IDup::*)(std::string)>(&IDup::Ping)>("Ping"))
};
class LocalDup : public IDup {
    KESTRIN_CROSS_TYPE(LocalDup, "Tests.LocalDup")
public:
    void Ping(int32_t) override {}
    void Ping(std::string) override {}
};

class EchoProxy : public KC::Impl::BaseNativeProxy, public IEcho {
    KESTRIN_CROSS_TYPE(EchoProxy, "Tests.EchoProxy")
public:
    int32_t Add(int32_t a, int32_t b) override {
        return NativeInvocationHandler::Invoke<int32_t, int32_t, int32_t>(_crossContext, __ref, "add", a, b);
    }
    void Say(std::string text) override {
        NativeInvocationHandler::Invoke<std::shared_ptr<Tempra::Base::Boxed::CrossVoid>, std::string>(
            _crossContext, __ref, "say", text);
    }
    // Calls by kind, for the proxy tests.
    template <class R, class... P>
    R Call(const std::string& method, const P&... p) {
        return NativeInvocationHandler::Invoke<R, P...>(_crossContext, __ref, method, p...);
    }
    bool HasContext() const { return _crossContext != nullptr; }
};

template <class T>
class IProbe : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IProbe, "Tests.IProbe`1")
public:
    virtual T Get() = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IProbe, Get))
};

template <class T>
class ProbeProxy : public KC::Impl::BaseNativeProxy, public IProbe<T> {
    KESTRIN_CROSS_TYPE(ProbeProxy, "Tests.ProbeProxy`1")
public:
    T Get() override { return NativeInvocationHandler::Invoke<T>(this->_crossContext, this->__ref, "get"); }
};

// A generic contract without a proxy class.
template <class T>
class IBare : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IBare, "Tests.IBare`1")
};

// A context over the double, as the facade factory makes it.
struct Bridge {
    std::shared_ptr<farsail::testing::RemotePlatformDouble> remote =
        std::make_shared<farsail::testing::RemotePlatformDouble>();
    std::shared_ptr<KC::Impl::CrossContext> context = std::make_shared<KC::Impl::CrossContext>(remote);

    // Registers the test proxies and, when asked, the presets.
    explicit Bridge(bool presets = true) {
        std::vector<KC::Export::ProxyMap> maps = {
            {KC::TypeOf<IEcho>(), KC::TypeOf<EchoProxy>(), {{"add", "Add"}, {"say", "Say"}}},
            {KC::DefinitionOf<IProbe>(), KC::DefinitionOf<ProbeProxy>(), {{"get", "Get"}}},
        };
        if (presets) {
            context->BaseSettings(maps, &Tempra::Adapter::AheadSetting::FromRemote,
                                  &Tempra::Adapter::AheadSetting::ToRemote);
        } else {
            context->BaseSettings(maps, nullptr, nullptr);
        }
    }
    KC::Api::IConverter& Converter() const { return *context->Converter(); }
    KC::Impl::DefaultReferenceManager& References() const {
        return dynamic_cast<KC::Impl::DefaultReferenceManager&>(*context->ReferenceManager());
    }
    KC::Api::ILocalPlatform& Local() const { return *context->LocalPlatform(); }
    template <class T>
    std::string Send(const T& value) const {
        return Converter().ValueToString(KC::TypeOf<T>(), KC::Box::Of<T>(value));
    }
    template <class T>
    T Read(const KC::Api::Text& text) const {
        return Converter().StringToValue(&KC::TypeOf<T>(), text).template Get<T>();
    }
};

}  // namespace farsail::testing::sdk

template <class T>
struct Kestrin::Cross::ProxyClassOf<farsail::testing::sdk::IProbe<T>> {
    using type = farsail::testing::sdk::ProbeProxy<T>;
};
