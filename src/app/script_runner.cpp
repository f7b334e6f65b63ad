/*
 * Runs automation scripts against the engine: the parser of each command turns a script line into
 * a bound step. run() parses the whole text first, so a malformed line stops the script with code
 * 2 before any step has run; then it calls the steps in order and stops at the first failure with
 * code 1. A step's Outcome is empty when it passed and otherwise holds the reason. Parsers check
 * what the text can show, while objects, components and fields are looked up when the step runs,
 * because earlier steps may change them.
 */
#include "app/script_runner.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>

#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf::app {
namespace {

// Splits on whitespace alone and gives quotes no meaning: "two words" in quotes comes out as two
// entries with a quote mark on each. Commands whose value may hold blanks therefore take it from
// the line with after_words().
std::vector<std::string> words_of(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

/// Text after the first `n` words of `s`.
std::string after_words(std::string_view s, size_t n) {
    // Steps over n words and the blanks before them, so the spacing inside the remaining text
    // survives. From: pref name string "a  b" with n = 3 it gives "a  b", quotes included. With
    // fewer than n words i stops at the end and the result is empty.
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return trim(s.substr(std::min(i, s.size())));
}

/// The line without its comment: '#' inside double quotes belongs to the value.
std::string strip_comment(std::string_view line) {
    // Quote marks simply toggle, with no escape for one. In: set pref tag string "#1" # note, the
    // first # is inside quotes and the cut falls at the second. An unclosed quote keeps the rest
    // of the line, # included.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return std::string(line.substr(0, i));
    }
    return std::string(line);
}

// Gives a stored preference, whichever of the three types it has, the text form that
// compare_values() takes.
std::string pref_text(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return format_number(*f);
    return std::get<std::string>(v);
}

/// Reads at most kMaxScriptBytes from `in`; false when there is more.
bool read_limited(std::istream& in, std::string& text) {
    // One byte more than the limit is asked for. A text of exactly kMaxScriptBytes leaves that
    // byte unused and is accepted, while a longer one fills the buffer and is refused without
    // being read to its end.
    text.assign(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text.size() <= kMaxScriptBytes;
}

/// A field found for reading or writing: the field and the `self` it takes.
struct FieldTarget {
    const Field* field = nullptr;
    Object* self = nullptr;
};

// Decides which self a field needs: none for a static field named without a path, the GameObject
// for an object-part class, a component for the rest. A failure leaves its reason in error, which
// is untouched on success.
std::optional<FieldTarget> resolve_field(const FieldRef& ref, std::string& error) {
    const ClassInfo* info = ClassRegistry::find(ref.class_name);
    if (!info) {
        error = "no class named " + ref.class_name;
        return std::nullopt;
    }
    const Field* f = info->find_field(ref.field);
    if (!f) {
        error = ref.class_name + " has no field " + ref.field;
        return std::nullopt;
    }
    // Must precede the instance lookups, or a static field could not be reached while no instance
    // is live.
    if (f->is_static && ref.path.empty()) return FieldTarget{f, nullptr};
    if (info->is_object_part) {
        if (ref.path.empty()) {
            error = ref.class_name + " fields need an object: PATH:" + ref.class_name + "." + ref.field;
            return std::nullopt;
        }
        GameObject* go = object_by_path(ref.path);
        if (!go) {
            error = "no object at " + ref.path;
            return std::nullopt;
        }
        return FieldTarget{f, go};
    }
    Component* c = find_instance(ref.class_name, ref.path);
    if (!c) {
        error = "no live " + ref.class_name + (ref.path.empty() ? "" : " at " + ref.path);
        return std::nullopt;
    }
    // The instance may be of a subclass with the same field name.
    const Field* actual = c->class_info().find_field(ref.field);
    return FieldTarget{actual ? actual : f, c};
}

// ---- steps ----------------------------------------------------------------------------------------

struct Frames {
    int count = 0;
};
Outcome run_frames(ScriptRunner& r, const Frames& s) {
    for (int i = 0; i < s.count; ++i)
        r.frame();
    return std::nullopt;
}
Step parse_frames(ScriptRunner& r, const ScriptLine& l) {
    auto n = l.words.size() == 1 ? parse_int(l.words[0]) : std::nullopt;
    // Zero is accepted and runs no frame; a negative count or a word that is no number is refused
    // before the script starts.
    if (!n || *n < 0) malformed("frames N");
    return bind_step(r, Frames{*n}, &run_frames);
}

struct Wait {
    double seconds = 0;
};
Outcome run_wait(ScriptRunner& r, const Wait& s) {
    r.run_seconds(s.seconds);
    return std::nullopt;
}
Step parse_wait(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.size() != 1) malformed("wait SECONDS");
    return bind_step(r, Wait{parse_seconds(l.words[0], "wait SECONDS")}, &run_wait);
}

struct Until {
    Condition cond;
    double seconds = 0;
};
/// Tests before each frame; gives up after frames_for(seconds) frames.
Outcome run_until(ScriptRunner& r, const Until& s) {
    // The limit is game time turned into frames: 0.05 s at 1/60 s a frame is 3 frames and up to 4
    // tests. A condition that already holds passes without a frame, and there is one more test
    // after the last frame. The reason reported is that of the last test.
    const long long frames = r.frames_for(s.seconds);
    for (long long i = 0;; ++i) {
        Outcome why = r.test(s.cond);
        if (!why) return std::nullopt;
        if (i >= frames) return "not within " + format_number(s.seconds) + " s: " + *why;
        r.frame();
    }
}
Step parse_until(ScriptRunner& r, const ScriptLine& l) {
    const char* form = "until COND within SECONDS";
    // The last " within " is the separator, so the value compared with may contain that word
    // itself. The 8 below is the length of " within " with both blanks.
    size_t at = l.rest.rfind(" within ");
    if (at == std::string::npos) malformed(form);
    Until s;
    s.seconds = parse_seconds(trim(l.rest.substr(at + 8)), form);
    s.cond = parse_condition(l.rest.substr(0, at));
    return bind_step(r, std::move(s), &run_until);
}

struct Call {
    FieldRef target; ///< class and operation
    std::string arg;
};
Outcome run_call(ScriptRunner&, const Call& s) {
    const ClassInfo* info = ClassRegistry::find(s.target.class_name);
    if (!info) return "no class named " + s.target.class_name;
    const Operation* op = info->find_operation(s.target.field);
    if (!op) return s.target.class_name + " has no operation " + s.target.field;
    Component* target = nullptr;
    if (!op->is_static) {
        target = find_instance(s.target.class_name);
        if (!target) return "no live " + s.target.class_name;
        // Looked up again on the instance's own class, so that an operation the subclass defines
        // under the same name is the one called.
        op = target->class_info().find_operation(s.target.field);
    }
    // The argument can be checked only now, because the operation found decides its kind.
    auto arg = parse_arg(s.arg, op->arg);
    if (!arg) return "argument \"" + s.arg + "\" is not " + arg_kind_name(op->arg);
    try {
        OpResult result = op->call(target, *arg);
        // A call may hand back a coroutine. It is started on the instance and the step passes
        // without waiting for its end, so the script has to follow with wait or until to give it
        // frames.
        if (result.routine && target) target->start_coroutine(std::move(*result.routine));
    } catch (const std::exception& e) {
        // Caught here and not left to run(), so that the message says it was the called operation
        // that threw.
        return std::string("the call threw: ") + e.what();
    }
    return std::nullopt;
}
Step parse_call(ScriptRunner& r, const ScriptLine& l) {
    auto ref = l.words.empty() ? std::nullopt : parse_field_ref(l.words[0]);
    // A path is refused, since run_call() picks the instance by class name alone.
    if (!ref || !ref->path.empty()) malformed("call Class.Operation [ARG]");
    return bind_step(r, Call{*ref, unquote(after_words(l.rest, 1))}, &run_call);
}

struct SetPref {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::String;
    std::string value;
};
Outcome run_set_pref(ScriptRunner& r, const SetPref& s) {
    PrefStore& prefs = r.engine().prefs();
    switch (s.type) {
    case SetPref::Type::Int:
        // The dereferences here and in the float case rely on parse_set_pref(), which has already
        // parsed the same text with the same functions. A SetPref made in another place would need
        // that check too.
        prefs.set_int(s.key, *parse_int(s.value));
        break;
    case SetPref::Type::Float:
        prefs.set_float(s.key, *parse_float(s.value));
        break;
    case SetPref::Type::String:
        prefs.set_string(s.key, s.value);
        break;
    }
    return std::nullopt;
}
Step parse_set_pref(ScriptRunner& r, const ScriptLine& l) {
    const char* form = "set pref KEY int|float|string VALUE";
    // Four words are needed even for an empty string, which is therefore written as a pair of
    // quotes.
    if (l.words.size() < 4) malformed(form);
    SetPref s{l.words[1], SetPref::Type::String, unquote(after_words(l.rest, 3))};
    const std::string& type = l.words[2];
    if (type == "int") {
        if (!parse_int(s.value)) throw Malformed("not an int: " + s.value);
        s.type = SetPref::Type::Int;
    } else if (type == "float") {
        if (!parse_float(s.value)) throw Malformed("not a float: " + s.value);
        s.type = SetPref::Type::Float;
    } else if (type != "string") {
        malformed(form);
    }
    return bind_step(r, std::move(s), &run_set_pref);
}

struct SetField {
    FieldRef ref;
    std::string value;
};
Outcome run_set_field(ScriptRunner&, const SetField& s) {
    return write_field(s.ref, s.value);
}
Step parse_set_field(ScriptRunner& r, const ScriptLine& l) {
    const char* form = "set field [PATH:]Class.field VALUE";
    if (l.words.size() < 3) malformed(form);
    auto ref = parse_field_ref(l.words[1]);
    if (!ref) throw Malformed("not a field reference: " + l.words[1]);
    // Only the form of the reference has been checked so far. Whether the object is there and the
    // value fits shows in write_field(), when the step runs.
    return bind_step(r, SetField{*ref, unquote(after_words(l.rest, 2))}, &run_set_field);
}

struct SetNow {
    DateTime at;
};
Outcome run_set_now(ScriptRunner& r, const SetNow& s) {
    r.engine().dates().set_override(s.at);
    return std::nullopt;
}
Step parse_set_now(ScriptRunner& r, const ScriptLine& l) {
    // The value is everything after "now", because a blank separates date and time; quotes around
    // it are optional.
    std::string text = unquote(after_words(l.rest, 1));
    auto at = DateTime::parse_iso(text);
    if (!at) throw Malformed("not a date and time (YYYY-MM-DD[ HH:MM[:SS]]): " + text);
    return bind_step(r, SetNow{*at}, &run_set_now);
}

Step parse_set(ScriptRunner& r, const ScriptLine& l) {
    const std::string what = l.words.empty() ? "" : l.words[0];
    if (what == "pref") return parse_set_pref(r, l);
    if (what == "field") return parse_set_field(r, l);
    if (what == "now") return parse_set_now(r, l);
    malformed("set pref|field|now ...");
}

/// Days the date service may be moved at once, either way (a century).
constexpr int kMaxAdvanceDays = 36500;

struct AdvanceDays {
    int days = 0;
};
Outcome run_advance_days(ScriptRunner& r, const AdvanceDays& s) {
    DateService& dates = r.engine().dates();
    // Counts from the date the service reports at this moment, not from the start of the script. A
    // result outside the calendar changes nothing, and the failure names the current date.
    DateTime next = dates.now().add_days(s.days);
    if (!next.is_valid()) return "the date would leave the calendar: " + dates.now().to_iso();
    dates.set_override(next);
    return std::nullopt;
}
Step parse_advance(ScriptRunner& r, const ScriptLine& l) {
    // parse_int is reached only with two words, so words[1] exists. N may be negative, which moves
    // the date back.
    auto n = l.words.size() == 2 && l.words[0] == "days" ? parse_int(l.words[1]) : std::nullopt;
    if (!n) malformed("advance days N");
    if (std::abs(*n) > kMaxAdvanceDays)
        throw Malformed("advance days: at most " + std::to_string(kMaxAdvanceDays) + " days either way");
    return bind_step(r, AdvanceDays{*n}, &run_advance_days);
}

struct LoadScene {
    std::string name;
};
Outcome run_load_scene(ScriptRunner& r, const LoadScene& s) {
    SceneManager& scenes = r.engine().scenes();
    if (!scenes.load_scene(s.name)) return "cannot load scene " + s.name;
    r.frame(); // the switch follows the frame that asked for it
    // Read after the frame, once the switch has had its chance. If another scene is active by
    // then, the step fails with the name of that scene.
    const std::string& now = scenes.active_scene().name();
    if (now != s.name) return "scene is " + now + " after loading " + s.name;
    return std::nullopt;
}
Step parse_load(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.size() != 2 || l.words[0] != "scene") malformed("load scene NAME");
    const SceneManager& scenes = r.engine().scenes();
    // The scenes of the build are known before the script starts, so a wrong name is refused while
    // parsing, with the valid names in the message.
    if (!scenes.has_scene(l.words[1])) {
        std::vector<std::string> names;
        for (int i = 0; i < scenes.scene_count_in_build(); ++i)
            names.push_back(scenes.scene_def(i)->name);
        throw Malformed("no scene named " + l.words[1] + "; scenes: " + join(names, ", "));
    }
    return bind_step(r, LoadScene{l.words[1]}, &run_load_scene);
}

