#include "ui/piece_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_resources.h"
#include "rules/piece_kind.h"
#include "scene/looks.h"
#include "scene/piece_nodes.h"
#include "settings/language.h"
#include "ui/piece_art.h"

namespace stackmate {

using platform::Color;
using platform::Picture;

namespace {

constexpr int kPieceSize = 64;  // the lettered fallback token
constexpr int kMarkerSize = 128;

// A 5 x 7 pixel font for the letters the tokens use; each row is 5 bits, the top bit left.
struct Glyph {
    char c;
    std::array<uint8_t, 7> rows;
};
constexpr std::array<Glyph, 12> kGlyphs = {{
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
}};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void SetPixel(Picture& p, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    px[0] = Channel(c.r);
    px[1] = Channel(c.g);
    px[2] = Channel(c.b);
    px[3] = Channel(c.a);
}

// Draws text centred on the picture, each font pixel a square of `scale` pixels.
void DrawText(Picture& p, const std::string& text, int scale, Color color) {
    const int advance = 6 * scale;
    const int width = static_cast<int>(text.size()) * advance - scale;
    const int left = (p.width - width) / 2;
    const int top = (p.height - 7 * scale) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = FindGlyph(text[i]);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            SetPixel(p, left + static_cast<int>(i) * advance + col * scale + dx,
                                     top + row * scale + dy, color);
    }
}

Picture Blank(int size) {
    Picture p;
    p.width = p.height = size;
    p.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    return p;
}

// Whether the point (u, v) of a marker square (-1..1 on both axes, the middle at 0) is inside
// the marker's shape. A piece covers the disc of radius PIECE_RADIUS; the shapes drawn on
// occupied squares stay outside it.
bool InMarkerShape(const std::string& kind, float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float au = std::abs(u), av = std::abs(v);
    const float edge = 1 - std::max(au, av);
    if (kind == "dot") return r < 0.34f;
    if (kind == "ring") return r > 0.76f && r < 0.94f;
    if (kind == "ring_outer") return r > MARKER_CLEAR_RADIUS + 0.02f && r < 0.99f;
    if (kind == "ring_small") return r > 0.2f && r < 0.36f;
    if (kind == "fill") return true;
    if (kind == "frame") return edge < 0.11f;
    if (kind == "select") return edge < 0.15f;
    if (kind == "corners") return edge < 0.12f && au > 0.5f && av > 0.5f;
    if (kind == "triangles") return (1 - au) + (1 - av) < 0.5f;
    if (kind == "diamond") return au + av < 0.4f;
    if (kind == "square_dot") return au < 0.22f && av < 0.22f;
    if (kind == "ticks") return (au < 0.08f && av > 0.86f) || (av < 0.08f && au > 0.86f);
    return false;
}

// A white shape for markers (the marker's tint gives it its colour), edges smoothed by
// sampling each pixel 4 x 4 times (2 x 2 above the first size). "glow" is a soft disc fading
// towards the edge.
Picture MarkerPicture(const std::string& kind, int size = kMarkerSize) {
    // Larger pictures need fewer samples a pixel for the same smoothness on the screen.
    const int SAMPLES = size > kMarkerSize ? 2 : 4;
    Picture p = Blank(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float coverage = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const float u = ((x + (sx + 0.5f) / SAMPLES) / size) * 2 - 1;
                    const float v = ((y + (sy + 0.5f) / SAMPLES) / size) * 2 - 1;
                    if (kind == "glow")
                        coverage +=
                            std::clamp((1.05f - std::sqrt(u * u + v * v)) / 0.3f, 0.0f, 1.0f);
                    else if (InMarkerShape(kind, u, v))
                        coverage += 1;
                }
            coverage /= SAMPLES * SAMPLES;
            // Transparent pixels stay white so that smooth scaling leaves no dark fringe.
            SetPixel(p, x, y, {1, 1, 1, coverage});
        }
    return p;
}

// The play (a triangle pointing right) and pause (two bars) faces of the AI battle button.
Picture PlayPauseIcon(int size, bool pause) {
    Picture p = Blank(size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dy = std::abs(y - s / 2);
            bool on;
            if (pause) {
                on = dy < s * 0.3f &&
                     ((x > s * 0.25f && x < s * 0.42f) || (x > s * 0.58f && x < s * 0.75f));
            } else {
                const float t = (x - s * 0.3f) / (s * 0.45f);
                on = t >= 0 && t <= 1 && dy < s * 0.3f * (1 - t);
            }
            if (on) SetPixel(p, x, y, {1, 1, 1, 1});
        }
    return p;
}

