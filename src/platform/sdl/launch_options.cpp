/*
 * Turns the raw command-line values into checked launch options. CheckLaunchArguments tests the
 * size, the frame count and the screenshot file in that order and stops at the first problem,
 * which it describes in `error`. The screenshot check looks at the file system without creating
 * anything.
 */
#include "platform/sdl/launch_options.h"

#include <unistd.h>

#include <charconv>
#include <system_error>

namespace stackmate::platform::sdl {
namespace {

// The number must use up the whole text: "540px" stops at 'p' and is refused, as are an empty text
// and a value too large for int.
std::optional<int> ParseSide(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > MAX_SIDE)
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    // Splitting at the first x leaves any second one in the height, so "540x960x2" is refused.
    const auto w = ParseSide(text.substr(0, x)), h = ParseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

std::string ScreenshotFileProblem(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // A path that ends in a slash has no file name.
    if (file.empty() || !file.has_filename()) {
        std::string problem = "\"";
        problem += file.string();
        problem += "\" is not a file name";
        return problem;
    }
    std::error_code ec;
    // A bare name such as "shot.png" has no parent path and goes to the working directory.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    // Creating a file in a folder takes both write and search permission on it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " is not writable";
    const fs::file_status status = fs::status(file, ec);
    // A file that does not exist yet is fine; an existing one must be a regular file that can be
    // overwritten.
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return file.string() + " is not a regular file";
        if (access(file.c_str(), W_OK) != 0) return file.string() + " is not writable";
    }
    return "";
}

bool CheckLaunchArguments(const LaunchArguments& arguments, LaunchOptions& options,
                          std::string& error) {
    const auto size = ParseWindowSize(arguments.size);
    if (!size) {
        error = "--size must be WIDTHxHEIGHT in pixels from 1 to " + std::to_string(MAX_SIDE) +
                ", such as 540x960 (got \"" + arguments.size + "\")";
        return false;
    }
    if (arguments.frames < 1) {
        error = "--frames must be at least 1 (got " + std::to_string(arguments.frames) + ")";
        return false;
    }
    if (!arguments.screenshot.empty()) {
        const std::string problem = ScreenshotFileProblem(arguments.screenshot);
        if (!problem.empty()) {
            error = "--screenshot cannot write " + arguments.screenshot + ": " + problem;
            return false;
        }
    }
    // Reached only after all checks, so a refused argument leaves `options` unchanged.
    options.screenshot = arguments.screenshot;
    options.frames = arguments.frames;
    options.width = size->width;
    options.height = size->height;
    options.rememberWindow = arguments.size == LaunchArguments{}.size;
    return true;
}

}  // namespace stackmate::platform::sdl
