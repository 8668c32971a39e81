#pragma once
// The game-server post: one POST with a JSON body and the game's request headers,
// in this order:
//   "Content-Type"     "application/json;charset=utf-8"
//   "Accept-Encoding"  "gzip" (the reply is kept compressed; TextTool::GzipToString decodes it)
//   "token"            the signed session token, only when the token is not empty
//   "apitime"          the server-clock second T, or for "…Account/Login" the login time text
//   "time"             the device's local clock in ticks from the year 1
// T is read once per post. Only https urls are sent: the token and apitime headers
// never travel in the clear; any other url is refused (logged with its secrets
// removed) and the request completes at once as Refused. Header values are never logged.
//
// The token signer and the login time text belong to the transport's cipher helpers;
// until they are installed the token header is the empty text and the login time
// text is empty (what it is before any temporary login password was built).
#include <functional>
#include <memory>
#include <string>

#include "util/WebRequest.h"

namespace farsail {

namespace postseam {
// CryptionTool.GetMonoToken(a, b, t): the "token" header of session token a, url b, time t.
std::string GetMonoToken(const std::string& a, const std::string& b, int32_t t);
// CryptionTool.GetA(): the time text of the last temporary login password.
std::string GetA();
void SetTokenSigner(std::function<std::string(const std::string&, const std::string&, int32_t)> signer);
void SetLoginTimeText(std::function<std::string()> source);
}  // namespace postseam

// Built and configured, not yet sent.
std::shared_ptr<WebRequest> BuildServerPost(const std::string& url, const std::string& data,
                                            const std::string& token);

}  // namespace farsail
