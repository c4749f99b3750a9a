/*
 * Checks how command-line text becomes launch options, first the window size parser alone, then
 * the check of whole argument sets that fills either the options or an error text. Both tests run
 * tables of inputs through a loop and print the input beside a mismatch. The second also needs a
 * temporary folder, because the screenshot path is judged against what exists on disk.
 */
#include "platform/sdl/launch_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace stackmate::platform::sdl {
namespace {

TEST(LaunchOptionsTest, WindowSizeIsWidthByHeight) {
    const struct {
        const char* text;
        int w, h;  // 0: refused
    } cases[] = {
        {"540x960", 540, 960}, {"800X600", 800, 600}, {"1x1", 1, 1},     {"8192x8192", 8192, 8192},
        {"0x960", 0, 0},       {"540x", 0, 0},        {"x960", 0, 0},    {"540", 0, 0},
        {"-5x10", 0, 0},       {"5x10x2", 0, 0},      {"9000x10", 0, 0}, {" 5x10", 0, 0}};
    for (const auto& c : cases) {
        const auto size = ParseWindowSize(c.text);
        EXPECT_EQ(size.has_value(), c.w > 0) << c.text;
        // Guards the reads through size: a refused row has no numbers to compare, and a wrong
        // result has already failed the check above.
        if (size && c.w > 0) {
            EXPECT_EQ(size->width, c.w) << c.text;
            EXPECT_EQ(size->height, c.h) << c.text;
        }
    }
}

TEST(LaunchOptionsTest, BadArgumentsNameWhatIsWrong) {
    stackmate::test::TempDir temp;
    const std::string existing = (temp / "old.png").string();
    std::ofstream(existing) << "old";
    const struct {
        LaunchArguments arguments;
        const char* error;  // "" when accepted
    } cases[] = {
        {{"", 3, "540x960"}, ""},
        {{existing, 1, "100x50"}, ""},
        {{"", 3, "big"}, "--size"},
        {{"", 0, "540x960"}, "--frames"},
        {{"", -2, "540x960"}, "--frames"},
        {{"/nonexistent-folder/shot.png", 3, "540x960"}, "does not exist"},
        {{temp.Path().string(), 3, "540x960"}, "--screenshot"},
    };
    for (const auto& c : cases) {
        LaunchOptions options;
        std::string error;
        const bool ok = CheckLaunchArguments(c.arguments, options, error);
        // An empty expected text begins with its terminator, so *c.error is 0 just for the rows
        // that must be accepted.
        EXPECT_EQ(ok, *c.error == 0)
            << c.arguments.screenshot << " " << c.arguments.size << " " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }

    // Fresh options, so the values below can come from this call alone.
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(CheckLaunchArguments({existing, 7, "100x50"}, options, error));
    EXPECT_EQ(options.screenshot, existing);
    EXPECT_EQ(options.frames, 7);
    EXPECT_EQ(options.width, 100);
    EXPECT_EQ(options.height, 50);
}

}  // namespace
}  // namespace stackmate::platform::sdl
