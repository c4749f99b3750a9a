/*
 * Renders small SVG texts to RGBA pictures and checks both the drawn pixels and the refusal of bad
 * input. A stylesheet passed beside the document decides the fill colour.
 */
#include "platform/svg_picture.h"

#include <gtest/gtest.h>

namespace stackmate::platform {
namespace {

const uint8_t* Pixel(const Picture& p, int x, int y) {
    return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

TEST(SvgPictureTest, DrawsTheViewBoxFittedWithTheStylesheetOverTheDocument) {
    // The left half a half-transparent shape of class "ink", black unless styled.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
        R"(<rect class="ink" x="0" y="0" width="5" height="10" fill-opacity="0.5"/></svg>)";
    Picture p;
    std::string error;
    ASSERT_TRUE(RenderSvg(svg, ".ink{fill:#ff8000}", 40, p, error)) << error;
    ASSERT_EQ(p.width, 40);
    ASSERT_EQ(p.height, 40);
    // The view box of 10 units becomes 40 pixels, 4 per unit, so the shape covers columns 0 to 19
    // and column 5 is well inside it.
    const uint8_t* left = Pixel(p, 5, 30);
    // Straight (not premultiplied) colour at half alpha.
    EXPECT_NEAR(left[0], 255, 2);
    // Green 0x80 is 128; multiplied by the half alpha it would be about 64.
    EXPECT_NEAR(left[1], 128, 2);
    EXPECT_NEAR(left[2], 0, 2);
    EXPECT_NEAR(left[3], 128, 2);
    EXPECT_EQ(Pixel(p, 35, 5)[3], 0) << "the right half is transparent";
}

TEST(SvgPictureTest, BadInputIsRefusedWithAReasonAndTheOldPictureKept) {
    struct Case {
        std::string svg, css;
        int size;
        std::string reason;
    };
    // A valid document, so the cases using it can fail only because of the size.
    const std::string good = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)";
    const Case cases[] = {
        {"<svg><rect", "", 16, "not an SVG document"},
        {"plain text", "", 16, "not an SVG document"},
        {good, "", 0, "outside"},
        {good, "", 9000, "outside"},
    };
    for (const Case& c : cases) {
        Picture p;
        // A mark to recognise the picture by: a refused call must leave the width at 3.
        p.width = 3;
        std::string error;
        EXPECT_FALSE(RenderSvg(c.svg, c.css, c.size, p, error)) << c.svg;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(p.width, 3);
    }
}

}  // namespace
}  // namespace stackmate::platform
