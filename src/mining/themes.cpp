/*
 * Replays a mined line on the search board to tag it with themes, then picks the tip that suits
 * the tagged puzzle. Each solver's turn is judged by its own data and by the check it leaves
 * behind, and the board is wound back at the end. GoalTip reads the stored themes, so they must be
 * filled in first.
 */
#include "mining/themes.h"

#include <algorithm>

#include "settings/language.h"

namespace stackmate::mining {

namespace {

// The script tips of the authored puzzles that also fit mined ones.
constexpr int TIP_DROP = Language::SCRIPT_TIPS_FIRST;             // a drop that checks
constexpr int TIP_TIERS = Language::SCRIPT_TIPS_FIRST + 1;        // higher tiers reach further
constexpr int TIP_SMALL_BOARD = Language::SCRIPT_TIPS_FIRST + 4;  // 8 by 8: no drops, promotion
constexpr int TIP_REVISED = Language::SCRIPT_TIPS_FIRST + 5;      // the revised drops
constexpr int TIP_MATE_IN_TWO = Language::SCRIPT_TIPS_FIRST + 6;
constexpr int TIP_FINISH = Language::SCRIPT_TIPS_FIRST + 9;  // mate in one is left

bool Has(const std::vector<std::string>& themes, std::string_view theme) {
    return std::find(themes.begin(), themes.end(), theme) != themes.end();
}

void Add(std::vector<std::string>& themes, std::string_view theme) {
    if (!Has(themes, theme)) themes.emplace_back(theme);
}

}  // namespace

std::vector<std::string> ReadThemes(master::SearchBoard& board, MinedPuzzle::Kind kind,
                                    const std::vector<master::Move>& line) {
    std::vector<std::string> themes;
    const int solver = board.Side();
    const int length = static_cast<int>(line.size() + 1) / 2;
    themes.push_back(kind == MinedPuzzle::Kind::MATE
                         ? std::string(THEME_MATE_IN) + std::to_string(length)
                         : std::string(THEME_TACTIC));
    int made = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const master::Move& m = line[i];
        const bool solverTurn = board.Side() == solver;
        // Asked before the move is made and compared afterwards with the actual check: a check
        // this piece could not give itself must come from another.
        const bool reachesKing = board.MayGiveCheck(m);
        // A refused turn ends the reading; the themes so far stay, and only the turns counted in
        // made are taken back.
        if (!board.Make(m)) break;
        ++made;
        // The solver moves first, so a defender's turn has an index of at least 1 and the turn
        // before it exists.
        if (!solverTurn) {
            // The defender took the piece the solver had just moved there.
            const master::Move& before = line[i - 1];
            if (kind == MinedPuzzle::Kind::MATE && m.IsCapture() && m.toX == before.toX &&
                m.toY == before.toY)
                Add(themes, THEME_SACRIFICE);
            continue;
        }
        // Make has passed the move on, so Side() is now the defender.
        const bool check = board.InCheck(board.Side());
        const bool last = i + 1 == line.size();
        // Mate is not tested here; the last turn of a MATE line is taken to be the mating one.
        if (kind == MinedPuzzle::Kind::MATE && last && m.IsDrop()) Add(themes, THEME_DROP_MATE);
        if (m.IsCapture() && m.landingTier > 0) Add(themes, THEME_TOWER_CAPTURE);
        // One turn is either a tower capture or stacking, but a line can earn both through
        // different turns.
        if (!m.IsCapture() && m.landingTier > 0) Add(themes, THEME_STACKING);
        if (check && !reachesKing) Add(themes, THEME_DISCOVERED);
        if (i == 0 && line.size() > 1 && !check && !m.IsCapture()) Add(themes, THEME_QUIET);
    }
    for (int k = 0; k < made; ++k)
        board.Unmake();
    return themes;
}

// The first match wins, so the order matters: a drop mate in format 1 gets TIP_DROP, and a mate in
// two in format 2 gets TIP_REVISED.
int GoalTip(const MinedPuzzle& puzzle) {
    if (Has(puzzle.themes, THEME_DROP_MATE)) return TIP_DROP;
    if (puzzle.position.format == 1) return TIP_SMALL_BOARD;
    if (puzzle.position.format == 2) return TIP_REVISED;
    if (puzzle.kind == MinedPuzzle::Kind::MATE && puzzle.length == 2) return TIP_MATE_IN_TWO;
    if (Has(puzzle.themes, THEME_STACKING)) return TIP_TIERS;
    return -1;
}

int FinishTip() {
    return TIP_FINISH;
}

}  // namespace stackmate::mining