struct Expect {
    Condition cond;
};
Outcome run_expect(ScriptRunner& r, const Expect& s) {
    return r.test(s.cond);
}

struct ExpectAbsent {
    std::string key;
};
Outcome run_expect_absent(ScriptRunner& r, const ExpectAbsent& s) {
    auto v = r.engine().prefs().get(s.key);
    if (!v) return std::nullopt;
    return "pref " + s.key + " is " + pref_text(*v);
}

struct ExpectActive {
    std::string path;
    bool active = true;
};
Outcome run_expect_active(ScriptRunner&, const ExpectActive& s) {
    // A missing object fails the step for "false" as well: inactive means that the object is there
    // but switched off.
    GameObject* go = object_by_path(s.path);
    if (!go) return "no object at " + s.path;
    if (go->active_in_hierarchy() == s.active) return std::nullopt;
    return s.path + " is " + (go->active_in_hierarchy() ? "active" : "inactive");
}

struct ExpectText {
    std::string path;
    std::string expected;
};
/// The first component on the object with a "text" field.
Outcome run_expect_text(ScriptRunner&, const ExpectText& s) {
    GameObject* go = object_by_path(s.path);
    if (!go) return "no object at " + s.path;
    // The text must match exactly, without the numeric tolerance of compare_values(), so "1.0" is
    // not "1". The first component with the field decides, and later ones are not tried.
    for (auto& c : go->components()) {
        if (const Field* f = c->class_info().find_field("text")) {
            std::string found = f->get(c.get());
            if (found == s.expected) return std::nullopt;
            return s.path + " shows \"" + found + "\"";
        }
    }
    return s.path + " has no text";
}

