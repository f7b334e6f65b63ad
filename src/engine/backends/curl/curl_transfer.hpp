#pragma once
// libcurl behind the net layer: one background thread drives a curl multi handle.
//
//   make_curl_transfer   a Transfer whose worker thread runs every transfer it is given
//   check_curl_url       which addresses may be fetched at all
//   describe_size        "4 MiB" style text used in the body-limit error
//
// Every transfer: only http:// and https:// (redirects too), TLS peer and host verified, user agent
// "Tuskfallow/1.0", a non-2xx answer fails ("HTTP 404"). Sinks are called on the worker thread.
// This header stays free of curl includes; only curl_transfer.cpp sees libcurl.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/transfer.hpp"

namespace tf {

/// A fresh curl backend with its own worker thread. Destroying it finishes every transfer still
/// queued or running with the error "cancelled" (on the worker thread) and joins.
std::unique_ptr<Transfer> make_curl_transfer();

/// Why `url` may not be fetched, or nullopt when it may: a well-formed http:// or https:// address
/// with a host.
std::optional<std::string> check_curl_url(std::string_view url);

/// "4 MiB", "512 KiB" or "1000 bytes".
std::string describe_size(std::size_t bytes);

} // namespace tf
