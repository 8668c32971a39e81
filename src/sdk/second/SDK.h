#pragma once
// The second publisher's SDK as the script assembly calls it. Every operation
// returns at once. Direct calls make a fresh Java class handle from the current
// CrosserClassName and call the static method synchronously on the calling thread
// (a missing class or method raises to the caller); queued calls go through the
// bridge and reach Java at the next drain of the dispatcher, on the main thread.
// Answers come back only through the callbacks, on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/android/JavaInterop.h"
#include "sdk/second/Callback.h"
#include "sdk/second/Records.h"

namespace Tarvo {

class SDK {
public:
    // Set by the first Init and never cleared.
    static inline bool _isInit = false;

    // Makes the dispatcher once; the callback is not used.
    static void Init(std::shared_ptr<Api::ICallback> callback);

    // Direct.
    static farsail::android::JText GetChannelId();
    static farsail::android::JText GetMetaDataStr(const std::string& key, const std::string& defValue);
    static int32_t getMetaDataInt(const std::string& key, int32_t defValue);

    // Queued.
    static void Login();
    static void SetLogoutCallback(std::shared_ptr<Api::ICallback> callback);
    static void SetLoginCallback(std::shared_ptr<Api::ICallback> callback);
    static void GetGlobalUserId(std::shared_ptr<Api::ICallback> callback);
    static void SwitchAccount(std::shared_ptr<Api::ICallback> callback);
    static void LogOut();
    static void PayOrder(std::shared_ptr<Api::TVOrder> orderInfo);
    static void SetPayCallback(std::shared_ptr<Api::ICallback> callback);
    static void UpdateRoleData(const std::string& url, std::shared_ptr<Api::UserInfo> userInfo,
                               std::shared_ptr<Api::ICallback> callback);
    static void UpdateRoleDataCREATE(std::shared_ptr<Api::UserInfo> userInfo,
                                     std::shared_ptr<Api::ICallback> callback);
    static void UpdateRoleDataROLE_UP(std::shared_ptr<Api::UserInfo> userInfo,
                                      std::shared_ptr<Api::ICallback> callback);
    static void UpdateRoleDataENTER(std::shared_ptr<Api::UserInfo> userInfo,
                                    std::shared_ptr<Api::ICallback> callback);
    static void NotifyZone(std::shared_ptr<Api::UserInfo> userInfo);
    static void EnterMiniGame();
};

}  // namespace Tarvo
