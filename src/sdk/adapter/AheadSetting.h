#pragma once
// The preset conversions the SDK adapter gives the call layer's converter:
// callables in both directions, the SDK error text and the two boxes.
#include <memory>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "sdk/cross/Api.h"

namespace Tempra::Adapter {

// Interface -> proxy class, in the order the pairs were added.
using ProxyPairs = farsail::OrderedMap<const Kestrin::Cross::TypeDesc*, const Kestrin::Cross::TypeDesc*>;

struct ProxyInfoHelper {
    // One proxy map per pair, in order: the proxy class's GenProxyClass mark names the
    // interface whose marked methods give the alias dictionary (a later method with the
    // same alias replaces the earlier). A class without its mark fails.
    static std::vector<Kestrin::Cross::Export::ProxyMap> GetMethodsDic(const ProxyPairs& pairs);
};

struct AheadSetting {
    // Text -> value, per call context: Action, Action`1..4, Func`1..5, Exception,
    // CrossBool, CrossVoid.
    static Kestrin::Cross::Api::FromRemoteDict FromRemote(
        std::shared_ptr<Kestrin::Cross::Api::ICrossContext> context);
    // Value -> text, per reference table: Action and Action`1..4 as engine actions.
    static Kestrin::Cross::Api::ToRemoteDict ToRemote(
        std::shared_ptr<Kestrin::Cross::Api::IReferenceManager> references);

    // The three promise pairs; the awaitable and awaiter pairs as generic definitions.
    static const ProxyPairs& BaseProxyDict();
    // The proxy maps of BaseProxyDict.
    static const std::vector<Kestrin::Cross::Export::ProxyMap>& BaseProxyTypes();
    // The proxy maps of every marked proxy class (51), built through a dictionary keyed
    // by interface: two classes for one interface fail the build.
    static const std::vector<Kestrin::Cross::Export::ProxyMap>& ServiceMap();
};

}  // namespace Tempra::Adapter
