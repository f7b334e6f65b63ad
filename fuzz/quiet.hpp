#pragma once
// Fuzz targets feed bad data on purpose: its reports are expected, so the log stays quiet.
#include <spdlog/spdlog.h>

#include "engine/core/log.hpp"

namespace tf::fuzz {

inline void quiet() {
    static const bool done = [] {
        spdlog::set_level(spdlog::level::off);
        tf::set_bad_data_hook([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)done;
}

} // namespace tf::fuzz