struct ExpectLog {
    std::string text;
};
Outcome run_expect_log(ScriptRunner& r, const ExpectLog& s) {
    // Searches what has been captured since the first step, not just since the previous one, for a
    // case-sensitive part of a line.
    std::vector<std::string> lines = r.log_lines();
    for (const std::string& line : lines)
        if (line.find(s.text) != std::string::npos) return std::nullopt;
    return "no log line contains \"" + s.text + "\" (" + std::to_string(lines.size()) + " lines)";
}

Step parse_expect(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.empty()) malformed("expect pref|scene|field|active|text|log ...");
    const std::string& what = l.words[0];
    if (what == "pref") {
        if (l.words.size() < 3) malformed("expect pref KEY VALUE|absent");
        // Only the bare word asks for a missing key. Written in quotes, words[2] still has its
        // quote marks, so the line goes on to the comparison and checks for the stored text
        // absent.
        if (l.words.size() == 3 && l.words[2] == "absent")
            return bind_step(r, ExpectAbsent{l.words[1]}, &run_expect_absent);
        // Rewritten as an == condition, so that expect shares the checks and the tolerance of
        // until: "expect pref coins 5" becomes "pref coins == 5".
        return bind_step(r, Expect{parse_condition("pref " + l.words[1] + " == " + after_words(l.rest, 2))},
                         &run_expect);
    }
    if (what == "scene") {
        if (l.words.size() != 2) malformed("expect scene NAME");
        return bind_step(r, Expect{parse_condition(l.rest)}, &run_expect);
    }
    if (what == "field") {
        if (l.words.size() < 3) malformed("expect field [PATH:]Class.field VALUE");
        return bind_step(r, Expect{parse_condition("field " + l.words[1] + " == " + after_words(l.rest, 2))},
                         &run_expect);
    }
    if (what == "active") {
        if (l.words.size() != 3 || (l.words[2] != "true" && l.words[2] != "false"))
            malformed("expect active PATH true|false");
        return bind_step(r, ExpectActive{l.words[1], l.words[2] == "true"}, &run_expect_active);
    }
    if (what == "text") {
        // VALUE may be left out; the step then expects an empty text.
        if (l.words.size() < 2) malformed("expect text PATH VALUE");
        return bind_step(r, ExpectText{l.words[1], unquote(after_words(l.rest, 2))}, &run_expect_text);
    }
    if (what == "log") {
        std::string text = unquote(after_words(l.rest, 1));
        // An empty text is contained in any line, so such a step would check nothing about the
        // content.
        if (text.empty()) malformed("expect log TEXT");
        // Asked for while parsing, because run() decides on the capture once, before the first
        // step. Asking when the step runs would miss the lines of the steps before it.
        r.capture_log();
        return bind_step(r, ExpectLog{std::move(text)}, &run_expect_log);
    }
    throw Malformed("unknown expectation \"" + what + "\"");
}

