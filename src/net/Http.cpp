/*
 * Sends a JSON POST while the calling thread waits, and reads marked value streams into maps. The
 * public post forms differ only in time-out and reply logging and all end in PostWith. Its
 * outcomes split in two: a malformed address or a refused request is a failed Result, whereas a
 * time-out, an HTTP error status or another transport failure is a successful Result holding
 * kFailedReply. Callers therefore have to check the Result and the reply's code. GetGameRespMap
 * builds the maps that TryToObject reads, with ParseFlag handling its flags.
 */
#include "net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "net/ServerMono.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Log.h"
#include "util/RegexTool.h"

using farsail::engine::Log;

namespace {

constexpr std::string_view kStreamMark = "\xE2\x99\x82";  // '♂'
constexpr std::string_view kPairMark = "\xE2\x9C\x9F";    // '✟'
// Slack beyond the transfer's own time-out before the wait gives up on the worker.
constexpr std::chrono::seconds kWaitSlack{10};

// Whether libcurl can read the address at all; a malformed one is the caller's fault.
bool IsWellFormedUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return false;
    }
    // With flags 0 libcurl does not guess a scheme, so an address such as "host/path" counts as
    // malformed.
    const CURLUcode code = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0);
    curl_url_cleanup(handle);
    return code == CURLUE_OK;
}

// The reply goes to the error log cleaned like every other line, unless the caller's
// exchange keeps its reply out of the log.
std::string LoggedReply(std::string reply, bool logReply) {
    // Only the logged text is cleaned; the caller receives the reply unchanged.
    if (logReply) {
        Log::Error(ServerMono::CleanForLog(reply));
    }
    return reply;
}

// A transport failure: its line, then the fixed reply, logged as a real reply would be.
std::string FailedReply(const std::string& Url, const std::string& error, bool logReply) {
    // This line is written even when logReply is false, which holds back the reply text alone.
    Log::Error(ServerMono::CleanForLog("http-post 失败 url:" + Url + " e:" + error));
    return LoggedReply(std::string(Http::kFailedReply), logReply);
}

}  // namespace

farsail::Result<std::string> Http::Post(const std::string& Url, const std::string& api,
                                        const std::string& Contentjson, const HeaderMap* header) {
    return PostWith(Url, api, Contentjson, header, kShortTimeOut);
}

farsail::Result<std::string> Http::PostLongTimeOut(const std::string& Url, const std::string& api,
                                                   const std::string& Contentjson, const HeaderMap* header) {
    return PostWith(Url, api, Contentjson, header, kLongTimeOut);
}

farsail::Result<std::string> Http::PostLongTimeOutUnlogged(const std::string& Url, const std::string& api,
                                                           const std::string& Contentjson,
                                                           const HeaderMap* header) {
    return PostWith(Url, api, Contentjson, header, kLongTimeOut, false);
}

farsail::Result<std::string> Http::PostWith(const std::string& Url, const std::string& api,
                                            const std::string& Contentjson, const HeaderMap* header,
                                            std::chrono::milliseconds timeOut, bool logReply) {
    const std::string url = Url + api;
    if (!IsWellFormedUrl(url)) {
        return farsail::Result<std::string>::Fail(
            ServerMono::CleanForLog("http-post: malformed address " + url));
    }
    auto request = std::make_shared<farsail::WebRequest>(url, "POST");
    request->SetRequestHeader("Content-Type", "application/json;charset=utf-8");
    if (header != nullptr) {
        for (const auto& [name, value] : *header) {
            request->SetRequestHeader(name, value);
        }
    }
    request->SetTimeout(timeOut);
    // Set after the caller's headers so that a header of the same name from the caller cannot win.
    // Content-Type is set before them and can be replaced.
    request->SetRequestHeader("unAuth", "true");
    request->SetBody(Contentjson);
    request->Send();
    // The wait outlasts the request's own time-out, so normally the request reports its end
    // itself. The caller is held for at most about 11 seconds with the short time-out and 15 with
    // the long one.
    if (!request->WaitForCompletion(timeOut + kWaitSlack)) {
        request->Dispose();
        return FailedReply(Url, "the request did not end within its time-out", logReply);
    }
    switch (request->Result()) {
        case farsail::WebRequestResult::Success:
            return LoggedReply(request->Data(), logReply);
        case farsail::WebRequestResult::Refused:
            return farsail::Result<std::string>::Fail(
                ServerMono::CleanForLog("http-post: " + request->Error() + " " + url));
        case farsail::WebRequestResult::ProtocolError:
            // The body of an HTTP error reply is dropped, and its status appears only in the log.
            return FailedReply(Url, "HTTP status " + farsail::Format(request->ResponseCode()), logReply);
        default:
            return FailedReply(Url, request->Error(), logReply);
    }
}

Http::RespMap Http::GetGameRespMap(std::string_view jsonStr) {
    std::string_view body = jsonStr;
    // "x♂a✟1♂y" is cut to "a✟1". With a single mark everything after it is kept, and without one
    // the whole text is read.
    if (size_t first = body.find(kStreamMark); first != std::string_view::npos) {
        body.remove_prefix(first + kStreamMark.size());
        if (size_t second = body.find(kStreamMark); second != std::string_view::npos) {
            body = body.substr(0, second);
        }
    }
    RespMap out;
    std::string_view key;
    bool haveKey = false;
    for (;;) {
        const size_t at = body.find(kPairMark);
        // When no mark is left, at is npos and substr yields the rest as the last part.
        // "a✟1✟b✟null✟c" gives only a = 1: b is skipped for its null, and c ends the text as a key
        // without a value.
        const std::string_view part = body.substr(0, at);
        if (!haveKey) {
            key = part;
            haveKey = true;
        } else {
            // A "null" is skipped rather than stored, so "a✟1✟a✟null" still leaves a = 1.
            if (part != "null") {
                out.insert_or_assign(std::string(key), RegexTool::ToUTF8(part));
            }
            haveKey = false;
        }
        // Must come before the prefix is removed, as npos is no usable offset.
        if (at == std::string_view::npos) {
            break;
        }
        body.remove_prefix(at + kPairMark.size());
    }
    return out;
}

bool Http::ParseFlag(std::string_view text, bool& out) {
    auto equals = [&](std::string_view word) {
        // Sizes are compared first because std::equal reads word for the full length of text. Only
        // text is lowered, so word has to be given in lower case.
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equals("true")) {
        out = true;
        return true;
    }
    if (equals("false")) {
        out = false;
        return true;
    }
    // Anything else, such as "1" or " true", leaves out untouched, and TryToObject then tries the
    // text as JSON.
    return false;
}
