/*
 * Checks the picture store and the two generators that draw boards and tokens. The store test
 * registers, replaces, refuses and removes pictures under one id, watching the version numbers
 * that tell a caller something changed. The drawing tests sample single RGBA pixels through
 * PixelOf instead of comparing whole images, at points chosen well inside an area so that smoothed
 * edges do not matter.
 */
#include "platform/pictures.h"

#include <gtest/gtest.h>

#include <array>

namespace stackmate::platform {
namespace {

std::array<uint8_t, 4> PixelOf(const Picture& p, int x, int y) {
    // Rows are stored from the top with four bytes per pixel. The size_t cast keeps the index
    // arithmetic out of int.
    const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

TEST(PicturesTest, RegisteringAgainChangesTheVersionAndBadPicturesAreRefused) {
    Pictures pictures;
    ASSERT_TRUE(pictures.Register("a", 2, 1, std::vector<uint8_t>(8, 255)));
    // The number is copied before the second Register, so the comparison does not depend on what
    // happens to the replaced picture.
    const uint64_t first = pictures.Find("a")->version;
    ASSERT_TRUE(pictures.Register("a", 1, 1, {1, 2, 3, 4}));
    const Picture* a = pictures.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->version, first);
    EXPECT_EQ(a->width, 1);
    EXPECT_EQ(a->rgba, (std::vector<uint8_t>{1, 2, 3, 4}));

    const uint64_t version = pictures.Version();
    // The byte counts of the 0-wide and 9000-wide entries match their sizes, so the dimensions
    // alone must cause the refusal. The 2 by 2 entry is one byte short of 16, and the last one
    // tries to replace a good picture with 3 bytes instead of 4.
    const struct {
        const char* id;
        int w, h;
        size_t bytes;
    } refused[] = {
        {"", 1, 1, 4}, {"b", 0, 1, 0}, {"b", 2, 2, 15}, {"b", 9000, 1, 36000}, {"a", 1, 1, 3}};
    for (const auto& r : refused)
        EXPECT_FALSE(pictures.Register(r.id, r.w, r.h, std::vector<uint8_t>(r.bytes)))
            << r.id << " " << r.w;
    EXPECT_EQ(pictures.Version(), version);
    EXPECT_EQ(pictures.Count(), 1u);
    EXPECT_EQ(pictures.Find("a")->rgba,
              (std::vector<uint8_t>{1, 2, 3, 4}));  // the old picture stays

    EXPECT_TRUE(pictures.Remove("a"));
    EXPECT_FALSE(pictures.Remove("a"));
    EXPECT_EQ(pictures.Find("a"), nullptr);
    // Removal counts as a change too, so the overall version rises even though no picture is left.
    EXPECT_GT(pictures.Version(), version);
}

TEST(PicturesTest, BoardAlternatesFromADarkBottomLeftSquare) {
    const Color light = Color::FromRgb(0xEEDDBB), dark = Color::FromRgb(0x664422);
    const Picture board = MakeBoard(3, 4, light, dark);
    ASSERT_EQ(board.width, 12);
    ASSERT_EQ(board.height, 12);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The centre of the square, rows counted from the bottom of the picture.
            const auto px = PixelOf(board, column * 4 + 2, (2 - row) * 4 + 2);
            // Column 0, row 0 is sampled at x 2, y 10, near the bottom of the 12 pixel picture,
            // and has the even sum 0, so it is dark.
            const bool isDark = (column + row) % 2 == 0;
            EXPECT_EQ(px[0], isDark ? 0x66 : 0xEE) << column << "," << row;
            EXPECT_EQ(px[3], 255);
        }
    }
}

TEST(PicturesTest, TokensHaveFillBorderAndTransparentOutside) {
    const Color fill = Color::FromRgb(0xFF0000), border = Color::FromRgb(0x0000FF);
    for (const TokenShape shape : {TokenShape::Circle, TokenShape::RoundedSquare}) {
        const Picture token = MakeToken(100, shape, fill, border, 6);
        ASSERT_EQ(token.width, 100);
        EXPECT_EQ(PixelOf(token, 50, 50), (std::array<uint8_t, 4>{255, 0, 0, 255}));
        EXPECT_EQ(PixelOf(token, 50, 2),
                  (std::array<uint8_t, 4>{0, 0, 255, 255}));  // in the border
        EXPECT_EQ(PixelOf(token, 0, 0)[3], 0);
    }
    // Near the corner the circle is already outside while the rounded square is not.
    EXPECT_EQ(PixelOf(MakeToken(100, TokenShape::Circle, fill, border, 6), 88, 88)[3], 0);
    // Pixel 88 lies about 38.5 from the centre on both axes, a distance of about 54, which is
    // beyond the circle's radius of 50 but inside the square's rounded corner.
    EXPECT_EQ(PixelOf(MakeToken(100, TokenShape::RoundedSquare, fill, border, 6), 88, 88)[3], 255);
}

}  // namespace
}  // namespace stackmate::platform
