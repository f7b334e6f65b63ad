#pragma once
// TransferChannel: what HttpClient and Downloader share — the backend, the offline switch and the
// options for new transfers.
//
// Every transfer started through a channel obeys the same rules: the offline switch and a refused
// address fail it at once without reaching the network; otherwise it runs with the options set at
// the moment it started.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/net/transfer.hpp"

namespace tf {

class TransferChannel {
public:
    /// `transfer` must not be null.
    TransferChannel(std::unique_ptr<Transfer> transfer, TransferOptions defaults);

    /// When on, every new transfer fails at once with "offline" (running ones go on).
    void set_offline(bool offline) { offline_.store(offline); }
    bool offline() const { return offline_.load(); }

    /// Options for transfers started from now on. Safe from any thread.
    void set_options(const TransferOptions& options);
    TransferOptions options() const;

    /// Why a transfer of `url` would fail before it starts ("offline", a refused address), or nullopt.
    std::optional<std::string> refusal(std::string_view url) const;
    /// Starts `url` (which has no refusal) with the current options; returns its canceller.
    std::function<void()> start(std::string url, std::unique_ptr<TransferSink> sink);
    /// Finishes `sink` with `error` through the backend.
    void fail(std::unique_ptr<TransferSink> sink, std::string error);

private:
    std::unique_ptr<Transfer> transfer_;
    std::atomic<bool> offline_{false};
    mutable std::mutex options_mutex_;
    TransferOptions options_;
};

} // namespace tf
