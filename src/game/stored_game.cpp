/*
 * Replays a stored game on a private controller to find out whether its turns obey the rules.
 * StartStoredGame gives that controller the file's rule format and starting formations, then
 * PlayTurnIfLegal applies the turns in order, so each is judged in the position the earlier ones
 * left. The first refusal ends the check with an error that names the source and a line.
 */
#include "game/stored_game.h"

#include "game/game_manager.h"
#include "game/replay_file.h"
#include "settings/game_settings.h"

namespace stackmate {

namespace {

// A stored game set up again on a controller of its own; the controller reads its settings
// from `choices` (never the next game's), so neither is moved.
struct StoredGame {
    GameChoices choices;
    GameManager game{GameManager::Standalone{}};
};

bool StartStoredGame(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                     StoredGame& out, std::string& error);

}  // namespace

bool PlayTurnIfLegal(GameManager& game, bool drop, int type, Vec2i from, Vec2i to) {
    if (game.State() == ENDED) return false;
    Piece* piece = nullptr;
    if (!drop) {
        // A type outside the reserve's range leaves piece null instead of indexing past the lists,
        // as an empty queue does.
        piece = game.GetPiece(from);
    } else if (type >= 0 && type < RESERVE_KINDS) {
        const auto& queue = game.Reserve(game.Player()).unassigned[type];
        piece = queue.empty() ? nullptr : queue.front();
    }
    if (!game.IsLegalNow(piece, to)) return false;
    // The piece leaves the reserve only after the legality test; CancelSpawn below answers this
    // step when MovePiece refuses.
    if (drop) game.GetSpawnablePieceByType(game.Player(), type);  // out of the reserve
    if (game.MovePiece(piece, to, true)) return true;
    if (drop) game.CancelSpawn(piece);
    return false;
}

namespace {

bool StartStoredGame(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                     StoredGame& out, std::string& error) {
    const int format = file.formatType;
    if (file.tiles != FormatTiles(format)) {
        error =
            AuthoredError(source, 1,
                          "a board of " + std::to_string(file.tiles) +
                              " tiles is not the board of rule format " + std::to_string(format));
        return false;
    }
    out.choices.gamemode = VERSUS_PLAYER;
    out.choices.formationType = 1;
    out.choices.tiles = file.tiles;
    out.choices.gameType = format;
    GameManager& game = out.game;
    game.UseSettings(out.choices);
    game.UseFormat(VERSUS_PLAYER, format);
    game.SetPatternTables(rules.standard, rules.revised);
    if (format == REVISED_FORMAT) game.REVISED_AdjustPieceMoves();
    game.UsePatterns();
    game.SetRememberLastSpawn(false);
    game.SetSilent(true);
    game.CreateBoardView();
    game.CreatePieceSets(rules.set);
    game.AssignUnplacedPieces();

    // The sides alternate: entry 0 of side 0, entry 0 of side 1, then entry 1 of each. A side with
    // fewer entries is skipped once its list runs out.
    for (int rank = 0; rank < ReplayFile::FORMATION_PAIRS; ++rank)
        for (int side = 0; side < 2; ++side) {
            if (static_cast<size_t>(rank) >= file.formation[side].size()) continue;
            const ReplayFormationEntry& e = file.formation[side][rank];
            const std::string line = std::to_string(e.type) + " " + std::to_string(e.x) + " " +
                                     std::to_string(e.y) + " " + std::to_string(e.tier);
            if (!game.ParseGSF(line, side)) {
                error = AuthoredError(source, e.line, "this piece cannot stand there");
                return false;
            }
        }
    if (game.Live().KingSquare(0).x < 0 || game.Live().KingSquare(1).x < 0) {
        error = AuthoredError(source, ReplayFile::FIRST_FORMATION_LINE,
                              "the starting formations must hold both kings");
        return false;
    }
    // True keeps the start from generating formations over the file's pieces. The start sets side
    // 1 as the player and its hand-over flips that, so side 0 has the first turn.
    game.OnGameStarted(true);
    return true;
}

}  // namespace

bool CheckStoredTurns(const ReplayFile& file, const std::string& source, const AuthoredRules& rules,
                      std::string& error) {
    StoredGame stored;
    if (!StartStoredGame(file, source, rules, stored, error)) return false;
    GameManager& game = stored.game;
    for (size_t i = 0; i < file.moves.size(); ++i) {
        const ReplayMove& m = file.moves[i];
        // A drop keeps its target square in from, so that is what goes in as the destination.
        if (!PlayTurnIfLegal(game, m.IsDrop(), m.type, m.from, m.IsDrop() ? m.from : m.to)) {
            const int line = i < file.moveLines.size() ? file.moveLines[i] : 0;
            error = AuthoredError(source, line, "illegal turn");
            return false;
        }
    }
    return true;
}

}  // namespace stackmate
