#include "app/render_commands.hpp"

#include <string>

#include "app/script_runner.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/scene/engine.hpp"

namespace tf::app {

void add_render_commands(ScriptRunner& runner) {
    ScriptRunner* r = &runner;
    runner.add_command("screenshot", {[](const ScriptLine& l) -> std::optional<std::string> {
                                          if (l.words.size() != 1) return "expected: screenshot FILE";
                                          return std::nullopt;
                                      },
                                      [r](const ScriptLine& l) -> std::optional<std::string> {
                                          // Look the system up without adding one: a run that
                                          // never drew has nothing to show either.
                                          RenderScene* rs = r->engine().system<RenderScene>();
                                          if (!rs || dynamic_cast<NullRenderer*>(&rs->renderer()))
                                              return "screenshot needs a renderer (run without --headless)";
                                          if (!rs->screenshot(l.words[0]))
                                              return "cannot write " + l.words[0];
                                          return std::nullopt;
                                      }});
}

} // namespace tf::app
