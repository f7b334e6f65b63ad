// The date text parsers: whatever they accept is a real date and time, and prints back to the
// same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/date_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto general = tf::parse_general(text)) {
        if (!general->is_valid()) std::abort();
        auto again = tf::parse_general(tf::to_general_string(*general));
        if (!again || *again != *general) std::abort();
    }
    if (auto iso = tf::DateTime::parse_iso(text)) {
        if (!iso->is_valid()) std::abort();
        auto again = tf::DateTime::parse_iso(iso->to_iso());
        if (!again || *again != *iso) std::abort();
    }
    return 0;
}
