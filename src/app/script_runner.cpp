#include "app/script_runner.hpp"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf::app {
namespace {

/// Strips one pair of double quotes around a value.
std::string unquote(std::string_view v) {
    std::string t = trim(v);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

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
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return trim(s.substr(std::min(i, s.size())));
}

const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">"};

bool is_op(std::string_view w) {
    for (const char* op : kOps)
        if (w == op) return true;
    return false;
}

std::string pref_text(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return format_number(*f);
    return std::get<std::string>(v);
}

std::optional<std::string> need_words(const ScriptLine& l, size_t n, const char* form) {
    if (l.words.size() < n) return std::string("expected: ") + form;
    return std::nullopt;
}

} // namespace

std::optional<FieldRef> parse_field_ref(std::string_view text) {
    FieldRef ref;
    std::string_view t = text;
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

Component* find_instance(std::string_view class_name, std::string_view path) {
    if (!path.empty()) {
        GameObject* go = object_by_path(path);
        return go ? go->get_component(class_name) : nullptr;
    }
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
    if (f->is_static && ref.path.empty()) return f->get(nullptr);
    Component* c = find_instance(ref.class_name, ref.path);
    if (!c) {
        error = "no live " + ref.class_name + (ref.path.empty() ? "" : " at " + ref.path);
        return std::nullopt;
    }
    // The instance may be of a subclass with the same field name.
    const Field* actual = c->class_info().find_field(ref.field);
    return (actual ? actual : f)->get(c);
}

std::optional<bool> compare_values(std::string_view found, std::string_view op, std::string_view expected) {
    auto a = parse_double(found);
    auto b = parse_double(expected);
    if (a && b) {
        double tol = 1e-4 * std::max(1.0, std::fabs(*b));
        bool eq = std::fabs(*a - *b) <= tol;
        if (op == "==") return eq;
        if (op == "!=") return !eq;
        if (op == "<") return *a < *b && !eq;
        if (op == "<=") return *a <= *b || eq;
        if (op == ">") return *a > *b && !eq;
        if (op == ">=") return *a >= *b || eq;
        return std::nullopt;
    }
    if (op == "==") return found == expected;
    if (op == "!=") return found != expected;
    return std::nullopt;
}

ScriptRunner::ScriptRunner(Engine& engine, double dt, std::function<void()> step_frame, std::ostream& out)
    : engine_(engine), dt_(dt), step_frame_(std::move(step_frame)), out_(out) {
    add_builtin_commands();
}

void ScriptRunner::add_command(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

void ScriptRunner::run_seconds(double seconds) {
    long long n = static_cast<long long>(std::ceil(seconds / dt_ - 1e-6));
    for (long long i = 0; i < n; ++i)
        frame();
}

std::optional<std::string> ScriptRunner::check_condition(std::string_view cond) const {
    auto w = words_of(cond);
    if (w.empty()) return "empty condition";
    if (w[0] == "scene")
        return w.size() == 2 ? std::nullopt : std::optional<std::string>("expected: scene NAME");
    if (w[0] == "active")
        return w.size() == 2 ? std::nullopt : std::optional<std::string>("expected: active PATH");
    if (w[0] == "field" || w[0] == "pref") {
        if (w.size() < 4 || !is_op(w[2]))
            return "expected: " + w[0] + " X OP VALUE, OP one of == != < <= > >=";
        if (w[0] == "field" && !parse_field_ref(w[1])) return "not a field reference: " + w[1];
        return std::nullopt;
    }
    return "unknown condition \"" + w[0] + "\"";
}

std::optional<std::string> ScriptRunner::test_condition(std::string_view cond) {
    auto w = words_of(cond);
    if (w[0] == "scene") {
        const std::string& now = engine_.scenes().active_scene().name();
        if (now == w[1]) return std::nullopt;
        return "scene is " + (now.empty() ? std::string("(none)") : now);
    }
    if (w[0] == "active") {
        GameObject* go = object_by_path(w[1]);
        if (!go) return "no object at " + w[1];
        if (go->active_in_hierarchy()) return std::nullopt;
        return w[1] + " is inactive";
    }
    std::string expected = unquote(after_words(cond, 3));
    std::optional<std::string> found;
    std::string error;
    if (w[0] == "field") {
        found = read_field(*parse_field_ref(w[1]), error);
        if (!found) return error;
    } else {
        auto v = engine_.prefs().get(w[1]);
        if (!v) return "pref " + w[1] + " is absent";
        found = pref_text(*v);
    }
    auto ok = compare_values(*found, w[2], expected);
    if (!ok) return "cannot compare \"" + *found + "\" " + w[2] + " \"" + expected + "\"";
    if (*ok) return std::nullopt;
    return (w[0] == "pref" ? "pref " : "") + w[1] + " is " + *found;
}

void ScriptRunner::add_builtin_commands() {
    add_command("frames",
                {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.size() != 1 || !parse_int(l.words[0]) || *parse_int(l.words[0]) < 0)
                         return "expected: frames N";
                     return std::nullopt;
                 },
                 [this](const ScriptLine& l) -> std::optional<std::string> {
                     for (int i = 0, n = *parse_int(l.words[0]); i < n; ++i)
                         frame();
                     return std::nullopt;
                 }});
    add_command("wait",
                {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.size() != 1 || !parse_double(l.words[0]) || *parse_double(l.words[0]) < 0)
                         return "expected: wait SECONDS";
                     return std::nullopt;
                 },
                 [this](const ScriptLine& l) -> std::optional<std::string> {
                     run_seconds(*parse_double(l.words[0]));
                     return std::nullopt;
                 }});
    add_command("until", {[this](const ScriptLine& l) -> std::optional<std::string> {
                              size_t at = l.rest.rfind(" within ");
                              if (at == std::string::npos) return "expected: until COND within SECONDS";
                              auto secs = parse_double(trim(l.rest.substr(at + 8)));
                              if (!secs || *secs < 0) return "expected: until COND within SECONDS";
                              return check_condition(l.rest.substr(0, at));
                          },
                          [this](const ScriptLine& l) -> std::optional<std::string> {
                              size_t at = l.rest.rfind(" within ");
                              std::string cond = l.rest.substr(0, at);
                              double limit = *parse_double(trim(l.rest.substr(at + 8)));
                              long long frames = static_cast<long long>(std::ceil(limit / dt_ - 1e-6));
                              for (long long i = 0;; ++i) {
                                  auto why = test_condition(cond);
                                  if (!why) return std::nullopt;
                                  if (i >= frames)
                                      return "not within " + format_number(limit) + " s: " + *why;
                                  frame();
                              }
                          }});
    add_command("call", {[](const ScriptLine& l) -> std::optional<std::string> {
                             if (l.words.empty()) return "expected: call Class.Operation [ARG]";
                             auto ref = parse_field_ref(l.words[0]);
                             if (!ref || !ref->path.empty()) return "expected: call Class.Operation [ARG]";
                             return std::nullopt;
                         },
                         [this](const ScriptLine& l) -> std::optional<std::string> {
                             auto ref = *parse_field_ref(l.words[0]);
                             const ClassInfo* info = ClassRegistry::find(ref.class_name);
                             if (!info) return "no class named " + ref.class_name;
                             const Operation* op = info->find_operation(ref.field);
                             if (!op) return ref.class_name + " has no operation " + ref.field;
                             Component* target = nullptr;
                             if (!op->is_static) {
                                 target = find_instance(ref.class_name);
                                 if (!target) return "no live " + ref.class_name;
                                 op = target->class_info().find_operation(ref.field);
                             }
                             std::string arg_text = unquote(after_words(l.rest, 1));
                             auto arg = parse_arg(arg_text, op->arg);
                             if (!arg)
                                 return "argument \"" + arg_text + "\" is not " + arg_kind_name(op->arg);
                             std::optional<std::string> failure;
                             try {
                                 OpResult r = op->call(target, *arg);
                                 if (r.routine && target) target->start_coroutine(std::move(*r.routine));
                             } catch (const std::exception& e) {
                                 failure = std::string("the call threw: ") + e.what();
                             }
                             return failure;
                         }});
    add_command("set", {[](const ScriptLine& l) -> std::optional<std::string> {
                            const char* form = "expected: set pref KEY int|float|string VALUE";
                            if (l.words.size() < 4 || l.words[0] != "pref") return form;
                            const std::string& type = l.words[2];
                            std::string v = unquote(after_words(l.rest, 3));
                            if (type == "int" && !parse_int(v)) return "not an int: " + v;
                            if (type == "float" && !parse_float(v)) return "not a float: " + v;
                            if (type != "int" && type != "float" && type != "string") return form;
                            return std::nullopt;
                        },
                        [this](const ScriptLine& l) -> std::optional<std::string> {
                            const std::string& key = l.words[1];
                            const std::string& type = l.words[2];
                            std::string v = unquote(after_words(l.rest, 3));
                            if (type == "int")
                                engine_.prefs().set_int(key, *parse_int(v));
                            else if (type == "float")
                                engine_.prefs().set_float(key, *parse_float(v));
                            else
                                engine_.prefs().set_string(key, v);
                            return std::nullopt;
                        }});
    add_command("expect",
                {[](const ScriptLine& l) -> std::optional<std::string> {
                     if (l.words.empty()) return "expected: expect pref|scene|field|active|text ...";
                     const std::string& what = l.words[0];
                     if (what == "pref") return need_words(l, 3, "expect pref KEY VALUE|absent");
                     if (what == "scene")
                         return l.words.size() == 2
                                    ? std::nullopt
                                    : std::optional<std::string>("expected: expect scene NAME");
                     if (what == "field") {
                         if (auto e = need_words(l, 3, "expect field [PATH:]Class.field VALUE")) return e;
                         if (!parse_field_ref(l.words[1])) return "not a field reference: " + l.words[1];
                         return std::nullopt;
                     }
                     if (what == "active") {
                         if (l.words.size() != 3 || (l.words[2] != "true" && l.words[2] != "false"))
                             return "expected: expect active PATH true|false";
                         return std::nullopt;
                     }
                     if (what == "text") return need_words(l, 2, "expect text PATH VALUE");
                     return "unknown expectation \"" + what + "\"";
                 },
                 [this](const ScriptLine& l) -> std::optional<std::string> {
                     const std::string& what = l.words[0];
                     if (what == "pref" && l.words.size() == 3 && l.words[2] == "absent") {
                         auto v = engine_.prefs().get(l.words[1]);
                         if (!v) return std::nullopt;
                         return "pref " + l.words[1] + " is " + pref_text(*v);
                     }
                     // The rest are the conditions of `until`, tested once.
                     if (what == "scene") return test_condition("scene " + l.words[1]);
                     if (what == "pref" || what == "field")
                         return test_condition(what + " " + l.words[1] + " == " + after_words(l.rest, 2));
                     if (what == "active") {
                         GameObject* go = object_by_path(l.words[1]);
                         if (!go) return "no object at " + l.words[1];
                         bool want = l.words[2] == "true";
                         if (go->active_in_hierarchy() == want) return std::nullopt;
                         return l.words[1] + " is " + (go->active_in_hierarchy() ? "active" : "inactive");
                     }
                     // text: the first component on the object with a "text" field
                     GameObject* go = object_by_path(l.words[1]);
                     if (!go) return "no object at " + l.words[1];
                     std::string expected = unquote(after_words(l.rest, 2));
                     for (auto& c : go->components()) {
                         if (const Field* f = c->class_info().find_field("text")) {
                             std::string found = f->get(c.get());
                             if (found == expected) return std::nullopt;
                             return l.words[1] + " shows \"" + found + "\"";
                         }
                     }
                     return l.words[1] + " has no text";
                 }});
    add_command("dump", {[](const ScriptLine& l) -> std::optional<std::string> {
                             if (l.words.size() != 1) return "expected: dump FILE";
                             return std::nullopt;
                         },
                         [this](const ScriptLine& l) -> std::optional<std::string> {
                             std::string text = dump_state(engine_);
                             if (l.words[0] == "-") {
                                 out_ << text << "\n";
                                 return std::nullopt;
                             }
                             std::ofstream f(l.words[0], std::ios::binary | std::ios::trunc);
                             if (!f) return "cannot write " + l.words[0];
                             f << text << "\n";
                             if (!f) return "cannot write " + l.words[0];
                             return std::nullopt;
                         }});
}