struct Dump {
    std::string file; ///< "-" for the script's output
};
Outcome run_dump(ScriptRunner& r, const Dump& s) {
    std::string text = dump_state(r.engine());
    if (s.file == "-") {
        r.out() << text << "\n";
        return std::nullopt;
    }
    // Binary mode keeps the newlines as single bytes on platforms that would translate them.
    std::ofstream f(s.file, std::ios::binary | std::ios::trunc);
    if (!f) return "cannot write " + s.file;
    f << text << "\n";
    if (!f) return "cannot write " + s.file;
    return std::nullopt;
}
Step parse_dump(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.size() != 1) malformed("dump FILE");
    return bind_step(r, Dump{l.words[0]}, &run_dump);
}

/// Keeps every log line of the run; its sink lets through what the others did before.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // base_sink holds mutex_ while it calls sink_it_(), so the same lock is taken here. The result
    // is a copy, because other threads may go on logging after the lock is released.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view of memory that belongs to the log call, hence the copy. It is the
        // bare message, without the time and level a pattern would add.
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

private:
    std::vector<std::string> lines_;
};

} // namespace

// ---- the log capture ------------------------------------------------------------------------------

/// Adds a capturing sink to the default logger and lowers the logger to debug for the run, while
/// the other sinks keep their old threshold; all is put back when it goes.
class ScriptRunner::LogCapture {
public:
    LogCapture() : logger_(spdlog::default_logger()), sink_(std::make_shared<CaptureSink>()) {
        previous_level_ = logger_->level();
        for (auto& s : logger_->sinks()) {
            sink_levels_.push_back(s->level());
            // A sink set lower than the logger was held back by the logger's level. With the
            // logger at warn and a sink at trace, the sink is raised to warn here; otherwise it
            // would print debug lines once the logger drops. A sink at error stays at error.
            if (s->level() < previous_level_) s->set_level(previous_level_);
        }
        logger_->sinks().push_back(sink_);
        // The minimum keeps a logger that already stands at trace from being raised to debug.
        logger_->set_level(std::min(previous_level_, spdlog::level::debug));
    }
    ~LogCapture() {
        auto& sinks = logger_->sinks();
        // With the added sink gone first, the others are back at the positions under which the
        // constructor stored their levels. The double bound below covers a sink list that changed
        // its length in the meantime.
        std::erase(sinks, sink_);
        for (size_t i = 0; i < sinks.size() && i < sink_levels_.size(); ++i)
            sinks[i]->set_level(sink_levels_[i]);
        logger_->set_level(previous_level_);
    }
    std::vector<std::string> lines() { return sink_->lines(); }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<CaptureSink> sink_;
    spdlog::level::level_enum previous_level_;
    // Runs parallel to the logger's sink list as it was before sink_ was added.
    std::vector<spdlog::level::level_enum> sink_levels_;
};

