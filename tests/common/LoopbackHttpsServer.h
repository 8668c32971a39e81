#pragma once
// The tests use the development server's HTTPS server (one server for the client and the tests).
#include "tools/offline/LoopbackHttpsServer.h"

namespace farsail::testing {

using farsail::tools::CannedReply;
using farsail::tools::HeaderList;
using farsail::tools::LoopbackHttpsServer;
using farsail::tools::ReceivedRequest;
using farsail::tools::SelfSignedCert;

}  // namespace farsail::testing
