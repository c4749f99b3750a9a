// stackmate: the game.
#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/game_loop.h"
#include "platform/sdl/launch_options.h"
#include "platform/sdl/sdl_engine.h"
#include "platform/standard_output.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "settings/game_modes.h"
#include "settings/game_settings.h"
#include "ui/demo_scene.h"
#include "ui/menu_scene.h"
#include "ui/online_launch.h"
#include "ui/start_menu.h"

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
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
    // The game starts on the main menu; a mode starts that game at once (tests, screenshots).
    const std::map<std::string, int> modes = {
        {"versus", stackmate::VERSUS_PLAYER}, {"practice", stackmate::PRACTICE},
        {"computer", stackmate::VERSUS_AI},   {"battle", stackmate::AI_BATTLE},
        {"online", stackmate::ONLINE},        {"demo", -2}};
    std::string modeName;
    app.add_option("--mode", modeName,
                   "Start a game at once instead of the main menu, for tests and screenshots: "
                   "versus (two people), practice, computer (against the computer), battle "
                   "(computer against computer), online (the online panel, searching a quick "
                   "match), or demo (the renderer's demo scene, for developers)")
        ->type_name("MODE")
        ->transform(CLI::IsMember({"versus", "practice", "computer", "battle", "online", "demo"},
                                  CLI::ignore_case));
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
    bool autoPlay = false;
    app.add_flag("--autoplay", autoPlay,
                 "With --mode battle: the battle plays by itself from the start (as pressing "
                 "play once)");
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Also log routine diagnostics (debug level, such as the computer players' "
                 "timing) on stderr");
    int difficulty = -1;
    app.add_option("--difficulty", difficulty,
                   "The computer's level of a game started with --mode computer or battle: 0, 1, "
                   "2, 3, or 4 for Master")
        ->check(CLI::Range(0, stackmate::GameSettings::MASTER_DIFFICULTY));
    std::string panel;
    app.add_option("--panel", panel, "Open the main menu on a panel: " + stackmate::PanelNames())
        ->type_name("NAME");
    int dialog = -1;
    app.add_option("--dialog", dialog,
                   "Open the main menu's message dialog ID (0 to 18) over the panel")
        ->type_name("ID")
        ->check(CLI::Range(0, static_cast<int>(stackmate::StartMenu::LAST_DIALOG)));
    bool startupTime = false;
    app.add_flag("--startup-time", startupTime,
                 "Print the milliseconds from start to the first frame shown");
    constexpr int EXIT_BAD_INPUT = 2;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well (when their text could be written); anything else is
        // a bad argument.
        const int code = app.exit(e) == 0 ? 0 : EXIT_BAD_INPUT;
        return stackmate::platform::FinishStandardOutput("stackmate", code);
    }

    // No mode: the main menu.
    const int mode = modeName.empty() ? -1 : modes.at(modeName);
    if (autoPlay && mode != stackmate::AI_BATTLE) {
        std::cerr << "stackmate: --autoplay needs --mode battle"
                  << (modeName.empty() ? std::string() : " (got --mode " + modeName + ")") << "\n";
        return 2;
    }
    stackmate::platform::SetVerboseLog(verbose);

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
    stackmate::StartOptions start;
    if (!panel.empty() && !stackmate::ParsePanel(panel, start)) {
        std::cerr << "stackmate: --panel must be one of " << stackmate::PanelNames() << " (got \""
                  << panel << "\")\n";
        return EXIT_BAD_INPUT;
    }
    if (mode >= 0 && (!panel.empty() || dialog >= 0)) {
        std::cerr << "stackmate: --panel and --dialog open the main menu; they do not go with "
                     "--mode\n";
        return EXIT_BAD_INPUT;
    }
    if (start.customise && dialog >= 0) {
        std::cerr << "stackmate: --dialog opens over a panel of the main menu, not over --panel "
                     "customise\n";
        return 2;
    }
    std::string onlineError;
    if (!stackmate::CheckOnlineLaunch(online, mode == stackmate::ONLINE, onlineError)) {
        std::cerr << "stackmate: " << onlineError << "\n";
        return 2;
    }
    start.dialog = dialog;
    start.gameMode = mode == stackmate::ONLINE ? -1 : mode;
    if (mode == stackmate::ONLINE) start.panel = stackmate::StartMenu::MENU_ONLINE;
    start.difficulty = difficulty;
    start.autoPlay = autoPlay;
    // Dialogs fade in: give them the frames to finish.
    if (dialog >= 0 && options.frames < 20) options.frames = 20;
    if (mode == -2) return RunGame(options, stackmate::StartDemo, std::cerr);
    if (!stackmate::CheckAuthoredData(*dataRoot, error)) {
        std::cerr << "stackmate: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // Every start draws new sides, formations and computer choices; an off-screen picture
    // repeats so that screenshots can be compared.
    if (arguments.screenshot.empty())
        stackmate::platform::Random::Shared().Seed(std::random_device{}());
    const bool goOnline = mode == stackmate::ONLINE;
    const auto setup = [&start, &online, goOnline, startupTime,
                        launched](stackmate::platform::Engine& engine) {
        stackmate::StartProgram(engine, start);
        if (goOnline) stackmate::LaunchOnline(online);
        if (!startupTime) return;
        if (auto* sdl = dynamic_cast<SdlEngine*>(&engine))
            sdl->onFirstFrame = [launched] {
                const auto ms = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - launched)
                                    .count();
                std::cout << "first frame after " << static_cast<int>(ms + 0.5) << " ms"
                          << std::endl;
            };
    };
    // What the run printed (the start-up time) must have arrived.
    return stackmate::platform::FinishStandardOutput("stackmate",
                                                     RunGame(options, setup, std::cerr));
}