struct BoardLook {
    Color light, dark;
    bool wood;
};
// The looks in their stored order: wood, plain (green), blue, dark, high contrast.
constexpr std::array<BoardLook, BOARD_LOOKS> kBoardLooks = {{
    {{0.93f, 0.82f, 0.63f, 1}, {0.66f, 0.46f, 0.30f, 1}, true},
    {{0.87f, 0.89f, 0.82f, 1}, {0.46f, 0.59f, 0.34f, 1}, false},
    {{0.85f, 0.87f, 0.91f, 1}, {0.45f, 0.53f, 0.65f, 1}, false},
    {{0.40f, 0.43f, 0.48f, 1}, {0.24f, 0.26f, 0.30f, 1}, false},
    {{1.00f, 1.00f, 1.00f, 1}, {0.20f, 0.42f, 0.80f, 1}, false},
}};
constexpr int BOARD_SQUARE_PIXELS = 64;

// A wood grain over a board: each square's fibres run along its own direction (alternating),
// with a seeded wobble so that no two squares look alike.
void AddWoodGrain(Picture& board, int squares) {
    const int size = board.width;
    const int square = size / squares;
    const float unit = static_cast<float>(BOARD_SQUARE_PIXELS) / square;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int cx = x / square, cy = y / square;
            const bool across = (cx + cy) % 2 == 0;
            // Measured in pixels of a 64-pixel square, so the grain is the same at every size.
            const float along = static_cast<float>(across ? x : y) * unit;
            const float against = static_cast<float>(across ? y : x) * unit;
            const float seed = static_cast<float>(cx * 7 + cy * 13);
            const float wobble = 3.0f * std::sin(along * 0.045f + seed);
            const float fibre = std::sin((against + wobble) * 0.55f + seed) * 0.5f +
                                std::sin((against + wobble * 2) * 0.13f + seed * 0.7f) * 0.5f;
            const float shade = 1.0f + 0.07f * fibre;
            uint8_t* px = &board.rgba[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::clamp(px[c] * shade, 0.0f, 255.0f));
        }
}

}  // namespace

std::string PieceLetters(int type) {
    static constexpr std::array<const char*, 14> kLetters = {
        "K", "P", "F", "S", "C", "CN", "M", "N", "SA", "A", "MG", "LG", "G", "P+"};
    if (type < 0 || type >= 14) return "";
    // The loaded language's letters: one word per kind; a line of another length is not used.
    if (Language::instance != nullptr && Language::instance->IsLoaded()) {
        std::vector<std::string> words;
        std::istringstream line(Language::Message(Language::PIECE_LETTERS));
        for (std::string word; line >> word;)
            words.push_back(word);
        if (words.size() == kLetters.size()) return words[type];
    }
    return kLetters[type];
}

namespace {

int registeredSets = 0;

// The drawn token of a kind: the fallback of a set whose drawing cannot be read.
Picture LetterToken(int skin, int type, int owner) {
    const std::array<Color, 2> fill = {Color{0.96f, 0.94f, 0.88f, 1},
                                       Color{0.16f, 0.16f, 0.18f, 1}};
    const std::array<Color, 2> ink = {Color{0.12f, 0.12f, 0.12f, 1}, Color{0.95f, 0.93f, 0.85f, 1}};
    const auto shape =
        skin % 2 == 1 ? platform::TokenShape::Circle : platform::TokenShape::RoundedSquare;
    Picture token =
        platform::MakeToken(kPieceSize, shape, fill[owner], Color{0.55f, 0.45f, 0.2f, 1}, 3.0f);
    const std::string letters = PieceLetters(type);
    DrawText(token, letters, letters.size() > 1 ? 3 : 4, ink[owner]);
    return token;
}

std::filesystem::path DataRoot() {
    return platform::Engine::HasCurrent() && platform::Engine::Get().text
               ? platform::Engine::Get().text->Root()
               : platform::TextResources::DefaultRoot();
}

// Registers the pieces of one set, each picture rendered from its SVG drawing at `size` pixels;
// a drawing that cannot be read is logged and replaced by a lettered token.
void RegisterPieceSet(platform::Pictures& pictures, const std::filesystem::path& root,
                      const std::vector<std::string>& sets, int skin, int size) {
    PieceSetArt art;
    std::string error;
    bool readable = skin <= static_cast<int>(sets.size());
    if (readable) readable = art.Open(root / PIECE_SETS_FOLDER / sets[skin - 1], error);
    for (int owner = 0; owner < 2; ++owner)
        for (int type = 0; type < GetPiecesTypes(); ++type) {
            Picture picture;
            if (readable && !art.Render(type, owner, size, picture, error, PieceLetters(type)))
                readable = false;
            if (!readable) picture = LetterToken(skin, type, owner);
            pictures.Register(PiecePictureId(skin, type + GetPiecesTypes() * owner),
                              std::move(picture));
        }
    if (!error.empty()) platform::LogError("piece set " + std::to_string(skin) + ": " + error);
}

// Registers the pieces of every listed set (and at least the built-in number of sets).
void RegisterPieceSets(platform::Pictures& pictures, int size) {
    const std::filesystem::path root = DataRoot();
    std::string error;
    const std::vector<std::string> sets = ReadPieceSetList(root, error);
    if (!error.empty()) platform::LogError("piece sets: " + error);
    registeredSets = std::max(static_cast<int>(sets.size()), PIECE_SKINS);
    for (int skin = 1; skin <= registeredSets; ++skin) {
        RegisterPieceSet(pictures, root, sets, skin, size);
        Picture turn =
            platform::MakeToken(32, platform::TokenShape::Circle, Color{0.95f, 0.75f, 0.1f, 1},
                                Color{0.4f, 0.3f, 0, 1}, 2);
        pictures.Register(TurnMarkerPictureId(skin), std::move(turn));
    }
}

}  // namespace

