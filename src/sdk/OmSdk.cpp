/*
 * Puts sign-in, payment, review, sharing, tracking consent and crash reports behind one facade
 * over the SDK's service manager. The manager is held in the static _base; calls that go through
 * HasManager log an error and stop when none was fetched. A sign-in carries the SDK's token
 * through ServerCheck, and userid is stored once that check returns an id. A payment stays in
 * pendingOrders from Pay until PayAnswered takes it out. Results arrive later through awaiters
 * whose lambdas carry the caller's callbacks.
 */
#include "sdk/OmSdk.h"

#include <thread>

#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "data/TreeJson.h"
#include "net/Http.h"
#include "net/ServerMono.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/SceneMainData.h"
#include "sdk/adapter/SDK.h"

namespace {

namespace S = OmTechnology::TempraSDK::Services;
namespace A = Tempra::Base::Api;
using farsail::engine::Log;

constexpr const char* kCheckApi = "Account/Check";

// Rethrowing is the way to look inside an exception_ptr. The NativeEx handler stands first so that
// its Message is preferred, with what() used when Message is empty. A null pointer, or a thrown
// type that neither handler matches, ends as "unknown error".
std::string Describe(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Tempra::Base::NativeEx& e) {
        return e.Message.empty() ? std::string(e.what()) : e.Message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

void LogError(const std::string& line) {
    Log::Error(ServerMono::CleanForLog(line));
}

// A task of text completed later on the frame thread.
class TextTask : public A::IAwaitable<std::string> {
    KESTRIN_CROSS_TYPE(TextTask, "OmSdk+TextTask")
public:
    // Awaiters may come before or after completion: an early one waits in the list, a late one is
    // answered at once from the kept result. There is no lock, so Await and Complete must run on
    // the same thread, which is why ServerCheck hands its result back to the frame thread.
    void Await(A::AwaiterPtr<std::string> awaiter) override {
        if (m_done) {
            Deliver(awaiter);
            return;
        }
        m_awaiters.push_back(std::move(awaiter));
    }
    void Complete(std::string value, std::exception_ptr error) {
        m_done = true;
        m_value = std::move(value);
        m_error = std::move(error);
        // The list is moved out before anyone is told. An awaiter that calls Await again from its
        // answer then cannot change the vector being walked, and since m_done is already set it is
        // answered immediately.
        auto awaiters = std::move(m_awaiters);
        m_awaiters.clear();
        for (auto& a : awaiters) Deliver(a);
    }

private:
    void Deliver(const A::AwaiterPtr<std::string>& a) const {
        if (m_error) {
            a->OnError(m_error);
        } else {
            a->OnSuccess(m_value);
        }
    }
    bool m_done = false;
    std::string m_value;
    std::exception_ptr m_error;
    std::vector<A::AwaiterPtr<std::string>> m_awaiters;
};

struct CheckReq {
    std::string UserToken;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("UserToken", &CheckReq::UserToken));
    }
};

// An awaiter that hands each outcome of one order to the facade, which keeps the
// order until its first answer; any later answer finds no order and is refused.
class PayAwaiter : public A::IAwaiter<std::shared_ptr<S::PayOrderInfo>> {
    KESTRIN_CROSS_TYPE(PayAwaiter, "OmSdk+PayAwaiter")
public:
    using Handler =
        std::function<void(bool, const std::shared_ptr<S::PayOrderInfo>&, const std::exception_ptr&)>;
    explicit PayAwaiter(Handler handler) : m_handler(std::move(handler)) {}
    void OnSuccess(std::shared_ptr<S::PayOrderInfo> t) override { m_handler(true, t, nullptr); }
    void OnError(A::Exception e) override { m_handler(false, nullptr, e); }
    void OnSubscribe(std::shared_ptr<A::IDisposable>) override {}

private:
    Handler m_handler;
};

}  // namespace

