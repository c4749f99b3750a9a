// stackmate: the game.
#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/sdl/game_loop.h"
#include "platform/sdl/launch_options.h"
#include "ui/demo_scene.h"

int main(int argc, char** argv) {
    using namespace stackmate::platform::sdl;
    CLI::App app{"Stackmate: a board game of stacked towers"};
    app.set_version_flag("--version", std::string("stackmate ") + STACKMATE_VERSION);
    LaunchArguments arguments;
    app.add_option("--screenshot", arguments.screenshot,
                   "Render off-screen (no display needed), write the picture as PNG and exit")
        ->type_name("FILE.png");
    app.add_option("--frames", arguments.frames,
                   "Frames to render before the screenshot (default 3)")
        ->type_name("N");
    app.add_option("--size", arguments.size,
                   "Window or screenshot size in pixels (default 540x960)")
        ->type_name("WxH");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; anything else is a bad argument.
        return app.exit(e) == 0 ? 0 : 2;
    }

    LaunchOptions options;
    std::string error;
    if (!CheckLaunchArguments(arguments, options, error)) {
        std::cerr << "stackmate: " << error << "\n";
        return 2;
    }
    // Until the menus exist the game shows the demo scene.
    return RunGame(options, stackmate::StartDemo, std::cerr);
}
