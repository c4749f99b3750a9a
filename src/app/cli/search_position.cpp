#include "app/cli/search_position.h"

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/pattern_file.h"

namespace stackmate::cli {

CliPosition::~CliPosition() {
    if (BoardView::pieceType == &patterns) BoardView::pieceType = nullptr;
}

bool LoadRules(int format, const std::string& patternsFile, CliPosition& out, std::string& error) {
    const std::filesystem::path dataRoot = platform::TextResources::DefaultRoot();
    const bool loaded = patternsFile.empty()
                            ? LoadPatternsForFormat(dataRoot, format, out.patterns, error)
                            : LoadPatternTable(patternsFile, out.patterns, error);
    if (!loaded || !LoadPieceSetFile(dataRoot, out.set, error)) return false;
    BoardView::pieceType = &out.patterns;
    return true;
}

std::array<UnassignedPieces, 2> BuildReserves(const PieceSet& set, const PositionFile& position,
                                              std::vector<std::unique_ptr<Piece>>& owned) {
    std::array<std::array<int, 13>, 2> onBoard{};
    for (const auto& p : position.pieces)
        if (p.type < 13) ++onBoard[p.owner][p.type];
    std::array<UnassignedPieces, 2> reserves;
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < 13; ++kind) {
            int count = std::max(0, set[kind] - onBoard[side][kind]);
            count = std::min(count, position.reserveKeep[side][kind - 1]);
            for (int i = 0; i < count; ++i) {
                auto piece = std::make_unique<Piece>();
                piece->type = static_cast<PIECE_TYPE>(kind);
                piece->owner = side;
                piece->id = static_cast<int>(owned.size());
                reserves[side].Add(piece.get());
                owned.push_back(std::move(piece));
            }
        }
    return reserves;
}

bool LoadPositionFile(const std::string& file, int format, CliPosition& out, std::string& error) {
    std::string text;
    PositionFile position;
    out.view = BoardView(format == 1 ? 8 : MAX_TILES, format);
    if (!ReadAuthoredFile(file, text, error) || !ParsePositionFile(text, file, position, error) ||
        !BuildBoard(position, file, out.view.table, out.owned, error))
        return false;
    out.view.spawnablePieces = BuildReserves(out.set, position, out.owned);
    out.side = position.side;
    out.placement = false;
    out.view.UpdateBoardStats();
    return true;
}

void SetUpNewGame(int format, CliPosition& out) {
    out.view = BoardView(format == 1 ? 8 : MAX_TILES, format);
    out.owned.clear();
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < 13; ++kind)
            for (int i = 0; i < out.set[kind]; ++i) {
                auto piece = std::make_unique<Piece>();
                piece->type = static_cast<PIECE_TYPE>(kind);
                piece->owner = side;
                piece->id = static_cast<int>(out.owned.size());
                out.view.spawnablePieces[side].Add(piece.get());
                out.owned.push_back(std::move(piece));
            }
    out.side = 1;
    out.placement = true;
    out.view.UpdateBoardStats();
}

}  // namespace stackmate::cli