// Has three outcomes. A reply that does not parse throws, a reply without a usable uid returns an
// empty string, and a uid is returned after being stored as the account's user name. Callers take
// the empty string to mean that the sign-in was not confirmed.
std::string OmSdk::ReadCheckReply(const std::string& reply) {
    auto read = farsail::json::FromJson<CheckRes>(reply);
    if (!read) {
        // The reply itself is never written: it may echo what was sent.
        throw std::runtime_error("OmSdk.ServerCheck: the reply of " + std::string(kCheckApi) +
                                 " does not read");
    }
    const auto& data = read.value().Data;
    auto uid = data ? data->find("uid") : std::map<std::string, std::string>::const_iterator();
    // The test for data must stay first: without data, uid is only a placeholder and there is no
    // map whose end it could be compared with.
    if (!data || uid == data->end() || uid->second.empty()) {
        Log::Error("登录失败");
        return std::string();
    }
    auto& values = AllValueData::Instance();
    // Each link is tested because the account data may not be loaded yet; the uid is still
    // returned in that case.
    if (values.rootData && values.rootData->Our() && values.rootData->Our()->Account()) {
        values.rootData->Our()->Account()->Username(uid->second);
    }
    return uid->second;
}

std::shared_ptr<OmSdk::IServiceManager> OmSdk::_base;
std::optional<std::string> OmSdk::userid;
std::optional<std::string> OmSdk::userToken;
bool OmSdk::isDeviceFirstLogin = true;

// ---------------------------------------------------------------- listener

void OmSdk::UserStateListener::onLogin(std::shared_ptr<S::AccessToken> token) {
    // Either handler may be empty; the event is then dropped.
    if (m_login)
        m_login(std::move(token));
}

void OmSdk::UserStateListener::onLogout(int32_t type) {
    if (m_logout)
        m_logout(type);
}

// ---------------------------------------------------------------- facade

OmSdk::OmSdk() {
    languageDic[Language::chinese] = "zh-cn";
    languageDic[Language::FChinese] = "zh-tw";
    languageDic[Language::English] = "en";
}

// Throws where HasManager only logs, so a method that should merely skip its work without a
// manager has to ask HasManager first.
std::shared_ptr<OmSdk::IServiceManager> OmSdk::Manager() {
    if (!_base) {
        throw Kestrin::Cross::InvalidOperationException("OmSdk: no service manager");
    }
    return _base;
}

bool OmSdk::HasManager(const char* operation) {
    if (_base)
        return true;
    Log::Error(std::string("OmSdk.") + operation + ": the SDK service manager was not fetched; nothing sent");
    return false;
}

void OmSdk::BaseInit() {
    _base = Tempra::Adapter::SDK::GetServiceManager();
}

void OmSdk::AndroidInitSucc() {
    if (!HasManager("AndroidInitSucc"))
        return;
    auto init = GetService<S::IPackageService>()->InitializeSDK();
    // An asynchronous step nobody awaits: its result is not used, its failure ends it.
    init->Await(A::Awaiter::Create<std::shared_ptr<Tempra::Base::Boxed::CrossVoid>>(
        [](std::shared_ptr<Tempra::Base::Boxed::CrossVoid>) {},
        [](A::Exception e) {
            Log::Exception(
                ServerMono::CleanForLog("unobserved step failure: OmSdk.AndroidInitSucc: " + Describe(e)));
        }));
}

void OmSdk::isHasGoogle() {
    if (!HasManager("isHasGoogle"))
        return;
    Config::isAndroidHasGoogle = GetService<S::IDeviceService>()->IsSupportGoogleServices();
}

void OmSdk::SetBaseCrashdata() {
    // The flag is set only after both keys have been handed over, so a call made before the
    // manager was fetched does not use up the single run and can be repeated later.
    if (crashInit)
        return;
    if (!HasManager("SetBaseCrashdata"))
        return;
    auto* engine = farsail::engine::Engine::Current();
    SetCustomKey("DeviceId", engine != nullptr ? engine->App().deviceId : std::string());
    SetCustomKey("Phone Type", engine != nullptr ? engine->App().deviceModel : std::string());
    crashInit = true;
}

void OmSdk::SetLanguage() {
    if (!HasManager("SetLanguage"))
        return;
    GetService<S::IPackageService>()->SetEngineLanguage(languageDic[Config::language]);
}

void OmSdk::Init(std::function<void()> loginCallback, std::function<void(int32_t)> logOutCall) {
    // The manager first: the language goes through it.
    _base = Tempra::Adapter::SDK::GetServiceManager();
    SetLanguage();
    // The manager and the language are refreshed on each call, but the listener is registered
    // once. On a later call the two callbacks passed in are dropped and the first pair stays in
    // use.
    if (Config::sdkInit)
        return;
    ExecuteRegisterUserStateListener(GetService<S::ILoginService>(), &OmSdk::ServerCheck,
                                     std::move(loginCallback), std::move(logOutCall));
    Config::sdkInit = true;
}

