/*
 * Builds a fixed demonstration scene: a board, a handful of towers and one rich-text label.
 * Pictures are put into the shared registry first, since the nodes refer to them only by name. The
 * board and towers hang under a world-space node and the label under a screen-space one, so the
 * camera settings concern only the former. StartDemo registers the builder and then loads it.
 */
#include "ui/demo_scene.h"

#include <string>
#include <vector>

#include "platform/pictures.h"
#include "platform/rich_text.h"

namespace stackmate {

using platform::Color;
using platform::Node;
using platform::Pictures;
using platform::Space;

namespace {

struct DemoPiece {
    int side;
    const char* letter;
};

// x is the row and y the column, the reverse of the world axes, so AddTower swaps them.
struct DemoTower {
    int x, y;
    std::vector<DemoPiece> tiers;  // bottom first
};

const std::vector<DemoTower>& Towers() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<DemoTower> towers = {
        {0, 4, {{0, "K"}}}, {8, 4, {{1, "K"}}},           {2, 2, {{0, "P"}, {0, "F"}}},
        {2, 6, {{0, "L"}}}, {6, 2, {{1, "A"}, {0, "P"}}}, {6, 6, {{1, "P"}, {1, "S"}, {1, "G"}}},
    };
    return towers;
}

std::string TokenPicture(int side) {
    return "demo/token" + std::to_string(side);
}

void RegisterPictures() {
    Pictures& pictures = Pictures::Shared();
    pictures.Register("demo/board", platform::MakeBoard(demo::BOARD_SQUARES, 32, demo::LIGHT_SQUARE,
                                                        demo::DARK_SQUARE));
    for (int side = 0; side < 2; ++side) {
        platform::Picture token = platform::MakeToken(
            64, platform::TokenShape::Circle, demo::SIDE_FILL[side], demo::SIDE_BORDER[side], 4);
        // The token goes in under two names: the sprite id serves the label's inline pictures, the
        // other the pieces on the board. The first call copies it, so only the second may move it.
        pictures.Register(platform::SpritePictureId("demo/sprites", side), token);
        pictures.Register(TokenPicture(side), std::move(token));
    }
}

void AddTower(Node& world, const DemoTower& tower) {
    for (size_t tier = 0; tier < tower.tiers.size(); ++tier) {
        const DemoPiece& piece = tower.tiers[tier];
        const float t = static_cast<float>(tier);
        Node* node = world.AddChild("Piece_" + std::to_string(tower.x) + "_" +
                                    std::to_string(tower.y) + "_" + std::to_string(tier));
        // Tier 1 of the tower at row 6, column 2 stands at world (2, 6.1) and is 0.82 - 0.08 =
        // 0.74 wide.
        node->localPosition = {static_cast<float>(tower.y), tower.x + demo::TIER_RISE * t, 0};
        // Tokens take the odd orders 1, 3, 5 and their letters the even ones between, so a higher
        // token covers the letter below it.
        node->sortingOrder = 1 + 2 * static_cast<int>(tier);
        const float size = demo::TOKEN_SIZE - demo::TIER_SHRINK * t;
        node->image = platform::Image{TokenPicture(piece.side), Color{}, {size, size}};

        Node* letter = node->AddChild("Letter");
        letter->sortingOrder = node->sortingOrder + 1;
        platform::Label label;
        label.text = std::string("<b>") + piece.letter + "</b>";
        label.color = demo::SIDE_BORDER[piece.side];
        label.fontSize = 0.42f * size;
        label.align = platform::TextAlign::Center;
        label.size = {size, size};
        letter->label = label;
    }
}

}  // namespace

void BuildDemoScene(platform::Scene& scene) {
    RegisterPictures();
    // The camera looks below the board's centre at (4, 4), which moves the board up and leaves
    // room for the label beneath.
    scene.camera.position = {4, 2.5f, 0};
    scene.camera.rotation = 0;
    scene.camera.orthographicSize = 8.5f;

    Node* world = scene.root.AddChild("World");
    world->space = Space::World;
    Node* board = world->AddChild("Board");
    board->localPosition = {4, 4, 0};
    // Squares are centred on 0 to 8, so the board reaches from -0.5 to 8.5: nine units around 4.
    board->image = platform::Image{"demo/board", Color{}, {9, 9}};
    for (const DemoTower& tower : Towers())
        AddTower(*world, tower);

    Node* canvas = scene.root.AddChild("Canvas");
    canvas->space = Space::Screen;
    Node* text = canvas->AddChild("DemoLabel");
    text->localPosition = {270, 150, 0};
    text->sortingOrder = 100;
    platform::Label label;
    label.text =
        "<b>Stackmate</b> demo\n"
        "<#FF1122>Towers</color> of <b>one</b>, two and three tiers <sprite=0> <sprite=1>\n"
        "<size=22>Pieces stack on the squares of a 9 x 9 board</size>";
    label.color = Color{0.92f, 0.92f, 0.92f, 1};
    label.fontSize = 28;
    label.align = platform::TextAlign::Center;
    label.size = {500, 170};
    // Must match the set name used in RegisterPictures, or the sprite tags would not find the two
    // tokens.
    label.pictureSet = "demo/sprites";
    text->label = label;
}

void RegisterDemoScene(platform::SceneLoader& loader) {
    loader.Register(0, BuildDemoScene);
}

void StartDemo(platform::Engine& engine) {
    RegisterDemoScene(engine.scenes);
    engine.scenes.LoadSceneNow(0);
}

}  // namespace stackmate
