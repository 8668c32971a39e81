#pragma once
// Http: a JSON post that blocks the calling thread until the reply, outside the
// request queue and its senders; the readers of server value streams; the reply
// envelopes the scripts fill from JSON replies.
//
// Theory of operation
// - Post and PostLongTimeOut send one POST to Url + api exactly (no version part) with
//   "Content-Type", the caller's headers (each replacing one of the same name) and
//   "unAuth" "true"; none of the game headers of the main sender. The time-out (1000
//   or 5000 ms) bounds the whole request and therefore each read and write in it.
// - Only https is spoken, and the web request always checks the certificate chain and
//   host name (platform/base/WebRequest.h); a request the web layer refuses (not https, a bad
//   header) and a malformed address fail to the caller.
// - Transport failures never reach the caller: they are logged as
//   "http-post 失败 url:{0} e:{1}" and the reply is the ten characters {"Code":0}
//   (an HTTP error status counts as one). The reply text, the fixed one included, goes to
//   the error log too (after the failure line), except from PostLongTimeOutUnlogged;
//   every line (reply, failure, address) passes through the senders' clean-up
//   (ServerMono::CleanForLog), so neither a secret member nor the session token, the
//   password or the SDK token shows, also when an address carries one as a path segment.
// - No shared state: any thread may call; the reply waits on the calling thread.
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/JsonMapper.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

// Reply envelope: code, text, and data of type T (any JSON value for Response<>).
template <class T = farsail::json::AnyValue>
struct Response {
    uint32_t code = 0;
    std::string codeMsg;
    T data{};
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("code", &Response::code),
                               farsail::json::Field("codeMsg", &Response::codeMsg),
                               farsail::json::Field("data", &Response::data));
    }
};

// Reply envelope of the second publisher's login data.
template <class T>
struct ResData {
    int32_t code = 0;
    std::string message;
    T data{};
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("code", &ResData::code),
                               farsail::json::Field("message", &ResData::message),
                               farsail::json::Field("data", &ResData::data));
    }
};

class Http {
public:
    using HeaderMap = farsail::OrderedMap<std::string, std::string>;
    using RespMap = farsail::OrderedMap<std::string, std::string>;

    // The reply of a transport failure.
    static constexpr std::string_view kFailedReply = "{\"Code\":0}";
    static constexpr std::chrono::milliseconds kShortTimeOut{1000};
    static constexpr std::chrono::milliseconds kLongTimeOut{5000};

    // Blocking POST with the 1000 ms time-out; `header` may be null.
    static farsail::Result<std::string> Post(const std::string& Url, const std::string& api,
                                             const std::string& Contentjson, const HeaderMap* header);
    // The same with 5000 ms.
    static farsail::Result<std::string> PostLongTimeOut(const std::string& Url, const std::string& api,
                                                        const std::string& Contentjson,
                                                        const HeaderMap* header);
    // PostLongTimeOut for an exchange whose reply is a secret (the SDK login check): the
    // reply text is not written to the log.
    static farsail::Result<std::string> PostLongTimeOutUnlogged(const std::string& Url,
                                                                const std::string& api,
                                                                const std::string& Contentjson,
                                                                const HeaderMap* header);

    // A server value stream as key text -> value text: only the part between the first
    // two '♂' when there is one, split on '✟' into key, value pairs; "null" values and a
    // last key without a value are left out, a repeated key keeps its later value, and
    // values have their \u escapes decoded (RegexTool::ToUTF8).
    static RespMap GetGameRespMap(std::string_view jsonStr);

    // One value of such a map as T: the empty T for a missing key; a simple type
    // (number, flag, text) through the strict parsers; otherwise the text read as JSON
    // of T by the mapper, whose failure is the result.
    template <class T>
    static farsail::Result<T> TryToObject(const RespMap& data, const std::string& key);

private:
    static farsail::Result<std::string> PostWith(const std::string& Url, const std::string& api,
                                                 const std::string& Contentjson, const HeaderMap* header,
                                                 std::chrono::milliseconds timeOut, bool logReply = true);
    // "true"/"false" in any case.
    static bool ParseFlag(std::string_view text, bool& out);
};

template <class T>
farsail::Result<T> Http::TryToObject(const RespMap& data, const std::string& key) {
    auto it = data.find(key);
    if (it == data.end()) {
        return T{};
    }
    const std::string& text = it->second;
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<T, bool>) {
        bool flag = false;
        if (ParseFlag(text, flag)) {
            return flag;
        }
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        if (auto v = farsail::ParseInt64(text);
            v && *v >= std::numeric_limits<T>::min() && *v <= std::numeric_limits<T>::max()) {
            return static_cast<T>(*v);
        }
    } else if constexpr (std::is_integral_v<T>) {
        if (auto v = farsail::ParseInt64(text);
            v && *v >= 0 && static_cast<uint64_t>(*v) <= std::numeric_limits<T>::max()) {
            return static_cast<T>(*v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto v = farsail::ParseFloat(text)) {
            return *v;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (auto v = farsail::ParseDouble(text)) {
            return *v;
        }
    }
    return farsail::json::FromJson<T>(text);
}