// Builds the two handlers the SDK will call for as long as the listener is registered. They
// capture the callbacks and the check function by value because they run long after this method
// has returned.
std::function<void()> OmSdk::ExecuteRegisterUserStateListener(
    std::shared_ptr<S::ILoginService> loginService, std::function<StringTask(std::string)> serverCheck,
    std::function<void()> loginCallback, std::function<void(int32_t)> logOutCall) {
    auto onLogin = [serverCheck, loginCallback](std::shared_ptr<S::AccessToken> accessToken) {
        // A missing access token or token text becomes an empty string and still goes through the
        // check, so the server's reply alone decides the outcome.
        const std::string token = accessToken && accessToken->Token ? *accessToken->Token : std::string();
        // The error handler below is empty because ServerCheck has already logged an unreadable
        // reply when the error gets here.
        serverCheck(token)->Await(A::Awaiter::Create<std::string>(
            [token, loginCallback](std::string id) {
                if (id.empty()) {
                    // Not confirmed: nobody is signed in.
                    OmSdk::Instance().Logout();
                    return;
                }
                // Both values are stored before the callback runs, so code started by it already
                // sees the signed-in state.
                userToken = token;
                userid = id;
                if (loginCallback)
                    loginCallback();
            },
            [](A::Exception) {}));
    };
    auto onLogout = [logOutCall](int32_t type) {
        // Cleared before the caller is told. If logOutCall starts a new Login, that call must not
        // find the old userid and report success without asking the SDK.
        userToken.reset();
        userid.reset();
        if (logOutCall)
            logOutCall(type);
    };
    auto listener = std::make_shared<UserStateListener>(onLogin, onLogout);
    return loginService->RegisterUserStateListener(listener);
}

void OmSdk::Login(std::function<void()> callback, std::function<void(std::exception_ptr)> exCall) {
    // A user who is already signed in is reported at once, with no SDK call and no server check.
    // Otherwise the token from the SDK has to pass ServerCheck before the callback runs.
    if (userid && !userid->empty()) {
        if (callback)
            callback();
        return;
    }
    // Without a manager the caller gets the failure through exCall, in the same way as an error
    // from the SDK's own login.
    if (!HasManager("Login")) {
        if (exCall)
            exCall(std::make_exception_ptr(
                Kestrin::Cross::InvalidOperationException("OmSdk: no service manager")));
        return;
    }
    auto login = GetService<S::ILoginService>()->Login();
    login->Await(A::Awaiter::Create<std::shared_ptr<S::UserInfo>>(
        [callback](std::shared_ptr<S::UserInfo> info) {
            const std::string token = info && info->Token ? *info->Token : std::string();
            ServerCheck(token)->Await(A::Awaiter::Create<std::string>(
                [callback](std::string id) {
                    if (id.empty()) {
                        OmSdk::Instance().Logout();
                        return;
                    }
                    userid = id;
                    if (callback)
                        callback();
                },
                [](A::Exception) {}));
        },
        [exCall](A::Exception e) {
            if (exCall)
                exCall(e);
        }));
}

void OmSdk::Logout() {
    if (!HasManager("Logout"))
        return;
    GetService<S::ILoginService>()->Logout();
}

// Returns a task straight away and completes it when the reply has been read. With an engine
// running the request uses its own thread and the result comes back through the engine's hand-off;
// without one the request blocks here.
OmSdk::StringTask OmSdk::ServerCheck(const std::string& token) {
    auto task = std::make_shared<TextTask>();
    const std::string body = farsail::json::ToJson(CheckReq{token});
    // Copied on the calling thread, so the worker uses this value and does not read Config itself.
    const std::string address = Config::HttoAddress;
    auto* engine = farsail::engine::Engine::Current();
    // Turns a reply into the end of the task. An exception from ReadCheckReply must not escape
    // into the frame loop, so it is logged and kept as the task's error. A request that failed
    // takes the same path, with kFailedReply standing in for the reply.
    auto finish = [task](const std::string& reply) {
        std::string id;
        std::exception_ptr error;
        try {
            id = OmSdk::ReadCheckReply(reply);
        } catch (const std::exception& e) {
            Log::Error(e.what());
            error = std::current_exception();
        }
        task->Complete(std::move(id), std::move(error));
    };
    if (engine == nullptr) {
        // No frame loop to hand the result to: the check runs here.
        auto reply = Http::PostLongTimeOutUnlogged(address, kCheckApi, body, nullptr);
        // The task is complete before the caller receives it, which works because TextTask answers
        // late awaiters from the kept result.
        finish(reply ? reply.value() : std::string(Http::kFailedReply));
        return task;
    }
    // The POST blocks its own thread; the frames go on meanwhile. Its lines hide the
    // secrets the main thread knows now.
    ServerMono::SnapSecretValues();
    // Address, body and finish are captured by value because the detached thread goes on after
    // this function has returned.
    std::thread([engine, address, body, finish] {
        auto reply = Http::PostLongTimeOutUnlogged(address, kCheckApi, body, nullptr);
        std::string text = reply ? reply.value() : std::string(Http::kFailedReply);
        if (farsail::engine::Engine::Current() == engine) {
            // finish writes account data and runs the awaiters' callbacks, so it is posted to the
            // frame thread, not run on this one.
            engine->HandOff().Post([finish, text] { finish(text); });
        }
    }).detach();
    return task;
}

