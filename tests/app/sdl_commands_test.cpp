// The sdl script commands: what a line may say, and that without a window every step fails
// saying why (the window itself is driven by scripts/desktop-playthrough).
#include "support/engine_fixture.hpp"

#include <sstream>

#include "app/script_runner.hpp"
#include "app/sdl_commands.hpp"

using namespace tf;

namespace {

// Runs sdl script lines with no window and checks that the two kinds of failure stay apart. Badly
// formed lines must give code 2 during the check of the script, and well-formed ones code 1 when
// they run, with one fixed message. run() leaves the report in `out`, and last_line() takes the
// final line from it.
class SdlCommandsTest : public test::EngineTest {
protected:
    int run(const std::string& script) {
        out.str("");
        app::ScriptRunner runner(
            *engine, dt, [this] { step(); }, out);
        // The null pointer stands for the absent window. The commands are added before run(),
        // which checks every line before it executes one.
        app::add_sdl_commands(runner, nullptr);
        return runner.run(script);
    }
    std::string last_line() const {
        std::string s = out.str();
        if (!s.empty() && s.back() == '\n') s.pop_back();
        // With no earlier newline rfind returns npos, and npos + 1 wraps to 0, so a one-line
        // report is returned whole.
        return s.substr(s.rfind('\n') + 1);
    }
    std::ostringstream out;
};

} // namespace

TEST_F(SdlCommandsTest, MalformedLinesStopBeforeAnythingRuns) {
    const char* bad[] = {
        "sdl",
        "sdl mouse move 1",
        "sdl mouse move a b",
        "sdl mouse to Not_An_Operation",
        "sdl button left",
        "sdl button thumb down",
        "sdl button left tap",
        "sdl key f",
        "sdl key nosuchkey down",
        "sdl key f click",
        "sdl wheel many",
        "sdl pad",
        "sdl pad axis twist 0.5",
        "sdl pad axis rightx",
        "sdl pad button z down",
        "sdl pad button a",
        "sdl click",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(std::string(line) + "\n"), 2) << out.str();
    }
}

TEST_F(SdlCommandsTest, WithoutAWindowEveryStepFailsSayingSo) {
    // Key names with a space and operations with an argument in brackets are valid, so these lines
    // must get past the check.
    const char* lines[] = {
        "sdl mouse move 10 -5",
        "sdl mouse to 100 200",
        "sdl mouse to Menu_Handler.Btn_PlayClick",
        "sdl click UI_Handler.OnBtn_Click(Continue)",
        "sdl button right click",
        "sdl wheel -2",
        "sdl key Left Shift down",
        "sdl key escape tap",
        "sdl pad attach",
        "sdl pad axis righttrigger 1",
        "sdl pad button dpup tap",
        "sdl pad detach",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(std::string(line) + "\n"), 1) << out.str();
        EXPECT_EQ(last_line(), "script: failed at line 1: sdl needs the window (run without --headless)");
    }
}
