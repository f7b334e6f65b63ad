#pragma once
// Automation scripts: one command a line, `#` starts a comment.
//
//   load_script(path, text)   reads a script file ("-" for stdin); a missing file, a directory or a
//                             script over kMaxScriptBytes gives the line to print instead
//   ScriptRunner::run(text)   parses every line into a step first (a malformed line or an unknown
//                             command stops before anything runs: exit 2), then runs the steps in
//                             order; the first failed step stops the run (exit 1); all passed: exit
//                             0. The last line printed is "script: N steps passed" or
//                             "script: failed at line L: <reason>".
//   add_command(name, parse)  more commands (input, UI, renderer) plug in here: `parse` turns a
//                             line into a Step, or throws Malformed saying what was expected
//
// Commands: frames N, wait SECONDS, until COND within SECONDS, call Class.Op [ARG],
// set pref KEY int|float|string V, set field [PATH:]Class.field V, set now DATETIME,
// advance days N, load scene NAME, expect pref KEY V|absent, expect scene NAME,
// expect field [PATH:]Class.field V, expect active PATH true|false, expect text PATH V,
// expect log TEXT, dump FILE.
// COND: scene NAME | field [PATH:]Class.field OP V | pref KEY OP V | active PATH, OP one of
// == != < <= > >=. Values run to the end of the line; double quotes around a value keep its spaces.
// Durations are finite, above 0 and at most kMaxSeconds of game time.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tf {
class Engine;
class Component;
} // namespace tf

namespace tf::app {

/// The largest script read: a bigger one is refused before any of it runs.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
/// The longest duration a step may run: 24 hours of game time.
inline constexpr double kMaxSeconds = 24.0 * 60 * 60;

/// Reads the script at `path` ("-" reads stdin) into `text`; nullopt when read, else the line to
/// print ("script: cannot read PATH: why").
std::optional<std::string> load_script(const std::string& path, std::string& text);

/// One line of a script: its number, command word and the words after it.
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> words;
    std::string rest; ///< everything after the command word, trimmed
};

/// A line that is not a well-formed command; what() says what was expected.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// nullopt when a step passed, else why it failed, in one line.
using Outcome = std::optional<std::string>;
/// A parsed line, ready to run.
using Step = std::function<Outcome()>;
/// Turns a line into its step; throws Malformed.
using Parser = std::function<Step(const ScriptLine&)>;

/// A reference to a field as scripts write it: [PATH:]Class.field.
struct FieldRef {
    std::string path;
    std::string class_name;
    std::string field;
    std::string text() const;
};
std::optional<FieldRef> parse_field_ref(std::string_view text);

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<CompareOp> parse_compare_op(std::string_view text);
const char* compare_op_text(CompareOp op);
/// Compares found and expected text: numerically when both are numbers (equal within 1e-4
/// relative), else as text (only == and != apply to text; nullopt for the others).
std::optional<bool> compare_values(std::string_view found, CompareOp op, std::string_view expected);

/// What `until` waits for and `expect` tests once.
struct Condition {
    enum class Kind { Scene, Active, Field, Pref };
    Kind kind = Kind::Scene;
    std::string subject; ///< the scene name, object path or pref key
    FieldRef field;
    CompareOp op = CompareOp::Eq;
    std::string expected;
};
/// Parses `scene NAME`, `active PATH`, `field REF OP V` or `pref KEY OP V`; throws Malformed.
Condition parse_condition(std::string_view text);

/// Reads a field's current text; nullopt with `error` set when it cannot be found.
std::optional<std::string> read_field(const FieldRef& ref, std::string& error);
/// Writes a field through its codec (and setter); nullopt when written, else why not.
Outcome write_field(const FieldRef& ref, std::string_view value);
/// The first live instance of a class (active objects first), or nullptr.
Component* find_instance(std::string_view class_name, std::string_view path = {});

/// The dump: scenes, objects with their components and registered fields, prefs (JSON text).
std::string dump_state(Engine& engine);

class ScriptRunner {
public:
    /// `step_frame` runs one frame of `dt` seconds.
    ScriptRunner(Engine& engine, double dt, std::function<void()> step_frame, std::ostream& out);
    ~ScriptRunner();

    void add_command(std::string name, Parser parse);
    /// Runs a whole script; returns the exit code (0 passed, 1 a step failed, 2 malformed).
    int run(std::string_view text);

    // Helpers shared with the commands that plug in.
    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    double dt() const { return dt_; }
    void frame() { step_frame_(); }
    /// Frames that `seconds` of frame time take: ceil(seconds / dt), ignoring rounding noise.
    long long frames_for(double seconds) const;
    /// Runs frames_for(seconds) frames (never stalls, whatever the time scale).
    void run_seconds(double seconds);
    /// Holds when the condition does (nullopt), else says what was found.
    Outcome test(const Condition& cond);
    /// Parsers call this when a step needs the game's log lines from the start of the run.
    void capture_log() { capture_log_ = true; }
    /// The log lines since the run started (empty unless a step asked for them).
    std::vector<std::string> log_lines() const;

private:
    class LogCapture;
    void add_builtin_commands();

    Engine& engine_;
    double dt_;
    std::function<void()> step_frame_;
    std::ostream& out_;
    std::map<std::string, Parser, std::less<>> commands_;
    bool capture_log_ = false;
    std::unique_ptr<LogCapture> log_;
};

/// Binds a parsed step to the function that runs it.
template <class S> Step bind_step(ScriptRunner& runner, S step, Outcome (*run)(ScriptRunner&, const S&)) {
    return [&runner, step = std::move(step), run] { return run(runner, step); };
}

/// A duration word: finite, above 0 and at most kMaxSeconds; throws Malformed naming `form`.
double parse_seconds(std::string_view word, std::string_view form);
/// Throws Malformed("expected: FORM").
[[noreturn]] void malformed(std::string_view form);
/// Strips one pair of double quotes around a value.
std::string unquote(std::string_view value);

} // namespace tf::app
