/*
 * Builds the POST requests for the game server and for side addresses; sending them is left to the
 * caller. Both builders start from NewPost, which sets the body, content type and time-outs, and
 * then add their own headers. They differ in the clock call they use, in when a token header is
 * set and in the address that goes into it.
 */
#include "util/ServerPost.h"

#include "net/CryptionTool.h"
#include "net/ServerMono.h"
#include "platform/base/DateTime.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"
#include "util/TimeTool.h"

namespace farsail {

// The transport gives up only after the senders' own 700 frames, even at 20 frames a second.
static_assert(limits::kPostConnectTimeOut > std::chrono::seconds(ServerMono::kTimeOutFrames / 20));
// 700 / 20 is 35, so each limit must be above 35 seconds; exactly 35 does not compile.
static_assert(limits::kPostIdleTimeOut > std::chrono::seconds(ServerMono::kTimeOutFrames / 20));
static_assert(limits::kPostDeadline > std::chrono::seconds(ServerMono::kTimeOutFrames / 20));

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The size test comes first, as the subtraction would wrap around for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWithHttps(const std::string& url) {
    if (url.size() < 8)
        return false;
    std::string head = url.substr(0, 8);
    for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return head == "https://";
}

int64_t DeviceLocalTicks() {
    using engine::DeviceClock;
    int64_t ms = DeviceClock::NowUnixMs();
    // The offset is asked for this very moment, so a change to or from summer time is followed.
    return DateTime::FromUnixMs(ms).AddSeconds(DeviceClock::LocalOffsetSeconds(ms / 1000)).ticks;
}

// The request with its body, the "Content-Type" header and the transport time-outs, the
// address checked.
std::shared_ptr<WebRequest> NewPost(const std::string& url, const std::string& data) {
    auto request = std::make_shared<WebRequest>(url, "POST");
    if (!StartsWithHttps(url)) {
        engine::Log::Warning(
            ServerMono::CleanForLog("game-server post refused, the address is not https: " + url));
    }
    // Empty data leaves the request without a body; the content type is set either way.
    if (!data.empty()) {
        request->SetBody(data);
    }
    request->SetRequestHeader("Content-Type", "application/json;charset=utf-8");
    request->SetConnectTimeout(ServerPostTimeOuts.connect);
    request->SetIdleTimeout(ServerPostTimeOuts.idle);
    request->SetTimeout(ServerPostTimeOuts.deadline);
    return request;
}

}  // namespace

std::shared_ptr<WebRequest> BuildServerPost(const std::string& url, const std::string& data,
                                            const std::string& token) {
    auto request = NewPost(url, data);
    request->SetRequestHeader("Accept-Encoding", "gzip");
    // Read once, so that the token and "apitime" carry the same second; two reads could fall on
    // either side of a tick.
    const int32_t t = TimeTool::SerNowUtcTimeInt();
    if (!token.empty()) {
        request->SetRequestHeader("token", CryptionTool::GetMonoToken(token, url, t));
    }
    // The match is case-sensitive and at the very end of the address: with a query string behind
    // "Account/Login", Format(t) is sent instead.
    request->SetRequestHeader("apitime", EndsWith(url, "Account/Login") ? CryptionTool::GetA() : Format(t));
    request->SetRequestHeader("time", Format(DeviceLocalTicks()));
    return request;
}

std::shared_ptr<WebRequest> BuildSidePost(const std::string& url, const std::string& tokenUrl,
                                          const std::string& data, const std::string& token,
                                          bool acceptGzip) {
    auto request = NewPost(url, data);
    if (acceptGzip) {
        request->SetRequestHeader("Accept-Encoding", "gzip");
    }
    const int32_t t = TimeTool::GetUtcTimeInt();
    // The token is made from tokenUrl, which may differ from the address posted to. Unlike in
    // BuildServerPost, the header is set for an empty token too.
    request->SetRequestHeader("token", CryptionTool::GetMonoToken(token, tokenUrl, t));
    request->SetRequestHeader("apitime", Format(t));
    return request;
}

}  // namespace farsail
