#include "app/render_commands.hpp"

#include <string>

#include "app/script_runner.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"

namespace tf::app {
namespace {

struct Screenshot {
    std::string file;
};
Outcome run_screenshot(ScriptRunner& r, const Screenshot& s) {
    // Look the system up without adding one: a run that never drew has nothing to show either.
    RenderScene* rs = r.engine().system<RenderScene>();
    if (!rs || dynamic_cast<NullRenderer*>(&rs->renderer()))
        return "screenshot needs a renderer (run without --headless)";
    if (!rs->screenshot(s.file)) return "cannot write " + s.file;
    return std::nullopt;
}
Step parse_screenshot(ScriptRunner& r, const ScriptLine& l) {
    if (l.words.size() != 1) malformed("screenshot FILE");
    return bind_step(r, Screenshot{l.words[0]}, &run_screenshot);
}

} // namespace

void add_render_commands(ScriptRunner& runner) {
    ScriptRunner* r = &runner;
    runner.add_command("screenshot", [r](const ScriptLine& l) { return parse_screenshot(*r, l); });
}

} // namespace tf::app