int ScriptRunner::run(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    for (const std::string& raw : split(text, '\n')) {
        ++number;
        std::string line = raw;
        if (size_t hash = line.find('#'); hash != std::string::npos) {
            // '#' inside double quotes belongs to the value.
            bool quoted = false;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                if (line[i] == '#' && !quoted) {
                    line.resize(i);
                    break;
                }
            }
        }
        line = trim(line);
        if (line.empty()) continue;
        ScriptLine l;
        l.number = number;
        auto w = words_of(line);
        l.command = w[0];
        l.words.assign(w.begin() + 1, w.end());
        l.rest = after_words(line, 1);
        auto it = commands_.find(l.command);
        if (it == commands_.end()) {
            out_ << "script: failed at line " << number << ": unknown command \"" << l.command << "\"\n";
            return 2;
        }
        if (auto why = it->second.check(l)) {
            out_ << "script: failed at line " << number << ": " << *why << "\n";
            return 2;
        }
        lines.push_back(std::move(l));
    }
    int passed = 0;
    for (const ScriptLine& l : lines) {
        std::optional<std::string> why;
        try {
            why = commands_.at(l.command).run(l);
        } catch (const std::exception& e) {
            why = std::string("error: ") + e.what();
        }
        if (why) {
            out_ << "script: failed at line " << l.number << ": " << *why << "\n";
            return 1;
        }
        ++passed;
    }
    out_ << "script: " << passed << " steps passed\n";
    return 0;
}

std::string dump_state(Engine& engine) {
    using nlohmann::json;
    json out;
    out["frame"] = engine.frame();
    out["time"] = engine.time().time();
    out["time_scale"] = engine.time().time_scale();
    out["scene"] = engine.scenes().active_scene().name();
    json objects = json::array();
    for (GameObject* go : engine.objects()) {
        if (go->destroy_pending()) continue;
        json o;
        o["path"] = go->transform().path();
        o["active"] = go->active_in_hierarchy();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["scene"] = go->scene() ? go->scene()->name() : "";
        json comps = json::array();
        for (auto& c : go->components()) {
            json jc;
            jc["class"] = c->class_info().name;
            jc["enabled"] = c->enabled();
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
    json statics = json::object();
    for (const ClassInfo* info : ClassRegistry::all())
        for (const Field& f : info->fields)
            if (f.is_static) statics[info->name + "." + f.name] = f.get(nullptr);
    out["statics"] = statics;
    json prefs = json::object();
    for (auto& [key, value] : engine.prefs().all()) {
        if (auto* i = std::get_if<int32_t>(&value))
            prefs[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            prefs[key] = *f;
        else
            prefs[key] = std::get<std::string>(value);
    }
    out["prefs"] = prefs;
    return out.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace tf::app
