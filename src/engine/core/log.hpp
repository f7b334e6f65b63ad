#pragma once
// Logging and the two kinds of error.
//
//   log_info / log_warn / log_error   diagnostics through spdlog (console, and a file when set)
//   report_bad_data(where, what)      outside data was wrong; the caller goes on with a safe value
//   TF_ASSERT(cond, msg)              a bug in our code; aborts in a normal run
//
// Tests install hooks so that either kind fails the test instead of passing quietly.

#include <functional>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace tf {

template <class... Args> void log_debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <class... Args> void log_info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args> void log_warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args> void log_error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}

/// Bad outside data (a file, a save value, a document, a script line): logged as an error with
/// where it came from; the caller continues with a safe value.
void report_bad_data(std::string_view where, std::string_view what);

/// A broken invariant of our own code. Logs and aborts unless a hook is installed.
[[noreturn]] void assert_failed(const char* expr, std::string_view msg, const char* file, int line);

using ErrorHook = std::function<void(std::string_view where, std::string_view what)>;
/// Replaces the bad-data hook (tests make it fail the test); returns the previous one.
ErrorHook set_bad_data_hook(ErrorHook hook);
/// Replaces the assertion hook; the hook may throw to unwind instead of aborting.
ErrorHook set_assert_hook(ErrorHook hook);

/// Sends the log to stderr only (headless runs keep stdout for script output) at the given level
/// ("debug", "info", "warn", "error", "off").
void configure_logging(std::string_view level);

} // namespace tf

#define TF_ASSERT(cond, msg)                                                                                 \
    do {                                                                                                     \
        if (!(cond)) ::tf::assert_failed(#cond, (msg), __FILE__, __LINE__);                                  \
    } while (0)
