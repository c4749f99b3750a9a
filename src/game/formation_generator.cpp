#include <algorithm>
#include <initializer_list>
#include <vector>

#include "game/game_manager.h"
#include "platform/random.h"
#include "rules/rules_constants.h"

namespace stackmate {

namespace {

// Callers rely on b being excluded: Rand(0, tiles) serves as a column and Rand(size / 2, size) as
// an index.
int Rand(int a, int b) {
    return platform::Random::Shared().Range(a, b);
}
float RandF() {
    return platform::Random::Shared().Value();
}

// One side's generated formation, built in steps: the king on the back rows with a tower in
// front of it and one on each forward diagonal, the front row from the left tower leftwards and
// (while few pieces stand) from the right tower rightwards, two fortress towers crowned with
// archers on the middle row between, the middle row's other pieces, the officers and the captain
// on the back row, and knights on the front row's empty squares. Each step draws its random
// numbers in turn, so a seed always gives the same formation.
class FormationGenerator {
  public:
    FormationGenerator(GameManager& game, int side)
        : game_(game),
          side_(side),
          tiles_(game.Tiles()),
          back_((tiles_ - 1) * side),
          middle_(6 * side + 1),
          front_(4 * side + 2),
          forward_(ForwardSign(side)) {}

    void PlaceKing() {
        kingX_ = side_ == 0 ? Rand(0, 2) : Rand(7, tiles_);
        kingY_ = Rand(0, tiles_);
        placed_ = PlaceFirstOf({KING}, {kingX_, kingY_, 0}) ? 1 : 0;
    }

    // A tower in front of the king, with a general or musketeer on top when the king is
    // central.
    void PlaceTowerInFrontOfKing() {
        const int x = kingX_ + KingDistance() * forward_;
        const int height = game_.GenerateStack(side_, {x, kingY_, 0}, false);
        placed_ += height;
        if (kingY_ != 4) return;
        const float v = RandF();
        const int crown = v > 0.4f ? GENERAL : v > 0.3f ? MUSKETEER : NONE;
        if (crown != NONE && PlaceFirstOf({crown}, {x, kingY_, height})) ++placed_;
    }

    // A tower on the right diagonal, then one on the front row beyond it.
    void PlaceTowersRightOfKing() {
        const int r = KingDistance();
        placed_ += game_.GenerateStack(side_, {kingX_ + r * forward_, kingY_ + r, 0}, false);
        right_ = tiles_ - 1;
        if (kingY_ + r < tiles_ - 1) {
            placed_ += game_.GenerateStack(side_, {front_, kingY_ + r + 1, 0}, false);
            right_ = kingY_ + r + 1;
        }
    }

    // A tower on the left diagonal, then the front row leftwards while few pieces stand.
    void PlaceTowersLeftOfKing() {
        const int r = KingDistance();
        placed_ += game_.GenerateStack(side_, {kingX_ + r * forward_, kingY_ - r, 0}, false);
        int column = kingY_ - r;
        while (column >= 1 && placed_ <= FEW_PIECES) {
            --column;
            placed_ += game_.GenerateStack(side_, {front_, column, 0}, false);
        }
        left_ = kingY_ - r > 0 ? column : 0;
    }

    void ExtendFrontRowRightwards() {
        if (placed_ > FEW_PIECES) return;
        int column = right_;
        while (column < tiles_ - 1 && placed_ <= FEW_PIECES) {
            ++column;
            placed_ += game_.GenerateStack(side_, {front_, column, 0}, false);
        }
        right_ = column;
    }

    // Two fortress towers crowned with archers on the middle row's free columns between the
    // front row's ends, one in each half; a tower is skipped when no column is left.
    void PlaceFortressTowers() {
        for (int c = std::max(left_ - 1, 0); c < std::min(right_ + 1, tiles_); ++c)
            if (Empty(middle_, c)) freeColumns_.push_back(c);
        if (!freeColumns_.empty())
            PlaceFortressTower(Rand(0, static_cast<int>(freeColumns_.size()) / 2));
        if (!freeColumns_.empty()) {
            const int size = static_cast<int>(freeColumns_.size());
            PlaceFortressTower(Rand(size / 2, size));
        }
    }

    // A spy or cannon behind a front-row tower, a samurai beside one, else a spy, cannon or
    // knight, on every free middle column until the reserve has none or 25 pieces stand.
    void FillMiddleRow() {
        if (placed_ == ALMOST_FULL) return;
        for (const int c : freeColumns_) {
            bool placed = false;
            if (!Empty(front_, c)) placed = PlaceFirstOf({SPY, CANNON}, {middle_, c, 0});
            if (!placed && (!Empty(front_, c - 1) || !Empty(front_, c + 1)))
                placed = PlaceFirstOf({SAMURAI}, {middle_, c, 0});
            if (!placed) placed = PlaceFirstOf({SPY, CANNON, KNIGHT}, {middle_, c, 0});
            if (!placed) break;
            if (++placed_ == ALMOST_FULL) break;
        }
    }

