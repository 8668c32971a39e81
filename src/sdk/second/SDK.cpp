/*
 * Forwards the publisher's operations to static Java methods along one of two paths. Those that
 * need a value back go through Direct and return Java's answer on the caller's thread. The others
 * go through Queued, which hands the method name and arguments to the bridge and gives no result.
 * Init has to come before queued calls, since it makes the dispatcher that delivers them; direct
 * calls do not use the dispatcher.
 */
#include "sdk/second/SDK.h"

#include "platform/base/PlatformService.h"
#include "sdk/AndroidClassName.h"
#include "sdk/second/AndroidBridge.h"
#include "sdk/second/Handler.h"

namespace Tarvo {
namespace {

using farsail::android::JArg;
using farsail::android::JavaInterop;

// A direct call: a fresh class handle from the name of this moment.
template <class F>
auto Direct(F&& call) {
    // The callable runs before Direct returns, so its lambda may capture the caller's parameters
    // by reference.
    JavaInterop& java = farsail::PlatformService<JavaInterop>::Get();
    return call(java, java.FindClass(Android::AndroidClassName::CrosserClassName));
}

// The args stand in the order of the Java method's parameters, and the compiler checks neither
// that order nor the method name.
void Queued(const std::string& method, std::vector<Api::BridgeArg> args = {}) {
    Bridge::BridgeManager::ProvideBridge().CallStatic(method, std::move(args));
}

}  // namespace

void SDK::Init(std::shared_ptr<Api::ICallback>) {
    // Once the flag is set, a further call returns here and does not reach Handler::Init, whatever
    // state the host is in.
    if (_isInit) {
        return;
    }
    _isInit = true;
    Utils::Handler::Init();
}

farsail::android::JText SDK::GetChannelId() {
    return Direct([](JavaInterop& java, farsail::android::JClass cls) {
        return java.CallStaticString(cls, "getChannelId");
    });
}

farsail::android::JText SDK::GetMetaDataStr(const std::string& key, const std::string& defValue) {
    return Direct([&](JavaInterop& java, farsail::android::JClass cls) {
        // The default is only passed on to Java; a Java null comes back as an unset JText, not as
        // defValue.
        return java.CallStaticString(cls, "getMetaDataStr", {JArg::String(key), JArg::String(defValue)});
    });
}

int32_t SDK::getMetaDataInt(const std::string& key, int32_t defValue) {
    return Direct([&](JavaInterop& java, farsail::android::JClass cls) {
        return java.CallStaticInt(cls, "getMetaDataInt", {JArg::String(key), JArg::Integer(defValue)});
    });
}

void SDK::Login() {
    Queued("login");
}
void SDK::SetLogoutCallback(std::shared_ptr<Api::ICallback> callback) {
    Queued("setLogoutCallback", {callback});
}
void SDK::SetLoginCallback(std::shared_ptr<Api::ICallback> callback) {
    Queued("setLoginCallback", {callback});
}
void SDK::GetGlobalUserId(std::shared_ptr<Api::ICallback> callback) {
    Queued("getGlobalUserId", {callback});
}
void SDK::SwitchAccount(std::shared_ptr<Api::ICallback> callback) {
    Queued("switchAccount", {callback});
}
void SDK::LogOut() {
    Queued("logOut");
}
void SDK::PayOrder(std::shared_ptr<Api::TVOrder> orderInfo) {
    Queued("payOrder", {orderInfo});
}
void SDK::SetPayCallback(std::shared_ptr<Api::ICallback> callback) {
    Queued("setPayCallback", {callback});
}
void SDK::UpdateRoleData(const std::string& url, std::shared_ptr<Api::UserInfo> userInfo,
                         std::shared_ptr<Api::ICallback> callback) {
    Queued("updateRoleData", {url, userInfo, callback});
}
// Unlike UpdateRoleData, this and the two calls below pass no url and carry the occasion in the
// Java method's name.
void SDK::UpdateRoleDataCREATE(std::shared_ptr<Api::UserInfo> userInfo,
                               std::shared_ptr<Api::ICallback> callback) {
    Queued("updateRoleDataCREATE", {userInfo, callback});
}
void SDK::UpdateRoleDataROLE_UP(std::shared_ptr<Api::UserInfo> userInfo,
                                std::shared_ptr<Api::ICallback> callback) {
    Queued("updateRoleDataROLE_UP", {userInfo, callback});
}
void SDK::UpdateRoleDataENTER(std::shared_ptr<Api::UserInfo> userInfo,
                              std::shared_ptr<Api::ICallback> callback) {
    Queued("updateRoleDataENTER", {userInfo, callback});
}
void SDK::NotifyZone(std::shared_ptr<Api::UserInfo> userInfo) {
    Queued("notifyZone", {userInfo});
}
void SDK::EnterMiniGame() {
    Queued("enterMiniGame");
}

}  // namespace Tarvo
