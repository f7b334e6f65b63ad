// The automation script parser, every command the game offers headless: a line is either a step
// or a "failed at line" message, never a crash. Nothing runs: the first step stops the run, so
// no fuzzed `dump` writes a file and no `call` runs game code.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_runner.hpp"
#include "app/world_commands.hpp"
#include "fuzz_engine.hpp"

namespace {
struct StopBeforeRunning {};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::Engine& engine = tf::fuzz::engine();
    static std::ostringstream out;
    static tf::app::ScriptRunner* runner = [&] {
        auto* r = new tf::app::ScriptRunner(
            engine, 1.0 / 60, [] {}, out);
        tf::app::add_world_commands(*r);
        r->add_command("fuzz_stop", [](const tf::app::ScriptLine&) -> tf::app::Step {
            return []() -> tf::app::Outcome { throw StopBeforeRunning{}; };
        });
        return r;
    }();
    out.str({});
    try {
        runner->run("fuzz_stop\n" + std::string(reinterpret_cast<const char*>(data), size));
    } catch (const StopBeforeRunning&) {
    }
    return 0;
}
