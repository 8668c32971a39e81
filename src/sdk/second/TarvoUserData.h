#pragma once
// The second publisher's login records and the process-wide user data the script
// assembly keeps for it. The access token lives in memory only: it is never logged
// or stored, and its member names are registered with the log redaction.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "boot/Single2.h"
#include "platform/android/JavaInterop.h"
#include "platform/base/JsonMapper.h"

// The publisher's login answer (also the `data` of the reply envelope).
struct TarvoLoginBackData {
    int32_t expires = 0;
    std::string access_token;
    std::string userid;
    std::string username;
    std::string nickname;
    std::string logintype;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("expires", &TarvoLoginBackData::expires),
                               farsail::json::Field("access_token", &TarvoLoginBackData::access_token),
                               farsail::json::Field("userid", &TarvoLoginBackData::userid),
                               farsail::json::Field("username", &TarvoLoginBackData::username),
                               farsail::json::Field("nickname", &TarvoLoginBackData::nickname),
                               farsail::json::Field("logintype", &TarvoLoginBackData::logintype));
    }
};

// A login verification.
struct TarvoSDKLoginVerify {
    std::string access_token;
    std::string channelid;
    std::string userid;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("access_token", &TarvoSDKLoginVerify::access_token),
                               farsail::json::Field("channelid", &TarvoSDKLoginVerify::channelid),
                               farsail::json::Field("userid", &TarvoSDKLoginVerify::userid));
    }
};

class TarvoUserData : public Single2<TarvoUserData> {
public:
    TarvoUserData();

    int32_t gameid = 1231;
    int32_t dataType = 0;
    farsail::android::JObject TarvoSDKjc = 0;  // unset

    static inline std::shared_ptr<TarvoLoginBackData> TarvoUser;
    static inline std::string GlobalUserId;
    static inline std::string Tarvo_access_token;
    static inline std::string TarvoChannel_id;
    static inline std::string Notifyurl;
};
