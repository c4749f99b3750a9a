// stackmate: the game.
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

#include "platform/sdl/game_loop.h"
#include "platform/sdl/launch_options.h"
#include "platform/standard_output.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "settings/game_modes.h"
#include "ui/demo_scene.h"
#include "ui/game_scene_builder.h"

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
    // Until the main menu exists the mode of play is chosen here.
    const std::map<std::string, int> modes = {{"versus", stackmate::VERSUS_PLAYER},
                                              {"practice", stackmate::PRACTICE},
                                              {"computer", stackmate::VERSUS_AI},
                                              {"battle", stackmate::AI_BATTLE},
                                              {"demo", -1}};
    int mode = stackmate::VERSUS_PLAYER;
    app.add_option("--mode", mode,
                   "What to play: versus (two people, default), practice, "
                   "computer (against the computer), battle (computer "
                   "against computer) or demo (the renderer demo)")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    constexpr int EXIT_BAD_INPUT = 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well (when their text could be written); anything else is
        // a bad argument.
        const int code = app.exit(e) == 0 ? 0 : EXIT_BAD_INPUT;
        return stackmate::platform::FinishStandardOutput("stackmate", code);
    }

    LaunchOptions options;
    std::string error;
    if (!CheckLaunchArguments(arguments, options, error)) {
        std::cerr << "stackmate: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    const auto dataRoot = stackmate::platform::TextResources::CheckedDefaultRoot(error);
    if (!dataRoot) {
        std::cerr << "stackmate: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    if (mode < 0) return RunGame(options, stackmate::StartDemo, std::cerr);
    if (!stackmate::CheckAuthoredData(*dataRoot, error)) {
        std::cerr << "stackmate: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    const auto startGame = [mode](stackmate::platform::Engine& engine) {
        stackmate::StartGameScene(engine, static_cast<stackmate::GAME_TYPE>(mode));
    };
    return RunGame(options, startGame, std::cerr);
}