// ---- shared helpers -------------------------------------------------------------------------------

void malformed(std::string_view form) {
    // Throws in every case, so callers may use the checked value right after the call.
    throw Malformed("expected: " + std::string(form));
}

std::string unquote(std::string_view value) {
    // Only one outer pair of quotes is removed, and blanks inside it are kept, which is how a
    // value with blanks at its ends is written. The length test leaves a lone quote mark as it is.
    std::string t = trim(value);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

double parse_seconds(std::string_view word, std::string_view form) {
    auto v = parse_double(word);
    if (!v) malformed(form);
    // NaN would slip through both comparisons, so it needs the isfinite test. Zero is refused too,
    // and the upper limit bounds the frames that a single step can ask for.
    if (!std::isfinite(*v) || *v <= 0 || *v > kMaxSeconds)
        throw Malformed("duration " + std::string(word) + " is out of range: above 0 and at most " +
                        format_number(kMaxSeconds) + " s (24 h of game time)");
    return *v;
}

// The result is the error text; nullopt means that the script is in text.
std::optional<std::string> load_script(const std::string& path, std::string& text) {
    const std::string fail = "script: cannot read " + path + ": ";
    const std::string too_big = fail + "larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    if (path == "-") {
        if (!read_limited(std::cin, text)) return too_big;
        return std::nullopt;
    }
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail + "no such file";
    // On some platforms a directory can be opened as a stream and fails only when read, so it is
    // ruled out beforehand with a message of its own.
    if (std::filesystem::is_directory(status)) return fail + "it is a directory";
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail + "it cannot be opened";
    if (!read_limited(f, text)) return too_big;
    // Only bad() is tested, because a script shorter than the buffer ends the read with eofbit and
    // failbit set, which is the normal case.
    if (f.bad()) return fail + "read error";
    return std::nullopt;
}

std::string FieldRef::text() const {
    return (path.empty() ? "" : path + ":") + class_name + "." + field;
}

