#pragma once
// The network backend of offline runs.
//
//   NullTransfer   every transfer fails at once with "offline", inside the call that started it;
//                  nothing touches the network and no thread is started

#include "engine/net/transfer.hpp"

namespace tf {

class NullTransfer final : public Transfer {
public:
    /// Every address is accepted here, so that each request fails with the same "offline".
    std::optional<std::string> check_url(std::string_view) const override { return std::nullopt; }
    std::function<void()> start(std::string url, const TransferOptions& options,
                                std::unique_ptr<TransferSink> sink) override;
    void fail(std::unique_ptr<TransferSink> sink, std::string error) override;
};

} // namespace tf
