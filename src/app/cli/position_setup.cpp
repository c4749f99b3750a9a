/*
 * Turns a puzzle-format position file into a board copy, and restates such a position as input for
 * the live rules. Loading runs in a fixed order: patterns and piece set, the view built on them,
 * the pieces on the board, and last the reserves, whose size depends on what the board already
 * holds. Board and reserve pieces go into one owning list, which has to live as long as the view
 * that refers to them.
 */
#include "app/cli/position_setup.h"

#include <algorithm>

#include "rules/authored_data.h"
#include "rules/pattern_file.h"

namespace stackmate::cli {

std::array<UnassignedPieces, 2> BuildReserves(const PieceSet& set, const PositionFile& position,
                                              std::vector<std::unique_ptr<Piece>>& owned) {
    std::array<std::array<int, RESERVE_KINDS>, 2> onBoard{};
    for (const auto& p : position.pieces)
        if (p.type < RESERVE_KINDS) ++onBoard[p.owner][p.type];
    std::array<UnassignedPieces, 2> reserves;
    for (int side = 0; side < 2; ++side)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind) {
            // With 5 of a kind in the set, 2 on the board and a kept count of 2, this gives 3 and
            // then min(3, 2) = 2. More pieces on the board than the set holds gives 0, not a
            // negative count.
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

bool LoadCopyPosition(const std::filesystem::path& dataRoot, const std::string& file, int format,
                      const std::string& patternsFile, CopyPosition& out, std::string& error) {
    const bool patternsLoaded = patternsFile.empty()
                                    ? LoadPatternsForFormat(dataRoot, format, out.patterns, error)
                                    : LoadPatternTable(patternsFile, out.patterns, error);
    if (!patternsLoaded) return false;
    PieceSet set{};
    if (!LoadPieceSetFile(dataRoot, set, error)) return false;
    out.rules.Assign(out.patterns);
    out.view = std::make_unique<BoardView>(FormatTiles(format), format, &out.rules);
    std::string text;
    // The chain stops at the first failure, so the error is that of the earliest failed step, and
    // out may be left partly filled.
    if (!ReadAuthoredFile(file, text, error) ||
        !ParsePositionFile(text, file, out.position, error) ||
        !BuildBoard(out.position, file, out.view->table, out.owned, error))
        return false;
    out.view->spawnablePieces = BuildReserves(set, out.position, out.owned);
    return true;
}

LiveLegalPosition LivePositionOf(const PositionFile& position, const BoardView& view,
                                 const PatternTable& patterns, int format, int side) {
    LiveLegalPosition live;
    live.patterns = patterns;
    live.formatType = format;
    live.side = side;
    for (const auto& p : position.pieces)
        live.pieces.push_back({p.type, p.owner, p.x, p.y, p.tier});
    // Counts come from the view, after the set and board limits were applied, not from the file's
    // kept counts.
    for (int s = 0; s < 2; ++s)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind)
            live.reserve[s][kind] = view.spawnablePieces[s].PiecesLeft(kind);
    return live;
}

}  // namespace stackmate::cli