std::optional<FieldRef> parse_field_ref(std::string_view text) {
    FieldRef ref;
    std::string_view t = text;
    // The last colon ends the path and the first dot after it ends the class name, so a path may
    // hold both characters. "Camp/Gun:Weapon.ammo" gives the path Camp/Gun, the class Weapon and
    // the field ammo. ":Weapon.ammo", "Weapon." and ".ammo" are refused.
    size_t colon = t.rfind(':');
    if (colon != std::string_view::npos) {
        ref.path = std::string(t.substr(0, colon));
        t = t.substr(colon + 1);
        if (ref.path.empty()) return std::nullopt;
    }
    size_t dot = t.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= t.size()) return std::nullopt;
    ref.class_name = std::string(t.substr(0, dot));
    ref.field = std::string(t.substr(dot + 1));
    return ref;
}

std::optional<CompareOp> parse_compare_op(std::string_view text) {
    static constexpr std::pair<std::string_view, CompareOp> ops[] = {
        {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
        {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge},
    };
    // The whole word is compared, so "<" cannot match the start of "<=" and the order of the table
    // does not matter.
    for (auto [name, op] : ops)
        if (text == name) return op;
    return std::nullopt;
}

const char* compare_op_text(CompareOp op) {
    switch (op) {
    case CompareOp::Eq:
        return "==";
    case CompareOp::Ne:
        return "!=";
    case CompareOp::Lt:
        return "<";
    case CompareOp::Le:
        return "<=";
    case CompareOp::Gt:
        return ">";
    case CompareOp::Ge:
        return ">=";
    }
    return "?";
}

std::optional<bool> compare_values(std::string_view found, CompareOp op, std::string_view expected) {
    auto a = parse_double(found);
    auto b = parse_double(expected);
    if (a && b) {
        // The tolerance grows with the expected value and does not fall below 0.0001. For 2000 it
        // is 0.2, so 1999.9 counts as equal: == and <= hold, and < does not, because the strict
        // operators exclude eq.
        double tol = 1e-4 * std::max(1.0, std::fabs(*b));
        bool eq = std::fabs(*a - *b) <= tol;
        switch (op) {
        case CompareOp::Eq:
            return eq;
        case CompareOp::Ne:
            return !eq;
        case CompareOp::Lt:
            return *a < *b && !eq;
        case CompareOp::Le:
            return *a < *b || eq;
        case CompareOp::Gt:
            return *a > *b && !eq;
        case CompareOp::Ge:
            return *a > *b || eq;
        }
        return std::nullopt;
    }
    // At least one side is no number here. Equality then compares the characters, while an
    // ordering has no answer and gives the empty result that test() reports as "cannot compare".
    if (op == CompareOp::Eq) return found == expected;
    if (op == CompareOp::Ne) return found != expected;
    return std::nullopt;
}

Condition parse_condition(std::string_view text) {
    auto w = words_of(text);
    if (w.empty()) throw Malformed("empty condition");
    Condition c;
    if (w[0] == "scene" || w[0] == "active") {
        if (w.size() != 2) malformed(w[0] + (w[0] == "scene" ? " NAME" : " PATH"));
        c.kind = w[0] == "scene" ? Condition::Kind::Scene : Condition::Kind::Active;
        c.subject = w[1];
        return c;
    }
    if (w[0] != "field" && w[0] != "pref") throw Malformed("unknown condition \"" + w[0] + "\"");
    auto op = w.size() >= 4 ? parse_compare_op(w[2]) : std::nullopt;
    if (!op) malformed(w[0] + " X OP VALUE, OP one of == != < <= > >=");
    c.kind = w[0] == "field" ? Condition::Kind::Field : Condition::Kind::Pref;
    // The subject stays as written for the failure messages; a field reference is also split into
    // c.field, which test() uses for the lookup.
    c.subject = w[1];
    c.op = *op;
    // Taken from the text and not from w, so that blanks inside the value survive.
    c.expected = unquote(after_words(text, 3));
    if (c.kind == Condition::Kind::Field) {
        auto ref = parse_field_ref(w[1]);
        if (!ref) throw Malformed("not a field reference: " + w[1]);
        c.field = *ref;
    }
    // compare_values() has no answer for an ordering against text, so such a condition is refused
    // before the script starts.
    if (*op != CompareOp::Eq && *op != CompareOp::Ne && !parse_double(c.expected))
        throw Malformed(std::string(compare_op_text(*op)) + " compares numbers, not \"" + c.expected + "\"");
    return c;
}

Component* find_instance(std::string_view class_name, std::string_view path) {
    if (!path.empty()) {
        GameObject* go = object_by_path(path);
        return go ? go->get_component(class_name) : nullptr;
    }
    // Without a path the first active holder in the engine's object order wins, and the first
    // inactive one is used only when there is no active one. Objects waiting for destruction are
    // passed over although they are still listed. Null means that no instance was found.
    Component* inactive = nullptr;
    for (GameObject* go : Engine::current().objects()) {
        if (go->destroy_pending()) continue;
        Component* c = go->get_component(class_name);
        if (!c) continue;
        if (go->active_in_hierarchy()) return c;
        if (!inactive) inactive = c;
    }
    return inactive;
}

std::optional<std::string> read_field(const FieldRef& ref, std::string& error) {
    auto target = resolve_field(ref, error);
    if (!target) return std::nullopt;
    return target->field->get(target->self);
}

Outcome write_field(const FieldRef& ref, std::string_view value) {
    std::string error;
    auto target = resolve_field(ref, error);
    if (!target) return error;
    // Tested before set(), so that a field marked as not writable is left alone whatever the value
    // is.
    if (!target->field->writable) return ref.text() + " is read-only";
    if (!target->field->set(target->self, value))
        return "\"" + std::string(value) + "\" is not a " + target->field->type_name + " for " + ref.text();
    return std::nullopt;
}

// ---- the runner -----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Engine& engine, double dt, std::function<void()> step_frame, std::ostream& out)
    : engine_(engine), dt_(dt), step_frame_(std::move(step_frame)), out_(out) {
    // frames_for() divides by dt, so zero or a negative time would give no usable count.
    TF_ASSERT(std::isfinite(dt) && dt > 0, "a script runs frames of a positive time");
    // The built-ins go in first, so a command added later under the same name replaces the
    // built-in one, as add_command() overwrites.
    add_builtin_commands();
}

// Defined here, after LogCapture, because the unique_ptr in log_ needs the complete type to delete
// it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::add_command(std::string name, Parser parse) {
    commands_[std::move(name)] = std::move(parse);
}

