#pragma once
// Automation scripts: one command a line, `#` starts a comment.
//
//   ScriptRunner::run(text)   checks every line first (a malformed line or an unknown command
//                             stops before anything runs: exit 2), then runs the steps in order;
//                             the first failed step stops the run (exit 1); all passed: exit 0.
//                             The last line printed is "script: N steps passed" or
//                             "script: failed at line L: <reason>".
//   add_command(name, fn)     more commands (input, UI, renderer) plug in here
//
// Commands: frames N, wait SECONDS, until COND within SECONDS, call Class.Op [ARG],
// set pref KEY int|float|string V, expect pref KEY V|absent, expect scene NAME,
// expect field [PATH:]Class.field V, expect active PATH true|false, expect text PATH V, dump FILE.
// COND: scene NAME | field [PATH:]Class.field OP V | pref KEY OP V | active PATH, OP one of
// == != < <= > >=. Values run to the end of the line; double quotes around a value keep its spaces.

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tf {
class Engine;
class Component;
struct Field;
} // namespace tf

namespace tf::app {

/// One line of a script: its number, command word and the words after it.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> words;
    std::string rest; ///< everything after the command word, trimmed
};

/// A step that failed: why, in one line.
struct StepFailure {
    std::string reason;
};

class ScriptRunner {
public:
    /// Checks a line's form before the run (nullopt when fine), then runs it (nullopt on success).
    struct Command {
        std::function<std::optional<std::string>(const ScriptLine&)> check;
        std::function<std::optional<std::string>(const ScriptLine&)> run;
    };

    /// `step_frame` runs one frame of `dt` seconds.
    ScriptRunner(Engine& engine, double dt, std::function<void()> step_frame, std::ostream& out);

    void add_command(std::string name, Command command);
    /// Runs a whole script; returns the exit code (0 passed, 1 a step failed, 2 malformed).
    int run(std::string_view text);

    // Helpers shared with the commands that plug in.
    Engine& engine() { return engine_; }
    double dt() const { return dt_; }
    void frame() { step_frame_(); }
    /// Runs frames for `seconds` of frame time (never stalls, whatever the time scale).
    void run_seconds(double seconds);

private:
    void add_builtin_commands();
    std::optional<std::string> check_condition(std::string_view cond) const;
    /// nullopt when the condition holds; else what was found.
    std::optional<std::string> test_condition(std::string_view cond);

    Engine& engine_;
    double dt_;
    std::function<void()> step_frame_;
    std::ostream& out_;
    std::map<std::string, Command, std::less<>> commands_;
};

/// A reference to a field as scripts write it: [PATH:]Class.field.
struct FieldRef {
    std::string path;
    std::string class_name;
    std::string field;
};
std::optional<FieldRef> parse_field_ref(std::string_view text);
/// Reads the field's current text; nullopt with `error` set when it cannot be found.
std::optional<std::string> read_field(const FieldRef& ref, std::string& error);
/// The first live instance of a class (active objects first), or nullptr.
Component* find_instance(std::string_view class_name, std::string_view path = {});
/// Compares found and expected text: numerically when both are numbers (within 1e-4 relative),
/// else as text (only == and != apply to text).
std::optional<bool> compare_values(std::string_view found, std::string_view op, std::string_view expected);

/// The dump: scenes, objects with their components and registered fields, prefs (JSON text).
std::string dump_state(Engine& engine);

} // namespace tf::app
