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
#include "ui/online_lobby_scene.h"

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
    const std::map<std::string, int> modes = {
        {"versus", stackmate::VERSUS_PLAYER}, {"practice", stackmate::PRACTICE},
        {"computer", stackmate::VERSUS_AI},   {"battle", stackmate::AI_BATTLE},
        {"online", stackmate::ONLINE},        {"demo", -1}};
    int mode = stackmate::VERSUS_PLAYER;
    app.add_option("--mode", mode,
                   "What to play: versus (two people, default), practice, "
                   "computer (against the computer), battle (computer "
                   "against computer), online (through the game server) or demo (the "
                   "renderer demo)")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    stackmate::OnlineLaunch online;
    app.add_option("--room", online.room,
                   "With --mode online: open or join the private room of this name")
        ->type_name("SECRET");
    app.add_option("--spectate", online.spectate,
                   "With --mode online: watch the game of this private room")
        ->type_name("SECRET");
    app.add_option("--server", online.server,
                   "With --mode online: the game server (default: the stored address, "
                   "ws://127.0.0.1:7777)")
        ->type_name("URL");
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
    if (mode < 0) return RunGame(options, stackmate::StartDemo, std::cerr);
    if (!stackmate::CheckAuthoredData(stackmate::platform::TextResources::DefaultRoot(), error)) {
        std::cerr << "stackmate: " << error << "\n";
        return 2;
    }
    if (mode != stackmate::ONLINE &&
        (!online.room.empty() || !online.spectate.empty() || !online.server.empty())) {
        std::cerr << "stackmate: --room, --spectate and --server need --mode online\n";
        return 2;
    }
    if (!online.room.empty() && !online.spectate.empty()) {
        std::cerr << "stackmate: --room and --spectate exclude each other\n";
        return 2;
    }
    if (!online.server.empty() && online.server.rfind("ws://", 0) != 0) {
        std::cerr << "stackmate: --server needs a ws:// URL, not " << online.server << "\n";
        return 2;
    }
    const auto startGame = [mode, online](stackmate::platform::Engine& engine) {
        if (mode == stackmate::ONLINE)
            stackmate::StartOnlineMatch(engine, online);
        else
            stackmate::StartGameScene(engine, static_cast<stackmate::GAME_TYPE>(mode));
    };
    return RunGame(options, startGame, std::cerr);
}
