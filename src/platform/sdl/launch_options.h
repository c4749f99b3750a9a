#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stackmate::platform::sdl {

// The game's command line as given: `stackmate [--screenshot FILE.png] [--frames N] [--size WxH]`.
struct LaunchArguments {
    std::string screenshot;
    int frames = 3;
    std::string size = "540x960";
};

// The checked options the game runs with.
struct LaunchOptions {
    std::filesystem::path screenshot;  // empty: open a window and play
    int frames = 3;
    int width = 540;
    int height = 960;
    // No --size was given: the window opens as it was left.
    bool rememberWindow = true;
    // Where preferences and the data folder live; empty for the user's own (tests set them).
    std::filesystem::path preferenceFile;
    std::filesystem::path dataRoot;
};

struct WindowSize {
    int width = 0, height = 0;
};

// "540x960" (also with 'X'): two whole numbers from 1 to MAX_SIDE; nothing otherwise.
std::optional<WindowSize> ParseWindowSize(std::string_view text);
constexpr int MAX_SIDE = 8192;

// Why a screenshot cannot be written to `file` (its folder is missing or not writable, or it
// names a folder or a file that may not be written); empty when it can.
std::string ScreenshotFileProblem(const std::filesystem::path& file);

// Checks the arguments; false with `error` naming the argument that is wrong.
bool CheckLaunchArguments(const LaunchArguments& arguments, LaunchOptions& options,
                          std::string& error);

}  // namespace stackmate::platform::sdl
