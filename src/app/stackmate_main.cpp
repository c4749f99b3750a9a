// stackmate: the game.
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

#include "platform/log.h"
#include "platform/sdl/game_loop.h"
#include "platform/sdl/launch_options.h"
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
    // Straight into a game of one mode, for tests and screenshots.
    const std::map<std::string, int> modes = {{"versus", stackmate::VERSUS_PLAYER},
                                              {"practice", stackmate::PRACTICE},
                                              {"computer", stackmate::VERSUS_AI},
                                              {"battle", stackmate::AI_BATTLE},
                                              {"demo", -1}};
    std::string modeName = "versus";
    app.add_option("--mode", modeName,
                   "Start straight into a game of this mode, for tests and screenshots: "
                   "versus (two people, default), practice, computer (against the "
                   "computer), battle (computer against computer) or demo (the renderer demo)")
        ->type_name("MODE")
        ->transform(
            CLI::IsMember({"versus", "practice", "computer", "battle", "demo"}, CLI::ignore_case));
    bool autoPlay = false;
    app.add_flag("--autoplay", autoPlay,
                 "With --mode battle: the battle plays by itself from the start (as pressing "
                 "play once)");
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Also log routine diagnostics (debug level, such as the computer players' "
                 "timing) on stderr");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; anything else is a bad argument.
        return app.exit(e) == 0 ? 0 : 2;
    }

    const int mode = modes.at(modeName);
    if (autoPlay && mode != stackmate::AI_BATTLE) {
        std::cerr << "stackmate: --autoplay needs --mode battle (got --mode " << modeName << ")\n";
        return 2;
    }
    stackmate::platform::SetVerboseLog(verbose);

    LaunchOptions options;
    std::string error;
    if (!CheckLaunchArguments(arguments, options, error)) {
        std::cerr << "stackmate: " << error << "\n";
        return 2;
    }
    if (mode < 0) return RunGame(options, stackmate::StartDemo, std::cerr);
    if (!stackmate::CheckAuthoredData(stackmate::platform::TextResources::DefaultRoot(), error)) {
        std::cerr << "stackmate: " << error << "\n";
        return 2;
    }
    const auto startGame = [mode, autoPlay](stackmate::platform::Engine& engine) {
        stackmate::StartGameScene(engine, static_cast<stackmate::GAME_TYPE>(mode), autoPlay);
    };
    return RunGame(options, startGame, std::cerr);
}
