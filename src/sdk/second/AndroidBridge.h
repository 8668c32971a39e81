#pragma once
// The native side of the second publisher's Java bridge: the callback proxy, the
// conversions of records to Java objects, and the bridge that queues static calls
// of the Java bridge class for the main thread.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/android/JavaInterop.h"
#include "sdk/AndroidClassName.h"
#include "sdk/second/Callback.h"
#include "sdk/second/Records.h"

namespace Tarvo::Api {

// One argument of a queued call: absent, a text, a callback, an order or a role.
using BridgeArg = std::variant<std::monostate, std::string, std::shared_ptr<ICallback>,
                               std::shared_ptr<TVOrder>, std::shared_ptr<UserInfo>>;

class INativeBridge {
public:
    virtual ~INativeBridge() = default;
    virtual void CallStatic(const std::string& methodName, std::vector<BridgeArg> args) = 0;
};

}  // namespace Tarvo::Api

namespace Tarvo::Android {

// A Java proxy implementing CallbackClassName. Its calls arrive on a Java thread and
// are handed to the main-thread dispatcher; no error ever goes back to the Java side:
// without a dispatcher the callback is logged and dropped.
class CallbackAndroidProxy : public std::enable_shared_from_this<CallbackAndroidProxy> {
public:
    Api::CallbackDelegate OnSuccess;
    Api::CallbackDelegate OnError;

    // A new Java proxy object (a local handle) that calls this one.
    farsail::android::JObject MakeJavaProxy(const std::shared_ptr<farsail::android::JavaInterop>& java);

private:
    void FromJava(const std::shared_ptr<farsail::android::JavaInterop>& java, const std::string& method,
                  const std::vector<farsail::android::JArg>& args);
};

struct AndroidUtils {
    static constexpr const char* CrosserClassName = "com.kv.Tide.Tarvo.Bridge.Bridge";
    static constexpr const char* CallbackClassName = "com.kv.Tide.Tarvo.Interface.ICallback";
    static constexpr const char* OrderInfoClassName = "com.tarvo.game.tvsdk.model.TVOrder";
    static constexpr const char* UserInfoClassName = "com.tarvo.game.tvsdk.model.TVRoleData";

    // Each returns a new local handle the caller releases; the class names are read now.
    static farsail::android::JObject GetCallbackJavaProxy(const std::shared_ptr<Api::ICallback>& callback);
    static farsail::android::JObject GetOrderInfoJavaObject(const Api::TVOrder& orderInfo);
    static farsail::android::JObject GetUserInfoJavaObject(const Api::UserInfo& userInfo);
};

// The single bridge. Its Java class handle is made at first use from the
// CrosserClassName of that moment and kept (made again only when another Java
// interop has been installed since).
class AndroidBridge : public Api::INativeBridge {
public:
    static AndroidBridge& Instance();
    // Queues the call; when it runs (main thread) each argument is converted in order
    // and the static method is called, its result ignored. Raises without a dispatcher.
    void CallStatic(const std::string& methodName, std::vector<Api::BridgeArg> args) override;

    farsail::android::JClass CrossClass = 0;

private:
    std::shared_ptr<farsail::android::JavaInterop> m_java;
};

}  // namespace Tarvo::Android

namespace Tarvo::Bridge {

struct BridgeManager {
    static Api::INativeBridge& ProvideBridge() { return Android::AndroidBridge::Instance(); }
};

}  // namespace Tarvo::Bridge
