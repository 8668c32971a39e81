#pragma once
// The game-server post: one POST with a JSON body and one of two header schemes.
//
// The main sender's headers, in this order:
//   "Content-Type"     "application/json;charset=utf-8"
//   "Accept-Encoding"  "gzip" (the reply is kept compressed; TextTool::GzipToString decodes it)
//   "token"            CryptionTool::GetMonoToken(token, url, T), only when the token is not empty
//   "apitime"          T, or for "…Account/Login" the login time text (CryptionTool::GetA)
//   "time"             the device's local clock in ticks from the year 1
// where T is the server-clock second, read once per post.
//
// The side senders' headers, in this order:
//   "Content-Type"     "application/json;charset=utf-8"
//   "Accept-Encoding"  "gzip", only when asked for
//   "token"            CryptionTool::GetMonoToken(token, tokenUrl, T), also for an empty token
//   "apitime"          T
// where T is the device's own UTC second (no server correction) and tokenUrl is the
// address the token signs (the base address and the route, without the version part).
//
// Only https urls are sent: the token and apitime headers never travel in the clear;
// any other url is refused (logged with its secrets removed) and the request
// completes at once as Refused. Header values are never logged.
#include <chrono>
#include <memory>
#include <string>

#include "platform/base/Limits.h"
#include "platform/base/WebRequest.h"

namespace farsail {

// Transport time-outs of every post built here, both schemes: the connection, a transfer
// with no progress and the whole transfer. The limits' values (platform/base/Limits.h,
// above the senders' frame time-outs); tests set shorter ones and put these back.
struct PostTimeOuts {
    std::chrono::milliseconds connect = limits::kPostConnectTimeOut;
    std::chrono::milliseconds idle = limits::kPostIdleTimeOut;
    std::chrono::milliseconds deadline = limits::kPostDeadline;
};
inline PostTimeOuts ServerPostTimeOuts;

// Built and configured, not yet sent.
std::shared_ptr<WebRequest> BuildServerPost(const std::string& url, const std::string& data,
                                            const std::string& token);
std::shared_ptr<WebRequest> BuildSidePost(const std::string& url, const std::string& tokenUrl,
                                          const std::string& data, const std::string& token, bool acceptGzip);

}  // namespace farsail
