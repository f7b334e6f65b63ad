/*
 * Polls about once a millisecond against a steady-clock deadline, then reads done() once more so
 * that a finish during the last sleep counts.
 */
#include "support/net_wait.hpp"

#include <thread>

namespace tf::test {

bool wait_for_test(const HttpRequest& request, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!request.done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return request.done();
}

} // namespace tf::test