// Rounds up, so that a frame begun counts in full: 0.06 s at 1/60 s a frame is 3.6 and gives 4
// frames.
long long ScriptRunner::frames_for(double seconds) const {
    // 0.05 / (1/60) is 3.0000000000000004: the rounding noise must not add a frame.
    return std::max(0LL, static_cast<long long>(std::ceil(seconds / dt_ - 1e-6)));
}

void ScriptRunner::run_seconds(double seconds) {
    for (long long i = 0, n = frames_for(seconds); i < n; ++i)
        frame();
}

std::vector<std::string> ScriptRunner::log_lines() const {
    return log_ ? log_->lines() : std::vector<std::string>{};
}

// Gives nothing when the condition holds and otherwise says what was found instead; until and
// expect pass that text on as their reason. Scene and active conditions are settled in the switch,
// while fields and preferences go on to the common comparison.
Outcome ScriptRunner::test(const Condition& c) {
    switch (c.kind) {
    case Condition::Kind::Scene: {
        const std::string& now = engine_.scenes().active_scene().name();
        if (now == c.subject) return std::nullopt;
        return "scene is " + (now.empty() ? std::string("(none)") : now);
    }
    case Condition::Kind::Active: {
        GameObject* go = object_by_path(c.subject);
        if (!go) return "no object at " + c.subject;
        if (go->active_in_hierarchy()) return std::nullopt;
        return c.subject + " is inactive";
    }
    case Condition::Kind::Field:
    case Condition::Kind::Pref:
        break;
    }
    std::string found;
    if (c.kind == Condition::Kind::Field) {
        std::string error;
        auto v = read_field(c.field, error);
        if (!v) return error;
        found = *v;
    } else {
        auto v = engine_.prefs().get(c.subject);
        // An absent key fails under every operator, != included, because there is no value to
        // compare.
        if (!v) return "pref " + c.subject + " is absent";
        found = pref_text(*v);
    }
    auto ok = compare_values(found, c.op, c.expected);
    if (!ok) return "cannot compare \"" + found + "\" " + compare_op_text(c.op) + " \"" + c.expected + "\"";
    if (*ok) return std::nullopt;
    return (c.kind == Condition::Kind::Pref ? "pref " : "") + c.subject + " is " + found;
}

void ScriptRunner::add_builtin_commands() {
    using Fn = Step (*)(ScriptRunner&, const ScriptLine&);
    static constexpr std::pair<const char*, Fn> builtins[] = {
        {"frames", &parse_frames}, {"wait", &parse_wait},     {"until", &parse_until},
        {"call", &parse_call},     {"set", &parse_set},       {"advance", &parse_advance},
        {"load", &parse_load},     {"expect", &parse_expect}, {"dump", &parse_dump},
    };
    // Each stored parser holds this, so the runner has to stay at its address while its commands
    // are in use.
    for (const auto& [name, fn] : builtins)
        add_command(name, [this, parse = fn](const ScriptLine& l) { return parse(*this, l); });
}

