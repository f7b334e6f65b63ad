#include "app/game_app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    tf::app::AppOptions options;
    if (auto code = tf::app::parse_options(argc, argv, options)) return *code;
    tf::app::GameApp app(options);
    return app.run();
}
