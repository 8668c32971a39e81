#pragma once
// Java classes of the channel bridge on Android. The channel configuration names
// the bridge of its channel at start-up; the publisher SDK bridge calls them.
#include <string>

namespace Tarvo::Android {

struct AndroidClassName {
    static inline std::string CrosserClassName = "com.kv.Tide.Tarvo.Bridge.Bridge";
    static inline std::string CallbackClassName = "com.kv.Tide.Tarvo.Interface.ICallback";
    static inline std::string OrderInfoClassName = "com.tarvo.game.tvsdk.model.TVOrder";
    static inline std::string UserInfoClassName = "com.tarvo.game.tvsdk.model.TVRoleData";
};

}  // namespace Tarvo::Android
