/*
 * Fills a CliPosition for the commands in two steps: LoadRules reads the pattern table and piece
 * set, then LoadPositionFile or SetUpNewGame builds the board and reserves from them. The view is
 * given a pointer to the position's own pattern table, so it must not outlive the position. Pieces
 * belong to the owned list, while a new game's reserves hold plain pointers to them.
 * LivePositionOf restates a loaded position for the live rules.
 */
#include "app/cli/search_position.h"

#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/pattern_file.h"

namespace stackmate::cli {

bool LoadRules(int format, const std::string& patternsFile, CliPosition& out, std::string& error) {
    // An empty STACKMATE_DATA_DIR or a missing data folder is refused, not replaced.
    const std::optional<std::filesystem::path> root =
        platform::TextResources::CheckedDefaultRoot(error);
    if (!root) return false;
    const std::filesystem::path& dataRoot = *root;
    PatternTable table{};
    const bool loaded = patternsFile.empty() ? LoadPatternsForFormat(dataRoot, format, table, error)
                                             : LoadPatternTable(patternsFile, table, error);
    // The piece set is read only once the table has loaded, and the table is assigned only when
    // both succeeded.
    if (!loaded || !LoadPieceSetFile(dataRoot, out.set, error)) return false;
    out.patterns.Assign(table);
    return true;
}

bool LoadPositionFile(const std::string& file, int format, CliPosition& out, std::string& error) {
    std::string text;
    PositionFile& position = out.file;
    position = PositionFile{};
    // The view is replaced before anything is read, so a failed load still leaves the old position
    // overwritten.
    out.view = BoardView(FormatTiles(format), format, &out.patterns);
    if (!ReadAuthoredFile(file, text, error) || !ParsePositionFile(text, file, position, error) ||
        !BuildBoard(position, file, out.view.table, out.owned, error))
        return false;
    out.view.spawnablePieces = BuildReserves(out.set, position, out.owned);
    out.side = position.side;
    out.placement = false;
    // The statistics come last, when board and reserves are both in place.
    out.view.UpdateBoardStats();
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
    // Kinds are counted from 1, so the entry for kind 0 keeps its initial value.
    for (int s = 0; s < 2; ++s)
        for (int kind = 1; kind < RESERVE_KINDS; ++kind)
            live.reserve[s][kind] = view.spawnablePieces[s].PiecesLeft(kind);
    return live;
}

void SetUpNewGame(int format, CliPosition& out) {
    out.file = PositionFile{};
    out.view = BoardView(FormatTiles(format), format, &out.patterns);
    // Cleared after the view was replaced, so no old reserve is left pointing at freed pieces.
    out.owned.clear();
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < RESERVE_KINDS; ++kind)
            for (int i = 0; i < out.set[kind]; ++i) {
                auto piece = std::make_unique<Piece>();
                piece->type = static_cast<PIECE_TYPE>(kind);
                piece->owner = side;
                // The id is the piece's index in the owned list. With 20 pieces in the set, side 0
                // gets 0 to 19 and side 1 gets 20 to 39.
                piece->id = static_cast<int>(out.owned.size());
                out.view.spawnablePieces[side].Add(piece.get());
                out.owned.push_back(std::move(piece));
            }
    out.side = 1;
    out.placement = true;
    out.view.UpdateBoardStats();
}

}  // namespace stackmate::cli
