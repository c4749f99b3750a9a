// stackmate: the game.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/desktop/game_loop.h"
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

namespace stackmate {
namespace {

using platform::sdl::LaunchArguments;
using platform::sdl::LaunchOptions;
using Clock = std::chrono::steady_clock;

constexpr int EXIT_BAD_INPUT = 2;
// Not game modes: no --mode opens the main menu, and the demo is the renderer's demo scene.
constexpr int MENU_MODE = -1;
constexpr int DEMO_MODE = -2;

// The command line as given.
struct CommandLine {
    LaunchArguments arguments;
    std::string modeName;
    OnlineLaunch online;
    bool autoPlay = false;
    bool verbose = false;
    int difficulty = -1;
    std::string panel;
    int dialog = -1;
    bool startupTime = false;
    std::string review;   // a replay file reviewed at once
    std::string analyse;  // a position file opened on the analysis board
};

// The checked command line: how the window runs and what it starts on.
struct Launch {
    LaunchOptions options;
    StartOptions start;
    std::filesystem::path dataRoot;
    int mode = MENU_MODE;
};

void AddPictureOptions(CLI::App& app, LaunchArguments& arguments) {
    app.add_option("--screenshot", arguments.screenshot,
                   "Render off-screen (no display needed), write the picture as PNG and exit")
        ->type_name("FILE.png");
    app.add_option("--frames", arguments.frames,
                   "Frames to render before the screenshot (default 3)")
        ->type_name("N");
    app.add_option("--size", arguments.size,
                   "Window or screenshot size in pixels (default 540x960)")
        ->type_name("WxH");
}

// The game starts on the main menu; a mode starts that game at once (tests, screenshots).
void AddModeOption(CLI::App& app, std::string& modeName) {
    app.add_option("--mode", modeName,
                   "Start a game at once instead of the main menu, for tests and screenshots: "
                   "versus (two people), practice, computer (against the computer), battle "
                   "(computer against computer), online (the online panel, searching a quick "
                   "match), or demo (the renderer's demo scene, for developers)")
        ->type_name("MODE")
        ->transform(CLI::IsMember({"versus", "practice", "computer", "battle", "online", "demo"},
                                  CLI::ignore_case));
}

void AddOnlineOptions(CLI::App& app, OnlineLaunch& online) {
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
}

void AddOptions(CLI::App& app, CommandLine& line) {
    AddPictureOptions(app, line.arguments);
    AddModeOption(app, line.modeName);
    AddOnlineOptions(app, line.online);
    app.add_flag("--autoplay", line.autoPlay,
                 "With --mode battle: the battle plays by itself from the start (as pressing "
                 "play once)");
    app.add_flag("--verbose", line.verbose,
                 "Also log routine diagnostics (debug level, such as the computer players' "
                 "timing) on stderr");
    app.add_option("--difficulty", line.difficulty,
                   "The computer's level of a game started with --mode computer or battle: 0, 1, "
                   "2, 3, or 4 for Master")
        ->check(CLI::Range(0, GameSettings::MASTER_DIFFICULTY));
    app.add_option("--panel", line.panel, "Open the main menu on a panel: " + PanelNames())
        ->type_name("NAME");
    app.add_option("--dialog", line.dialog,
                   "Open the main menu's message dialog ID (0 to 18) over the panel")
        ->type_name("ID")
        ->check(CLI::Range(0, static_cast<int>(StartMenu::LAST_DIALOG)));
    app.add_option("--review", line.review,
                   "Open a replay file and review it at once with the Master player")
        ->type_name("FILE.rpl")
        ->check(CLI::ExistingFile);
    app.add_option("--analyse", line.analyse,
                   "Open a position file (the puzzle format) on the analysis board")
        ->type_name("FILE.pzl")
        ->check(CLI::ExistingFile);
    app.add_flag("--startup-time", line.startupTime,
                 "Print the milliseconds from start to the first frame shown");
}

// The game mode of a --mode name (already one of the listed names), MENU_MODE without one.
int ModeOf(const std::string& modeName) {
    static const std::map<std::string, int> modes = {
        {"versus", VERSUS_PLAYER}, {"practice", PRACTICE}, {"computer", VERSUS_AI},
        {"battle", AI_BATTLE},     {"online", ONLINE},     {"demo", DEMO_MODE}};
    return modeName.empty() ? MENU_MODE : modes.at(modeName);
}

// The menu's panel and dialog go with the menu only, and the dialog over a menu panel only;
// `start.customise` is set by the panel already.
bool CheckMenuArguments(const CommandLine& line, int mode, const StartOptions& start,
                        std::string& error) {
    if (mode >= 0 && (!line.panel.empty() || line.dialog >= 0)) {
        error = "--panel and --dialog open the main menu; they do not go with --mode";
        return false;
    }
    if (start.customise && line.dialog >= 0) {
        error = "--dialog opens over a panel of the main menu, not over --panel customise";
        return false;
    }
    return true;
}

// Checks the command line in the order its errors are reported; false with `error` naming the
// first wrong argument.
bool CheckCommandLine(const CommandLine& line, Launch& launch, std::string& error) {
    launch.mode = ModeOf(line.modeName);
    if (line.autoPlay && launch.mode != AI_BATTLE) {
        error = "--autoplay needs --mode battle" +
                (line.modeName.empty() ? std::string() : " (got --mode " + line.modeName + ")");
        return false;
    }
    if (!CheckLaunchArguments(line.arguments, launch.options, error)) return false;
    const auto dataRoot = platform::TextResources::CheckedDefaultRoot(error);
    if (!dataRoot) return false;
    launch.dataRoot = *dataRoot;
    if (!line.panel.empty() && !ParsePanel(line.panel, launch.start)) {
        error = "--panel must be one of " + PanelNames() + " (got \"" + line.panel + "\")";
        return false;
    }
    if (!CheckMenuArguments(line, launch.mode, launch.start, error)) return false;
    if ((!line.review.empty() || !line.analyse.empty()) &&
        (launch.mode != MENU_MODE || !line.panel.empty() || line.dialog >= 0 ||
         (!line.review.empty() && !line.analyse.empty()))) {
        error =
            "--review and --analyse open a game of their own: one of them, without --mode, "
            "--panel or --dialog";
        return false;
    }
    return CheckOnlineLaunch(line.online, launch.mode == ONLINE, error);
}

// What the menu opens on, from the checked command line.
void SetStart(const CommandLine& line, Launch& launch) {
    StartOptions& start = launch.start;
    start.dialog = line.dialog;
    start.gameMode = launch.mode == ONLINE ? -1 : launch.mode;
    if (launch.mode == ONLINE) start.panel = StartMenu::MENU_ONLINE;
    start.difficulty = line.difficulty;
    start.autoPlay = line.autoPlay;
    start.studyFile = !line.review.empty() ? line.review : line.analyse;
    start.review = !line.review.empty();
    // Dialogs fade in: give them the frames to finish.
    if (line.dialog >= 0 && launch.options.frames < 20) launch.options.frames = 20;
}

// Prints the time from `launched` to the first frame the window shows.
void ReportFirstFrame(platform::Engine& engine, Clock::time_point launched) {
    if (auto* sdl = dynamic_cast<platform::sdl::SdlEngine*>(&engine))
        sdl->onFirstFrame = [launched] {
            const auto ms =
                std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
            std::cout << "first frame after " << static_cast<int>(ms + 0.5) << " ms" << std::endl;
        };
}

int RefuseInput(const std::string& error) {
    std::cerr << "stackmate: " << error << "\n";
    return EXIT_BAD_INPUT;
}

}  // namespace
}  // namespace stackmate