void OmSdk::Pay(int32_t /*amount*/, const std::string& /*ordername*/, const std::string& productid,
                const std::string& productname, const std::shared_ptr<TreeData::RechargeReq>& reqData,
                std::function<void()> callback) {
    if (!_base) {
        // No SDK in this run: nothing is sent and nothing is granted here.
        if (callback)
            callback();
        return;
    }
    auto product = std::make_shared<S::ClientProduct>();
    product->ProductId = productid;
    product->ProductName = productname;
    auto role = std::make_shared<S::Role>();
    auto& values = AllValueData::Instance();
    // Without loaded role data the order still goes out, with ShowId as the only role field set
    // here. Ids and levels are sent as text, so level 12 becomes "12".
    if (values.rootData && values.rootData->Our() && values.rootData->Our()->Role()) {
        const auto& our = values.rootData->Our()->Role();
        role->RoleId = our->UserId();
        role->RoleName = our->Name();
        role->ServerId = farsail::Format(our->SerId());
        role->ServerName = our->SerName();
        role->RoleLevel = farsail::Format(our->Lv());
        role->RoleVipLevel = farsail::Format(our->VipLv());
    }
    role->ShowId = std::string();
    // The same text is sent with the order and kept in pendingOrders, so that PayAnswered can
    // compare an answer's payload with it exactly. A missing request is sent as the text "null".
    const std::string payload = reqData ? farsail::TreeJson::Write(*reqData) : std::string("null");

    const int64_t order = m_nextOrder++;
    // Recorded before the SDK is called, because the answer may arrive while Await is still
    // running. PayAnswered would find no such order if the entry were added afterwards.
    pendingOrders[order] = PendingOrder{productid, payload, std::move(callback)};
    auto promise =
        GetService<S::IPayService>()->Pay(product, role, payload, std::map<std::string, std::string>{});
    // The facade's own orders are dropped with it; the awaiter finds none then.
    std::weak_ptr<OmSdk> self = Shared();
    promise->Await(
        std::make_shared<PayAwaiter>([self, order](bool success, const std::shared_ptr<S::PayOrderInfo>& info,
                                                   const std::exception_ptr& error) {
            if (auto sdk = self.lock()) {
                sdk->PayAnswered(order, success, info, error);
            }
        }));
}

// Settles one order, and does so once. If order 7 is answered twice, the first answer removes the
// entry and the second finds nothing, so it is logged and the callback does not run again.
void OmSdk::PayAnswered(int64_t order, bool success, const std::shared_ptr<S::PayOrderInfo>& info,
                        const std::exception_ptr& error) {
    auto it = pendingOrders.find(order);
    if (it == pendingOrders.end()) {
        LogError("OmSdk.Pay: an answer for order " + farsail::Format(order) +
                 ", which was already answered or is not pending, is ignored (its awaiter is one-shot)");
        return;
    }
    // Taken out of the map before anything else happens, so a callback that starts another payment
    // works on a map that no longer holds this order.
    PendingOrder pending = std::move(it->second);
    pendingOrders.erase(it);
    // Switches the event system on if there is one. The failed and refused paths call it; the
    // success path goes straight to the callback.
    auto enableInput = [] {
        if (auto* events = SceneMainData::eventSystem())
            events->SetEnabled(true);
    };
    if (!success) {
        enableInput();
        // Rethrown only to tell the types apart: a NativeEx is logged with its description,
        // anything else is dropped without a line.
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const Tempra::Base::NativeEx& e) {
            LogError("OmSdk.Pay: " + Describe(error));
        } catch (...) {
        }
        return;
    }
    // A product id or payload that comes with the answer must equal what Pay stored. An answer
    // naming "b" for an order of "a" is refused: the entry is already gone, input comes back on
    // and the callback does not run.
    const bool otherProduct = info && info->ProductId && *info->ProductId != pending.productId;
    const bool otherPayload = info && info->Payload && *info->Payload != pending.payload;
    if (otherProduct || otherPayload) {
        enableInput();
        LogError(std::string("OmSdk.Pay: the answer names another ") +
                 (otherProduct ? "product" : "payload") + " than order " + farsail::Format(order) +
                 " asked for; refused");
        return;
    }
    if (pending.callback)
        pending.callback();
}

