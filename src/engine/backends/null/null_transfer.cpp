/*
 * Ends each transfer inside start(), before the caller has its cancel function, which therefore
 * does nothing.
 */
#include "engine/backends/null/null_transfer.hpp"

#include <utility>

namespace tf {

std::function<void()> NullTransfer::start(std::string, const TransferOptions&,
                                          std::unique_ptr<TransferSink> sink) {
    fail(std::move(sink), "offline");
    return [] {};
}

// Takes over the sink and destroys it after finish(); null is ignored.
void NullTransfer::fail(std::unique_ptr<TransferSink> sink, std::string error) {
    if (sink) sink->finish(TransferOutcome{false, 0, std::move(error)});
}

} // namespace tf
