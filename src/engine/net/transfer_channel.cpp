/*
 * Puts an offline switch and mutex-guarded options in front of a backend. Callers ask refusal()
 * first and then call either start() or fail(), as start() itself checks neither the switch nor
 * the address.
 */
#include "engine/net/transfer_channel.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace tf {

TransferChannel::TransferChannel(std::unique_ptr<Transfer> transfer, TransferOptions defaults)
    : transfer_(std::move(transfer)), options_(std::move(defaults)) {
    TF_ASSERT(transfer_ != nullptr, "a transfer channel needs a backend");
}

void TransferChannel::set_options(const TransferOptions& options) {
    std::lock_guard lock(options_mutex_);
    options_ = options;
}

TransferOptions TransferChannel::options() const {
    std::lock_guard lock(options_mutex_);
    return options_;
}

std::optional<std::string> TransferChannel::refusal(std::string_view url) const {
    if (offline()) return std::string("offline");
    return transfer_->check_url(url);
}

std::function<void()> TransferChannel::start(std::string url, std::unique_ptr<TransferSink> sink) {
    // options() returns a copy, so the lock is no longer held while the backend starts the
    // transfer.
    return transfer_->start(std::move(url), options(), std::move(sink));
}

void TransferChannel::fail(std::unique_ptr<TransferSink> sink, std::string error) {
    transfer_->fail(std::move(sink), std::move(error));
}

} // namespace tf
