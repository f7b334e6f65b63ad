/*
 * Reports errors through spdlog and then through replaceable hooks, and sets up the logger. Bad
 * data returns to the caller after its hook; a failed assertion ends the process unless its hook
 * throws. Both hooks are globals behind one mutex.
 */
#include "engine/core/log.hpp"

#include <cstdlib>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace tf {
namespace {

std::mutex g_hook_mutex;
ErrorHook g_bad_data_hook;
ErrorHook g_assert_hook;

} // namespace

void report_bad_data(std::string_view where, std::string_view what) {
    spdlog::error("{}: {}", where, what);
    ErrorHook hook;
    {
        std::lock_guard lock(g_hook_mutex);
        // The hook is copied under the lock and called after its release, so a hook that installs
        // another one does not deadlock on this non-recursive mutex.
        hook = g_bad_data_hook;
    }
    if (hook) hook(where, what);
}

void assert_failed(const char* expr, std::string_view msg, const char* file, int line) {
    std::string where = std::string(file) + ":" + std::to_string(line);
    spdlog::critical("assertion failed at {}: {} ({})", where, msg, expr);
    ErrorHook hook;
    {
        std::lock_guard lock(g_hook_mutex);
        hook = g_assert_hook;
    }
    if (hook) hook(where, msg);
    // Reached when no hook is set or the hook returns; only a throw gets past it.
    std::abort();
}

ErrorHook set_bad_data_hook(ErrorHook hook) {
    std::lock_guard lock(g_hook_mutex);
    // After the swap the parameter holds the previous hook, ready to return so that a caller can
    // restore it.
    std::swap(hook, g_bad_data_hook);
    return hook;
}

ErrorHook set_assert_hook(ErrorHook hook) {
    std::lock_guard lock(g_hook_mutex);
    std::swap(hook, g_assert_hook);
    return hook;
}

void configure_logging(std::string_view level) {
    // Calling this again (tests, a second run in one process) reuses the logger: creating a second
    // one under the same name would throw.
    auto logger = spdlog::get("tuskfallow");
    if (!logger) logger = spdlog::stderr_color_mt("tuskfallow");
    logger->set_pattern("[%L] %v");
    spdlog::set_default_logger(logger);
    auto parsed = spdlog::level::from_str(std::string(level));
    // from_str answers off for names it does not know, so only the text itself tells a real "off"
    // from a typo.
    if (parsed == spdlog::level::off && level != "off") {
        parsed = spdlog::level::info;
        // Set before the warning, which a stricter level left from an earlier call could otherwise
        // swallow.
        spdlog::set_level(parsed);
        spdlog::warn("unknown log level '{}'; using info", level);
    }
    spdlog::set_level(parsed);
}

} // namespace tf