int main(int argc, char** argv) {
    using namespace stackmate;
    const auto launched = Clock::now();
    CLI::App app{"Stackmate: a board game of stacked towers"};
    app.set_version_flag("--version", std::string("stackmate ") + STACKMATE_VERSION);
    CommandLine line;
    AddOptions(app, line);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well (when their text could be written); anything else is
        // a bad argument.
        const int code = app.exit(e) == 0 ? 0 : EXIT_BAD_INPUT;
        return platform::FinishStandardOutput("stackmate", code);
    }
    platform::SetVerboseLog(line.verbose);

    Launch launch;
    std::string error;
    if (!CheckCommandLine(line, launch, error)) return RefuseInput(error);
    SetStart(line, launch);
    if (launch.mode == DEMO_MODE)
        return platform::sdl::RunGame(launch.options, StartDemo, std::cerr);
    if (!CheckAuthoredData(launch.dataRoot, error)) return RefuseInput(error);
    // Every start draws new sides, formations and computer choices; an off-screen picture
    // repeats so that screenshots can be compared.
    if (line.arguments.screenshot.empty()) platform::Random::Shared().Seed(std::random_device{}());
    const auto setup = [&line, &launch, launched](platform::Engine& engine) {
        StartProgram(engine, launch.start);
        if (launch.mode == ONLINE) LaunchOnline(line.online);
        if (line.startupTime) ReportFirstFrame(engine, launched);
    };
    // What the run printed (the start-up time) must have arrived.
    return platform::FinishStandardOutput("stackmate",
                                          platform::sdl::RunGame(launch.options, setup, std::cerr));
}
