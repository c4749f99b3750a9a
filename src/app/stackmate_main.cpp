// stackmate: the game.
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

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
    // Until the main menu exists the mode of play is chosen here.
    const std::map<std::string, int> modes = {{"versus", stackmate::VERSUS_PLAYER},
                                              {"practice", stackmate::PRACTICE},
                                              {"computer", stackmate::VERSUS_AI},
                                              {"battle", stackmate::AI_BATTLE},
                                              {"replay", stackmate::REPLAY},
                                              {"puzzle", stackmate::PUZZLE},
                                              {"tutorial", stackmate::TUTORIAL},
                                              {"build", stackmate::BUILDMODE},
                                              {"demo", -1}};
    int mode = stackmate::VERSUS_PLAYER;
    app.add_option("--mode", mode,
                   "What to play: versus (two people, default), practice, "
                   "computer (against the computer), battle (computer "
                   "against computer), replay (a saved game, --name), puzzle (--name, "
                   "default Puzzle_0), tutorial, build (set up a puzzle) or demo (the "
                   "renderer demo)")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    std::string name;
    app.add_option("--name", name,
                   "the replay (of the Replays folder) or the puzzle (Puzzle_N, or one of the "
                   "Puzzles folder) to open")
        ->type_name("NAME");
    bool resume = false;
    app.add_flag("--resume", resume,
                 "go on with the game of the mode (versus, computer or battle) saved when it "
                 "was left; a new game when there is none");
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
    if (mode == stackmate::REPLAY && name.empty()) {
        std::cerr << "stackmate: --mode replay needs --name, the replay to watch\n";
        return 2;
    }
    if (resume && mode != stackmate::VERSUS_PLAYER && mode != stackmate::VERSUS_AI &&
        mode != stackmate::AI_BATTLE) {
        std::cerr << "stackmate: --resume goes with --mode versus, computer or battle\n";
        return 2;
    }
    if (mode < 0) return RunGame(options, stackmate::StartDemo, std::cerr);
    if (!stackmate::CheckAuthoredData(stackmate::platform::TextResources::DefaultRoot(), error)) {
        std::cerr << "stackmate: " << error << "\n";
        return 2;
    }
    const stackmate::GameStart start{static_cast<stackmate::GAME_TYPE>(mode), name, resume};
    const auto startGame = [start](stackmate::platform::Engine& engine) {
        stackmate::StartGameScene(engine, start);
    };
    return RunGame(options, startGame, std::cerr);
}
