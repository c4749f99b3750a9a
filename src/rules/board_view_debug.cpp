// Diagnostic dumps of a board copy, at information level; they never change the position.
#include <string>

#include "platform/log.h"
#include "rules/board_view.h"

namespace stackmate {

namespace {

std::string SquareText(Vec2i s) {
    std::string text(1, '(');
    text.append(std::to_string(s.x)).append(1, ',').append(std::to_string(s.y)).append(1, ')');
    return text;
}

// One line per rank of `value`(x, y), headed by `title`.
template <class Value>
void LogMatrix(const std::string& title, int tiles, Value&& value) {
    platform::LogInfo(title);
    // Ranks run from the highest x down, so x = 0 ends up on the bottom line with y growing to the
    // right; on a 9-tile board the first line printed is x = 8.
    for (int x = tiles - 1; x >= 0; --x) {
        std::string line;
        for (int y = 0; y < tiles; ++y) {
            if (y > 0) line += ' ';
            line += std::to_string(value(x, y));
        }
        platform::LogInfo(line);
    }
}

}  // namespace

void BoardView::DEBUG_AttackMatrix() const {
    for (int p = 0; p < 2; ++p)
        LogMatrix("attacks of player " + std::to_string(p), table.tiles,
                  [&](int x, int y) { return attacks[p][x][y].attacks; });
}

// The figures are piece-list lengths, not attack counts. DeriveMovesOf leaves those lists out, so
// after it they do not describe the current moves.
void BoardView::DEBUG_RealAttackMatrix() const {
    for (int p = 0; p < 2; ++p)
        LogMatrix("movers of player " + std::to_string(p), table.tiles,
                  [&](int x, int y) { return static_cast<int>(attacks[p][x][y].pieces.size()); });
}

// Seen from player 0: 3 own attacks against 1 show as 2, and a negative number means player 1
// attacks the square more often.
void BoardView::DEBUG_TradesMatrix() const {
    LogMatrix("trades of player 0", table.tiles,
              [&](int x, int y) { return attacks[0][x][y].attacks - attacks[1][x][y].attacks; });
}

void BoardView::DEBUG_ChessZones() const {
    for (int p = 0; p < 2; ++p)
        platform::LogInfo("check lines against player " + std::to_string(p) + ": " +
                          std::to_string(chessZones[p].size()));
}

// Silent when all cells agree. Piece lists are compared by length alone, so lists of equal length
// holding different pieces pass as equal.
void BoardView::Debug_Attack_IsQeual(const BoardView& other) const {
    for (int p = 0; p < 2; ++p)
        for (int x = 0; x < table.tiles; ++x)
            for (int y = 0; y < table.tiles; ++y) {
                const Attack& a = attacks[p][x][y];
                const Attack& b = other.attacks[p][x][y];
                // The message prints the attack counts whichever test failed, so "2 vs 2" points
                // to a difference in directions or in list length.
                if (a.attacks != b.attacks || a.directions != b.directions ||
                    a.pieces.size() != b.pieces.size())
                    platform::LogInfo("attack cell differs: player " + std::to_string(p) + " " +
                                      SquareText({x, y}) + " " + std::to_string(a.attacks) +
                                      " vs " + std::to_string(b.attacks));
            }
}

void BoardView::DebugMovablePieces() const {
    for (int p = 0; p < 2; ++p) {
        std::string line("player ");
        line.append(std::to_string(p)).append(" moves");
        for (const Vec2i s : movablePieces[p])
            line.append(1, ' ').append(SquareText(s));
        platform::LogInfo(line);
    }
}

// Wipes the reserves along with the derived data. `turns`, `piecesAttacks` and `piecesMoves` keep
// their contents, so stored destinations can outlast the emptied movablePieces lists.
void BoardView::DEBUG_ResetAll() {
    ResetAttacks();
    for (int p = 0; p < 2; ++p) {
        chessZones[p].clear();
        movablePieces[p].clear();
        spawnablePieces[p].Reset();
    }
}

}  // namespace stackmate
