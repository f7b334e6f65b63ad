#pragma once
// Test support for the network layer: waiting on requests that finish on a worker thread.
//
//   wait_for_test(request, timeout)   blocks until the request is done or the timeout passes;
//                                     returns done(). Tests and tools only, never the game loop.

#include <chrono>

#include "engine/net/http.hpp"

namespace tf::test {

bool wait_for_test(const HttpRequest& request, std::chrono::milliseconds timeout);

} // namespace tf::test