    void PlaceBackRowOfficers() {
        for (int c = left_; c < right_ && placed_ != ALMOST_FULL; ++c)
            if (Empty(back_, c) && PlaceFirstOf({GENERAL, LIEUTENANT_GENERAL}, {back_, c, 0}))
                ++placed_;
    }

    // The captain on the back row's first empty square from the king's file: the king's file,
    // then rightwards to the front row's right end, then leftwards to its left end.
    void PlaceCaptain() {
        if (game_.Reserve(side_).PiecesLeft(CAPTAIN) == 0) return;
        std::vector<int> order{kingY_};
        for (int c = kingY_; c <= right_; ++c)
            order.push_back(c);
        for (int c = kingY_; c >= left_; --c)
            order.push_back(c);
        for (const int c : order)
            if (Empty(back_, c)) {
                if (PlaceFirstOf({CAPTAIN}, {back_, c, 0})) ++placed_;
                return;
            }
    }

    void PlaceFrontRowKnights() {
        for (int c = 0; c < tiles_ && placed_ < MAX_PLACED_PIECES; ++c)
            if (Empty(front_, c) && PlaceFirstOf({KNIGHT}, {front_, c, 0})) ++placed_;
    }

  private:
    // The front row is extended while at most this many pieces stand.
    static constexpr int FEW_PIECES = 12;
    // The middle row and the officers stop one short of a full side.
    static constexpr int ALMOST_FULL = MAX_PLACED_PIECES - 1;

    // How far forward of the king a tower of its stands (drawn anew for each).
    int KingDistance() const { return Rand(1, 6 * side_ + 3 - kingX_); }

    bool Empty(int x, int y) const {
        return x >= 0 && y >= 0 && x < tiles_ && y < tiles_ &&
               game_.Live().table.table[x][y][0] == nullptr;
    }

    // Places one piece of the first kind of `kinds` that the reserve still holds.
    bool PlaceFirstOf(std::initializer_list<int> kinds, Vec3i pos) {
        for (const int kind : kinds)
            if (game_.Reserve(side_).PiecesLeft(kind) > 0)
                return game_.PlaceGeneratedPiece(game_.GetSpawnablePieceByType(side_, kind), pos);
        return false;
    }

    void PlaceFortressTower(int index) {
        const int c = freeColumns_[index];
        freeColumns_.erase(freeColumns_.begin() + index);
        const int height = game_.GenerateStack(side_, {middle_, c, 0}, true);
        placed_ += height;
        if (PlaceFirstOf({ARCHER}, {middle_, c, height})) ++placed_;
    }

    GameManager& game_;
    const int side_, tiles_;
    const int back_, middle_, front_;  // the rows, from the side's own edge
    const int forward_;
    int kingX_ = 0, kingY_ = 0;
    int placed_ = 0;            // pieces of the formation on the board
    int left_ = 0, right_ = 0;  // the front row's ends
    std::vector<int> freeColumns_;
};

}  // namespace

bool GameManager::PlaceGeneratedPiece(Piece* piece, Vec3i pos) {
    if (piece == nullptr || pos.z < 0 || pos.z >= 3 || pos.x < 0 || pos.y < 0 || pos.x >= Tiles() ||
        pos.y >= Tiles())
        return false;
    const bool turned =
        (Mode() == VERSUS_AI && HasComputer(0)) || (piece->owner == 1 && view_type == MIRROR);
    PutFormationPiece(piece, pos, turned);
    return true;
}

int GameManager::GenerateStack(int currentPlayer, Vec3i pos, bool fortressBase) {
    if (pos.z < 0 || pos.z >= 3 || pos.x < 0 || pos.y < 0 || pos.x >= Tiles() || pos.y >= Tiles())
        return 0;
    UnassignedPieces& reserve = state_.unassignedPieces[currentPlayer];
    int placed = 0;
    int tier = pos.z;
    if (fortressBase && reserve.PiecesLeft(FORTRESS) > 0 &&
        PlaceGeneratedPiece(reserve.GetByType(FORTRESS), {pos.x, pos.y, tier})) {
        ++tier;
        placed = 1;
    }
    for (const int type : {PAWN, MAJOR_GENERAL, LIEUTENANT_GENERAL}) {
        if (reserve.PiecesLeft(type) == 0) continue;
        if (!PlaceGeneratedPiece(reserve.GetByType(type), {pos.x, pos.y, tier})) break;
        if (++placed == 2) break;
        ++tier;
    }
    return placed;
}

void GameManager::GenerateFormation(int currentPlayer) {
    state_.startingFormation[currentPlayer].clear();
    FormationGenerator formation(*this, currentPlayer);
    formation.PlaceKing();
    formation.PlaceTowerInFrontOfKing();
    formation.PlaceTowersRightOfKing();
    formation.PlaceTowersLeftOfKing();
    formation.ExtendFrontRowRightwards();
    formation.PlaceFortressTowers();
    formation.FillMiddleRow();
    formation.PlaceBackRowOfficers();
    formation.PlaceCaptain();
    formation.PlaceFrontRowKnights();
}

}  // namespace stackmate
