#pragma once
// OmSdk: the one class through which the game talks to the first publisher's SDK:
// start-up, the SDK login confirmed by the game server ("Account/Check"), logout,
// payment, the store-review prompt, sharing a picture, crash-report keys and the
// tracking-consent prompt. Every operation asks the service manager (sdk/adapter/SDK.h)
// for the service anew and calls its generated proxy; promise outcomes reach one-shot
// awaiters on the frame thread through the Android platform's per-frame poll.
//
// Without a service manager (a run without the SDK) an operation other than Pay,
// BaseInit, Init, CommitSDK and ShareSDK writes one error line and calls nothing;
// Login then reports an error to exCall and IosIDFAInit still runs its callback.
// The login id comes only from the game server's check; a check that yields the
// empty text is a failed login on both paths (the SDK account is signed out, no
// callback runs). Payment answers are matched to their own order; the client never
// treats one as a receipt (goods come from the server).
//
// A process-wide singleton; main thread only. The account check's POST runs on a
// worker thread and its result comes back through the engine's main-thread queue.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "boot/Config.h"
#include "boot/Single2.h"
#include "sdk/Contracts.gen.h"
#include "sdk/adapter/ServiceManager.h"

namespace TreeData {
class RechargeReq;
}

class OmSdk : public Single2<OmSdk> {
public:
    using IServiceManager = OmTechnology::TempraSDK::Services::PresetObject::IServiceManager;
    using StringTask = Tempra::Base::Api::AwaitablePtr<std::string>;

    // Forwards the SDK's sign-in and sign-out reports to the two callbacks.
    class UserStateListener : public OmTechnology::TempraSDK::Services::IUserStateListener {
        KESTRIN_CROSS_TYPE(UserStateListener, "OmSdk+UserStateListener")
    public:
        UserStateListener(
            std::function<void(std::shared_ptr<OmTechnology::TempraSDK::Services::AccessToken>)> login,
            std::function<void(int32_t)> logout)
            : m_login(std::move(login)), m_logout(std::move(logout)) {}
        void onLogin(std::shared_ptr<OmTechnology::TempraSDK::Services::AccessToken> token) override;
        void onLogout(int32_t type) override;

    private:
        std::function<void(std::shared_ptr<OmTechnology::TempraSDK::Services::AccessToken>)> m_login;
        std::function<void(int32_t)> m_logout;
    };

    // The reply of the account check.
    struct CheckRes {
        int32_t Code = 0;
        std::optional<std::map<std::string, std::string>> Data;
        static constexpr auto JsonMembers() {
            return std::make_tuple(farsail::json::Field("Code", &CheckRes::Code),
                                   farsail::json::Field("Data", &CheckRes::Data));
        }
    };

    // The confirmed id of an account check reply, kept as Our.Account.Username; empty (and
    // "登录失败" logged) when the reply carries no uid. Throws std::runtime_error, the tree
    // untouched, for a reply that does not read as CheckRes.
    static std::string ReadCheckReply(const std::string& reply);

    OmSdk();

    static void SetServiceManager(std::shared_ptr<IServiceManager> manager) { _base = std::move(manager); }
    // The service's proxy, asked for anew on every call; an error without a manager.
    template <class T>
    static std::shared_ptr<T> GetService() {
        return Manager()->template GetService<T>();
    }
    template <class T>
    static std::shared_ptr<T> GetService(const std::string& extra) {
        return Manager()->template GetService<T>(extra);
    }
    static std::string NowUser() { return userid.value_or(std::string()); }
    static void NowUser(std::string value) { userid = std::move(value); }

    void BaseInit();
    void AndroidInitSucc();
    void isHasGoogle();
    void SetBaseCrashdata();
    void SetLanguage();
    void Init(std::function<void()> loginCallback, std::function<void(int32_t)> logOutCall);
    static std::function<void()> ExecuteRegisterUserStateListener(
        std::shared_ptr<OmTechnology::TempraSDK::Services::ILoginService> loginService,
        std::function<StringTask(std::string)> serverCheck, std::function<void()> loginCallback,
        std::function<void(int32_t)> logOutCall);
    void Login(std::function<void()> callback, std::function<void(std::exception_ptr)> exCall);
    void Logout();
    // The confirmed game account id, or the empty text; completes on the frame thread
    // once the server has answered. A reply that does not read ends with an error.
    static StringTask ServerCheck(const std::string& token);
    void Pay(int32_t amount, const std::string& ordername, const std::string& productid,
             const std::string& productname, const std::shared_ptr<TreeData::RechargeReq>& reqData,
             std::function<void()> callback);
    void CommitSDK(std::function<void()> callback);
    void ShareSDK(const std::string& filename, std::function<void()> callback);
    void IosIDFAInit(std::function<void()> callback);

    void SetCustomKey(const std::string& k, const std::string& v);
    void AddStackCustomKey(const std::string& k, const std::string& v);
    void LogExcepton(const std::string& customErrorStack);
    void SetUserId(const std::string& uid);
    void SendLog(const std::string& logInfo);
    void SendSignal(int32_t signal);
    void RegisterCrashEvent();

    static std::optional<std::string> userid;
    static std::optional<std::string> userToken;
    std::map<Language, std::string> languageDic;
    static bool isDeviceFirstLogin;

    // Orders sent and not yet answered (number -> what was asked), for the checks of
    // the answers.
    struct PendingOrder {
        std::string productId;
        std::string payload;
        std::function<void()> callback;
    };
    std::map<int64_t, PendingOrder> pendingOrders;

private:
    static std::shared_ptr<IServiceManager> Manager();
    // False (after one error line) when no manager has been fetched.
    static bool HasManager(const char* operation);
    void CheckTrackingAuthorizationStatus(std::function<void()> callback);
    void PayAnswered(int64_t order, bool success,
                     const std::shared_ptr<OmTechnology::TempraSDK::Services::PayOrderInfo>& info,
                     const std::exception_ptr& error);

    static std::shared_ptr<IServiceManager> _base;
    bool crashInit = false;
    int64_t m_nextOrder = 1;
};
