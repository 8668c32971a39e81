#pragma once
// The preset conversions the SDK adapter gives the call layer's converter:
// callables in both directions, the SDK error text and the two boxes.
#include <memory>

#include "sdk/cross/Api.h"

namespace Tempra::Adapter {

struct AheadSetting {
    // Text -> value, per call context: Action, Action`1..4, Func`1..5, Exception,
    // CrossBool, CrossVoid.
    static Kestrin::Cross::Api::FromRemoteDict FromRemote(
        std::shared_ptr<Kestrin::Cross::Api::ICrossContext> context);
    // Value -> text, per reference table: Action and Action`1..4 as engine actions.
    static Kestrin::Cross::Api::ToRemoteDict ToRemote(
        std::shared_ptr<Kestrin::Cross::Api::IReferenceManager> references);
};

}  // namespace Tempra::Adapter