int ScriptRunner::run(std::string_view text) {
    struct Parsed {
        int number;
        Step step;
    };
    std::vector<Parsed> steps;
    // Cleared for each run, because parse_expect() asks for the capture again whenever the new
    // script needs it.
    capture_log_ = false;
    int number = 0;
    for (const std::string& raw : split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so the messages give the line's
        // number in the script text.
        ++number;
        std::string line = trim(strip_comment(raw));
        if (line.empty()) continue;
        ScriptLine l;
        l.number = number;
        auto w = words_of(line);
        // The line is trimmed and not empty here, so there is at least one word.
        l.command = w[0];
        l.words.assign(w.begin() + 1, w.end());
        l.rest = after_words(line, 1);
        auto it = commands_.find(l.command);
        if (it == commands_.end()) {
            out_ << "script: failed at line " << number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        try {
            steps.push_back({number, it->second(l)});
        } catch (const std::exception& e) {
            out_ << "script: failed at line " << number << ": " << e.what() << "\n";
            return 2;
        }
    }
    // Installed after parsing and before the first step, so the capture covers the steps and not
    // the parsing.
    if (capture_log_) log_ = std::make_unique<LogCapture>();
    // Ends the capture on every way out, the early return of a failed step included, so the logger
    // gets its old levels and sinks back.
    struct EndCapture {
        std::unique_ptr<LogCapture>& log;
        ~EndCapture() { log.reset(); }
    } end_capture{log_};
    int passed = 0;
    for (const Parsed& s : steps) {
        Outcome why;
        // An exception derived from std::exception counts as a failure of its step, so the script
        // still ends with a line number and a code.
        try {
            why = s.step();
        } catch (const std::exception& e) {
            why = std::string("error: ") + e.what();
        }
        if (why) {
            out_ << "script: failed at line " << s.number << ": " << *why << "\n";
            return 1;
        }
        ++passed;
    }
    out_ << "script: " << passed << " steps passed\n";
    return 0;
}

// ---- the dump -------------------------------------------------------------------------------------

std::string dump_state(Engine& engine) {
    using nlohmann::json;
    // The fields of object-part classes are read from the GameObject itself, not from a component,
    // so these classes are gathered once and applied to each object below.
    std::vector<const ClassInfo*> parts;
    for (const ClassInfo* info : ClassRegistry::all())
        if (info->is_object_part) parts.push_back(info);
    // This json type keeps object keys sorted by name, so the order of the assignments does not
    // show in the output.
    json out;
    out["frame"] = engine.frame();
    out["time"] = engine.time().time();
    out["time_scale"] = engine.time().time_scale();
    out["scene"] = engine.scenes().active_scene().name();
    out["now"] = engine.dates().now().to_iso();
    json objects = json::array();
    for (GameObject* go : engine.objects()) {
        // The same rule as in find_instance(): an object waiting for destruction counts as gone.
        if (go->destroy_pending()) continue;
        json o;
        o["path"] = go->transform().path();
        o["active"] = go->active_in_hierarchy();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["scene"] = go->scene() ? go->scene()->name() : "";
        for (const ClassInfo* part : parts) {
            json fields = json::object();
            for (const Field* f : part->all_fields())
                fields[f->name] = f->get(go);
            o[part->name] = fields;
        }
        json comps = json::array();
        for (auto& c : go->components()) {
            json jc;
            jc["class"] = c->class_info().name;
            jc["enabled"] = c->enabled();
            // Static fields are left out of the component entries, where they would repeat for
            // each instance; they are listed once under "statics".
            json fields = json::object();
            for (const Field* f : c->class_info().all_fields())
                if (!f->is_static) fields[f->name] = f->get(c.get());
            jc["fields"] = fields;
            comps.push_back(jc);
        }
        o["components"] = comps;
        objects.push_back(o);
    }
    out["objects"] = objects;
    // A static field needs no object, so get() is called with a null self. The keys have the form
    // Class.field, as in a script.
    json statics = json::object();
    for (const ClassInfo* info : ClassRegistry::all())
        for (const Field& f : info->fields)
            if (f.is_static) statics[info->name + "." + f.name] = f.get(nullptr);
    out["statics"] = statics;
    json prefs = json::object();
    // Preferences keep their type as JSON numbers or strings.
    for (auto& [key, value] : engine.prefs().all()) {
        if (auto* i = std::get_if<int32_t>(&value))
            prefs[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            prefs[key] = *f;
        else
            prefs[key] = std::get<std::string>(value);
    }
    out["prefs"] = prefs;
    // Indents by two and leaves non-ASCII text as it is. With replace, bytes that are not valid
    // UTF-8 become a substitute character; the default handler would throw and the whole dump
    // would be lost.
    return out.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace tf::app
