#pragma once
// How many web requests (WebRequest.h) the whole process has started and not yet seen
// complete; a request destroyed in flight counts until its worker has given up. For tools
// and tests that step the frame loop in lock step with the network.
#include <cstddef>

namespace farsail {

size_t TransfersInFlight();

}  // namespace farsail
