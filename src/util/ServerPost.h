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
// The token header and the login time text come from the transport's cipher helpers
// (CryptionTool::GetMonoToken, CryptionTool::GetA).
#include <memory>
#include <string>

#include "util/WebRequest.h"

namespace farsail {

// Built and configured, not yet sent.
std::shared_ptr<WebRequest> BuildServerPost(const std::string& url, const std::string& data,
                                            const std::string& token);

}  // namespace farsail