// The callback runs only when the review reports true; a false or missing result and an error both
// end quietly.
void OmSdk::CommitSDK(std::function<void()> callback) {
    _base = Tempra::Adapter::SDK::GetServiceManager();
    GetService<S::IReviewService>()->Review()->Await(
        A::Awaiter::Create<std::shared_ptr<Tempra::Base::Boxed::CrossBool>>(
            [callback](std::shared_ptr<Tempra::Base::Boxed::CrossBool> ok) {
                if (ok && ok->Value && callback)
                    callback();
            },
            [](A::Exception) {}));
}

// Shares the named file as an image. Any successful answer runs the callback, whatever text it
// carries, while a failure is only logged.
void OmSdk::ShareSDK(const std::string& filename, std::function<void()> callback) {
    _base = Tempra::Adapter::SDK::GetServiceManager();
    auto info = std::make_shared<S::ShareInfo>();
    info->ShareType = std::string("image");
    info->ShareData = filename;
    GetService<S::IShareService>()->Share(info)->Await(A::Awaiter::Create<std::string>(
        [callback](std::string) {
            if (callback)
                callback();
        },
        [](A::Exception e) { LogError("OmSdk.ShareSDK: " + Describe(e)); }));
}

void OmSdk::IosIDFAInit(std::function<void()> callback) {
    // After the first login on a device this returns without running the callback, so a caller
    // must not wait for it in that case.
    if (!isDeviceFirstLogin)
        return;
    if (!HasManager("IosIDFAInit")) {
        // The splash still shows.
        if (callback)
            callback();
        return;
    }
    CheckTrackingAuthorizationStatus(std::move(callback));
}

void OmSdk::CheckTrackingAuthorizationStatus(std::function<void()> callback) {
    auto device = GetService<S::IDeviceService>();
    // Only status 0 opens the consent view, and the callback then waits for the user's answer.
    // With any other status it runs at once. The answer itself is not passed on, so the caller
    // learns that the step is over but not what was chosen.
    if (device->GetTrackingAuthorizationStatus() == 0) {
        device->ShowAuthorizeIDFAView([callback](int32_t) {
            if (callback)
                callback();
        });
        return;
    }
    if (callback)
        callback();
}

// ---------------------------------------------------------------- crash reports

void OmSdk::SetCustomKey(const std::string& k, const std::string& v) {
    // This method and the ones below give HasManager their own name, so the error line tells which
    // crash-report call was skipped.
    if (HasManager("SetCustomKey"))
        GetService<S::ICrashService>()->SetCustomKey(k, v);
}

void OmSdk::AddStackCustomKey(const std::string& k, const std::string& v) {
    if (HasManager("AddStackCustomKey"))
        GetService<S::ICrashService>()->AddStackCustomKey(k, v);
}

void OmSdk::LogExcepton(const std::string& customErrorStack) {
    if (HasManager("LogExcepton"))
        GetService<S::ICrashService>()->LogException(customErrorStack);
}

void OmSdk::SetUserId(const std::string& uid) {
    if (HasManager("SetUserId"))
        GetService<S::ICrashService>()->SetUserId(uid);
}

void OmSdk::SendLog(const std::string& logInfo) {
    if (HasManager("SendLog"))
        GetService<S::ICrashService>()->Log(logInfo);
}

void OmSdk::SendSignal(int32_t signal) {
    if (HasManager("SendSignal"))
        GetService<S::ICrashService>()->SendSystemSignal(signal);
}

void OmSdk::RegisterCrashEvent() {
    // The handler is empty: the event is registered with the service, but nothing in this class
    // reacts to it.
    if (HasManager("RegisterCrashEvent"))
        GetService<S::ICrashService>()->RegisterCrashEvent([] {});
}
