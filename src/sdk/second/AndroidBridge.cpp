/*
 * Carries calls both ways between native code and the publisher's Java classes. Outward,
 * CallStatic queues a call, and its arguments become Java objects only when the main thread runs
 * it. Inward, a callback proxy receives a Java call, reduces its arguments to a code and a data
 * object, and queues the matching delegate for the same dispatcher. Records and callbacks stay
 * alive through shared pointers captured in the queued functions, and LocalRef owners release
 * temporary handles even when a step throws.
 */
#include "sdk/second/AndroidBridge.h"

#include <exception>

#include "platform/base/Result.h"
#include "platform/engine/Log.h"
#include "sdk/second/Handler.h"

namespace Tarvo::Android {
namespace {

using farsail::android::JArg;
using farsail::android::JavaInterop;
using farsail::android::JObject;
using farsail::android::LocalRef;

std::shared_ptr<JavaInterop> Java() {
    return JavaInterop::Current();
}

}  // namespace

// ---------------------------------------------------------------- callback proxy

JObject CallbackAndroidProxy::MakeJavaProxy(const std::shared_ptr<JavaInterop>& java) {
    // Needs an object already owned by a shared_ptr; otherwise shared_from_this throws.
    std::shared_ptr<CallbackAndroidProxy> self = shared_from_this();
    // The Java side holds the proxy, and the proxy this object, for as long as it keeps it.
    return java->NewProxy(AndroidClassName::CallbackClassName,
                          [self, java](const std::string& method, const std::vector<JArg>& args) {
                              self->FromJava(java, method, args);
                          });
}

void CallbackAndroidProxy::FromJava(const std::shared_ptr<JavaInterop>& java, const std::string& method,
                                    const std::vector<JArg>& args) {
    // A Java thread: nothing may escape to the Java side.
    std::shared_ptr<Api::JsonObject> data;
    try {
        int32_t code = 0;
        // The first object becomes the data and the last number the code, whatever their order;
        // onError with a null boxed Integer and an object gives code 0 and that object.
        for (const JArg& arg : args) {
            if (arg.kind == JArg::Kind::Object && !data) {
                data = std::make_shared<Api::JsonObject>(java, arg.object);  // owns the handle from here on
            } else if (arg.kind == JArg::Kind::Integer || arg.kind == JArg::Kind::Long) {
                code = arg.kind == JArg::Kind::Integer ? arg.boxed.value_or(0)
                                                       : static_cast<int32_t>(arg.longValue);
            }
        }
        // Checked after the arguments are wrapped, so data already owns its handle when an unknown
        // name returns early.
        const bool success = method == "onSuccess";
        if (!success && method != "onError") {
            farsail::engine::Log::Error("CallbackAndroidProxy: unknown callback " + method);
            return;
        }
        std::shared_ptr<CallbackAndroidProxy> self = shared_from_this();
        // Capturing self keeps this object alive until the queued function runs, even if Java has
        // dropped the proxy by then.
        Utils::Handler::RunOnUiThread([self, success, code, data] {
            const Api::CallbackDelegate& outcome = success ? self->OnSuccess : self->OnError;
            if (outcome) {
                outcome(code, data);
            }
        });
    } catch (const Utils::NoUiThreadError&) {
        farsail::engine::Log::Error(Utils::kNoUiThread);
    } catch (const std::exception& e) {
        farsail::engine::Log::Error(std::string("CallbackAndroidProxy: callback dropped: ") + e.what());
    }
}

// ---------------------------------------------------------------- conversions

JObject AndroidUtils::GetCallbackJavaProxy(const std::shared_ptr<Api::ICallback>& callback) {
    auto proxy = std::make_shared<CallbackAndroidProxy>();
    // The lambda shares ownership of the callback and uses it unchecked, so the caller must pass a
    // non-null one; CallStatic tests for null first.
    proxy->OnSuccess = [callback](int32_t code, std::shared_ptr<Api::JsonObject> data) {
        callback->ProxyOnSuccess(code, std::move(data));
    };
    proxy->OnError = [callback](int32_t code, std::shared_ptr<Api::JsonObject> data) {
        callback->ProxyOnError(code, std::move(data));
    };
    return proxy->MakeJavaProxy(Java());
}

JObject AndroidUtils::GetOrderInfoJavaObject(const Api::TVOrder& o) {
    std::shared_ptr<JavaInterop> java = Java();
    // java is declared first so it is destroyed last, after object has used it to release the
    // handle.
    LocalRef object(*java, java->NewObject(AndroidClassName::OrderInfoClassName));
    const std::pair<const char*, const std::string*> fields[] = {
        {"amount", &o.Amount()},           {"orderid", &o.OrderId()},       {"ordername", &o.OrderName()},
        {"serverid", &o.ServerId()},       {"servername", &o.ServerName()}, {"productid", &o.ProductId()},
        {"productname", &o.ProductName()}, {"roleid", &o.RoleId()},         {"rolename", &o.RoleName()},
        {"notifyurl", &o.NotifyUrl()},     {"orderext", &o.OrderExt()},
    };
    for (const auto& [name, value] : fields) {
        java->SetStringField(object.Get(), name, *value);
    }
    // Release gives the handle up to the caller; on an earlier exception object still owns it and
    // frees it.
    return object.Release();
}

JObject AndroidUtils::GetUserInfoJavaObject(const Api::UserInfo& u) {
    std::shared_ptr<JavaInterop> java = Java();
    LocalRef object(*java, java->NewObject(AndroidClassName::UserInfoClassName));
    const std::pair<const char*, const std::string*> setters[] = {
        {"setRoleId", &u.RoleId()},      {"setRoleName", &u.RoleName()}, {"setRoleLevel", &u.RoleLevel()},
        {"setVipLevel", &u.VipLevel()},  {"setServerid", &u.ServerId()}, {"setServerName", &u.ServerName()},
        {"setExtraInfo", &u.ExtraExt()},
    };
    // Roles are filled through Java setters, unlike orders, whose fields are written directly; the
    // spelling, such as setServerid, has to match the Java method.
    for (const auto& [method, value] : setters) {
        java->CallStringMethod(object.Get(), method, *value);
    }
    return object.Release();
}

// ---------------------------------------------------------------- bridge

AndroidBridge& AndroidBridge::Instance() {
    static AndroidBridge bridge;
    std::shared_ptr<JavaInterop> java = Java();
    // A class handle belongs to the interop that made it. m_java is updated only after FindClass
    // succeeds, so a throw there leaves the next call to try again.
    if (bridge.m_java != java) {
        bridge.CrossClass = java->FindClass(AndroidClassName::CrosserClassName);
        bridge.m_java = java;
    }
    return bridge;
}

void AndroidBridge::CallStatic(const std::string& methodName, std::vector<Api::BridgeArg> args) {
    // Copies, so a queued call keeps the interop and class it was made with even if Instance
    // rebinds the bridge before it runs.
    std::shared_ptr<JavaInterop> java = m_java;
    const farsail::android::JClass cls = CrossClass;
    Utils::Handler::RunOnUiThread([java, cls, methodName, args = std::move(args)] {
        std::vector<LocalRef> held;  // released on every path, after the call or a failed conversion
        std::vector<JArg> converted;
        for (const Api::BridgeArg& arg : args) {
            if (std::holds_alternative<std::monostate>(arg)) {
                converted.push_back(JArg::Object(0));
            } else if (const auto* callback = std::get_if<std::shared_ptr<Api::ICallback>>(&arg)) {
                // A null callback still adds an entry, with handle 0, so held.back() is the one
                // for this argument.
                held.emplace_back(*java, *callback ? AndroidUtils::GetCallbackJavaProxy(*callback) : 0);
                converted.push_back(JArg::Object(held.back().Get()));
            } else if (const auto* order = std::get_if<std::shared_ptr<Api::TVOrder>>(&arg)) {
                held.emplace_back(*java, *order ? AndroidUtils::GetOrderInfoJavaObject(**order) : 0);
                converted.push_back(JArg::Object(held.back().Get()));
            } else if (const auto* role = std::get_if<std::shared_ptr<Api::UserInfo>>(&arg)) {
                held.emplace_back(*java, *role ? AndroidUtils::GetUserInfoJavaObject(**role) : 0);
                converted.push_back(JArg::Object(held.back().Get()));
            } else {
                converted.push_back(JArg::String(std::get<std::string>(arg)));
            }
        }
        java->CallStatic(cls, methodName, farsail::android::JReturn::Void, converted);
    });
}

}  // namespace Tarvo::Android
