// The marker looks: enough of each kind, and the ones drawn over pieces never reach a piece's
// symbol.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/pictures.h"
#include "scene/board_space.h"
#include "scene/looks.h"
#include "ui/piece_pictures.h"

namespace stackmate {
namespace {

// The farthest a picture's visible pixel reaches into the disc around the square's middle:
// the smallest distance (in half squares) of a pixel with any alpha.
float NearestInk(const platform::Picture& p) {
    float nearest = 10;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3] > 0) {
                // The pixel's corner nearest the middle.
                const float u =
                    std::max(std::abs((x + 0.5f) / p.width * 2 - 1) - 1.0f / p.width, 0.0f);
                const float v =
                    std::max(std::abs((y + 0.5f) / p.height * 2 - 1) - 1.0f / p.height, 0.0f);
                nearest = std::min(nearest, std::sqrt(u * u + v * v));
            }
    return nearest;
}

TEST(MarkerPicturesTest, MarksOnPiecesKeepClearOfEverySymbol) {
    platform::Pictures pictures;
    RegisterGamePictures(pictures);
    // Each tier's piece: its centre's distance from the square's middle plus the radius of its
    // symbol (two thirds of a token 0.8 squares across, drawn smaller on higher tiers).
    constexpr float SYMBOL_SHARE = 0.65f, TOKEN = 0.8f;
    for (int tier = 0; tier < 3; ++tier) {
        const platform::Vec3 at = DrawnPosition({0, 0}, tier, false);
        const float offset = std::hypot(at.x - 0.5f, at.y - 0.5f) * 2;
        const float symbol = SYMBOL_SHARE * TOKEN * (1.0f - 0.12f * tier);
        EXPECT_LE(offset + symbol, MARKER_CLEAR_RADIUS) << "tier " << tier;
    }
    struct Kind {
        MarkerKind kind;
        const char* name;
    };
    for (const Kind k :
         {Kind{MarkerKind::Select, "selection"}, Kind{MarkerKind::LastMove, "last move"},
          Kind{MarkerKind::Move, "moves"}, Kind{MarkerKind::Attacked, "danger"}}) {
        EXPECT_GE(MarkerLookCount(k.kind), 4) << k.name;
        for (int n = 0; n < MarkerLookCount(k.kind); ++n) {
            MarkerStyle look;
            ASSERT_TRUE(FindMarkerLook(k.kind, n, look));
            for (const std::string& id : {look.picture, look.stackPicture, look.capturePicture})
                if (!id.empty()) {
                    EXPECT_NE(pictures.Find(id), nullptr) << k.name << " " << n << id;
                }
            // The selection is drawn over its piece, the stack and capture marks over theirs.
            std::vector<std::string> over;
            if (k.kind == MarkerKind::Select) over = {look.picture};
            if (k.kind == MarkerKind::Move) {
                over = {look.stackPicture, look.capturePicture};
                EXPECT_NE(look.stackPicture, look.capturePicture)
                    << "a capture looks unlike a stack";
                EXPECT_FALSE(look.stackPicture.empty() || look.capturePicture.empty());
            }
            for (const std::string& id : over) {
                const platform::Picture* p = pictures.Find(id);
                if (p == nullptr) continue;
                EXPECT_GT(NearestInk(*p) * look.size, MARKER_CLEAR_RADIUS)
                    << k.name << " look " << n << ": " << id;
            }
        }
    }
}

}  // namespace
}  // namespace stackmate
