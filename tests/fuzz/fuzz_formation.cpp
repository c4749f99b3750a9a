// The formation reader as a game reads a saved formation: the input is the file
// Formations/fuzz.gsf of the data folder (on a RAM disk where there is one), read for each side
// by a controller with the game's piece set, on the 9x9 or the 8x8 board.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "game/game_manager.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "rules/live/live_position.h"
#include "rules/piece_kind.h"

namespace stackmate {
namespace {

struct Setup {
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::HeadlessEngine> engine;
    PieceSet set{};

    Setup() {
        std::string folder = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                             std::string("/stackmate-fuzz-XXXXXX");
        if (::mkdtemp(folder.data()) == nullptr) fuzz::Fail("no temporary folder");
        dataRoot = folder;
        std::filesystem::create_directories(dataRoot / "Formations");
        platform::HeadlessOptions options;
        options.dataRoot = dataRoot;
        engine = std::make_unique<platform::HeadlessEngine>(options);
        engine->MakeCurrent();
        std::string error;
        if (!LoadPieceSetFile(platform::TextResources::DefaultRoot(), set, error))
            fuzz::Fail("the piece set cannot be read", error);
    }
    ~Setup() {
        std::error_code ignored;
        std::filesystem::remove_all(dataRoot, ignored);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// What reading a formation must leave: the side's formation on the board at legal cells, and
// every other piece of the side in its reserve.
void CheckSide(const GameManager& game, int side, bool read, const PieceSet& set) {
    const auto& formation = game.StartingFormation(side);
    FUZZ_CHECK(!read || !formation.empty(), "a read formation with no piece");
    FUZZ_CHECK(formation.size() <= static_cast<size_t>(MAX_PLACED_PIECES),
               "more than a full placement");
    int kings = 0;
    for (const PlayerTurns& entry : formation) {
        const Piece* piece = entry.piece;
        FUZZ_CHECK(piece->owner == side, "a formation took the other side's piece");
        FUZZ_CHECK(game.ContainerOf(piece) == PieceContainer::BOARD, "a formation piece off board");
        const Vec3i at = game.Live().PositionOf(piece);
        FUZZ_CHECK(at.x == entry.originalPos.x && at.y == entry.originalPos.y &&
                       at.z == entry.originalPos.z,
                   "a formation piece drawn away from its square");
        FUZZ_CHECK(at.x >= 0 && at.y >= 0 && at.x < game.Tiles() && at.y < game.Tiles() &&
                       at.z >= 0 && at.z < 3,
                   "a formation piece off the board");
        FUZZ_CHECK(at.z == 0 || (piece->type != KING && piece->type != FORTRESS),
                   "a king or fortress above tier 0");
        kings += piece->type == KING;
    }
    FUZZ_CHECK(read == (kings == 1), "a formation read without its one king, or refused with it");
    int left = 0;  // every queue, the king's included
    for (int kind = 0; kind < RESERVE_KINDS; ++kind)
        left += game.Reserve(side).PiecesLeft(kind);
    FUZZ_CHECK(left + static_cast<int>(formation.size()) == PieceSetTotal(set),
               "a piece lost between the reserve and the formation");
}

// Every cell holds at most one piece; every stacked piece stands on a piece that is not a king.
void CheckBoard(const GameManager& game) {
    std::array<std::array<std::array<const Piece*, 3>, 9>, 9> cells{};
    for (const Piece* piece : game.Pieces(PieceContainer::BOARD)) {
        const Vec3i at = game.Live().PositionOf(piece);
        const Piece*& cell = cells[at.x][at.y][at.z];
        FUZZ_CHECK(cell == nullptr, "two pieces in one cell");
        cell = piece;
    }
    for (const Piece* piece : game.Pieces(PieceContainer::BOARD)) {
        const Vec3i at = game.Live().PositionOf(piece);
        if (at.z == 0) continue;
        const Piece* below = cells[at.x][at.y][at.z - 1];
        FUZZ_CHECK(below != nullptr, "a piece above an empty cell");
        FUZZ_CHECK(below->type != KING, "a piece stacked on a king");
    }
}

void ReadOn(int tiles, const PieceSet& set) {
    GameManager game;
    game.UseFormat(VERSUS_PLAYER, tiles == 8 ? 1 : 0);
    game.CreatePieceSets(set);
    game.AssignUnplacedPieces();
    for (int side = 0; side < 2; ++side) {
        const bool read = game.ReadFormation(side, "fuzz");
        CheckSide(game, side, read, set);
    }
    CheckBoard(game);
}

}  // namespace
}  // namespace stackmate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackmate;
    Setup& setup = Shared();
    {
        std::ofstream file(setup.dataRoot / "Formations" / "fuzz.gsf",
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) fuzz::Fail("the formation file cannot be written");
    }
    platform::LogCapture quiet;  // the refusals' diagnostics are expected
    // One board a run, so that a run stays short: the input's length picks the 9x9 or the 8x8
    // board, so both are fuzzed.
    ReadOn(size % 2 == 0 ? 9 : 8, setup.set);
    return 0;
}
