#pragma once
// Script commands that need the renderer:
//
//   screenshot FILE   writes the current frame as a PNG file; in a run without a renderer
//                     (--headless, or no display) the step fails with
//                     "screenshot needs a renderer (run without --headless)"

namespace tf::app {

class ScriptRunner;

void add_render_commands(ScriptRunner& runner);

} // namespace tf::app