int RegisteredPieceSets() {
    return registeredSets;
}

namespace {

// The sizes the pictures were last rendered at: pieces by set, boards by look and size.
std::map<int, int> renderedPieces;
std::map<std::pair<int, int>, int> renderedBoards;
int renderedMarkers = kMarkerSize;

Picture BoardOfLook(int look, int tiles, int squarePixels) {
    Picture board =
        platform::MakeBoard(tiles, squarePixels, kBoardLooks[look].light, kBoardLooks[look].dark);
    if (kBoardLooks[look].wood) AddWoodGrain(board, tiles);
    return board;
}

// The rendering size for squares of `squarePixels`: a multiple of the step, at least the
// first rendering's size and at most a size that a 4K screen's board needs.
int SquareStep(int squarePixels, int first) {
    constexpr int STEP = 32, LARGEST = 512;
    const int stepped = (std::max(squarePixels, 1) + STEP - 1) / STEP * STEP;
    return std::clamp(stepped, first, LARGEST);
}

}  // namespace

namespace {

// Every kind's letters, as the pieces were last drawn with.
std::string renderedLetters;

std::string AllLetters() {
    std::string all;
    for (int type = 0; type < 14; ++type)
        all += PieceLetters(type) + " ";
    return all;
}

}  // namespace

void EnsureGamePictures(platform::Pictures& pictures) {
    if (pictures.Find(PiecePictureId(1, 0)) == nullptr || renderedLetters != AllLetters())
        RegisterGamePictures(pictures);
}

void RegisterGamePictures(platform::Pictures& pictures) {
    renderedLetters = AllLetters();
    RegisterPieceSets(pictures, PIECE_PICTURE_SIZE);
    renderedPieces.clear();
    renderedBoards.clear();
    renderedMarkers = kMarkerSize;
    for (int look = 0; look < BOARD_LOOKS; ++look)
        for (int tiles : {2, 8, 9})
            pictures.Register(BoardPictureId(look, tiles),
                              BoardOfLook(look, tiles, BOARD_SQUARE_PIXELS));
    for (const char* kind : MARKER_SHAPES)
        pictures.Register(std::string("marker/") + kind, MarkerPicture(kind));
    pictures.Register(PieceNodes::HEIGHT_BADGE_PICTURE,
                      platform::MakeToken(48, platform::TokenShape::Circle,
                                          Color{0.75f, 0.18f, 0.12f, 1}, Color{1, 1, 1, 1}, 3));
    pictures.Register("icon/play", PlayPauseIcon(48, false));
    pictures.Register("icon/pause", PlayPauseIcon(48, true));
}

bool RenderPicturesForSquares(int squarePixels, int skin, int look, int tiles,
                              platform::Pictures& pictures) {
    bool rendered = false;
    const int pieces = SquareStep(squarePixels, PIECE_PICTURE_SIZE);
    const auto piecesNow = renderedPieces.try_emplace(skin, PIECE_PICTURE_SIZE).first;
    if (skin >= 1 && skin <= registeredSets && pieces > piecesNow->second) {
        std::string error;
        const std::filesystem::path root = DataRoot();
        const std::vector<std::string> sets = ReadPieceSetList(root, error);
        RegisterPieceSet(pictures, root, sets, skin, pieces);
        piecesNow->second = pieces;
        rendered = true;
    }
    const int board = SquareStep(squarePixels, BOARD_SQUARE_PIXELS);
    const auto boardNow = renderedBoards.try_emplace({look, tiles}, BOARD_SQUARE_PIXELS).first;
    if (look >= 0 && look < BOARD_LOOKS && tiles >= 1 && board > boardNow->second) {
        pictures.Register(BoardPictureId(look, tiles), BoardOfLook(look, tiles, board));
        boardNow->second = board;
        rendered = true;
    }
    const int markers = SquareStep(squarePixels, kMarkerSize);
    if (markers > renderedMarkers) {
        for (const char* kind : MARKER_SHAPES)
            pictures.Register(std::string("marker/") + kind, MarkerPicture(kind, markers));
        renderedMarkers = markers;
        rendered = true;
    }
    return rendered;
}

int RenderedPieceSize(int skin) {
    const auto it = renderedPieces.find(skin);
    return it != renderedPieces.end() ? it->second : PIECE_PICTURE_SIZE;
}

}  // namespace stackmate
