/*
 * Answers the board's questions from plain fields and records what the board asks for, so scene
 * code can run without game rules. A test sets the fields, makes pieces with Put and InReserve,
 * drives a table or a view, then reads back moves, cancelled and asked. MovePiece leaves the
 * towers alone; a test that needs the result of a turn applies it with Lift and Land. Pieces are
 * owned here and handed out as raw pointers that stay valid as long as the controller lives.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/game_controller.h"
#include "scene/board_space.h"

namespace stackmate::test {

// A small stand-in for the game controller: towers set by the test, the targets each piece
// answers with, one reserve per side, and a record of what the board asked for.
class TableTestController : public GameController {
  public:
    GAME_STATE state = FREE_MOVES;
    GAME_TYPE mode = VERSUS_PLAYER;
    int player = 0;
    int tiles = 9;
    std::array<bool, 2> movable{true, true};  // CanMakeMove per side
    bool canSelect = true;
    bool canSpawn = true;
    const Piece* undeselectable = nullptr;
    bool autoPlay = false;

    // Keyed by the piece's address; a piece without an entry has no targets. Lists are passed on
    // unchanged, including those whose leading {-1, -1} marks the squares after it as forbidden.
    std::map<const Piece*, std::vector<Vec2i>> targets;
    std::vector<Vec2i> spawnSquares;
    std::array<std::vector<Piece*>, 2> reserve;  // element k is reserve[side][k - 1]
    std::vector<Piece*> movablePieces;
    std::map<const Piece*, float> rotations;
    std::optional<PieceTravel> travel;  // the move being animated
    const bool* view2 = nullptr;        // the views' pose flag, when a test has views

    std::vector<std::pair<Piece*, Vec2i>> moves;  // MovePiece calls
    std::vector<Piece*> cancelled;

    Piece* Make(PIECE_TYPE type, int owner) {
        owned_.push_back(std::make_unique<Piece>());
        // The vector may reallocate as it grows, but the Piece behind the unique_ptr stays where
        // it is, so this address can be kept.
        Piece* p = owned_.back().get();
        p->type = type;
        p->owner = owner;
        p->id = static_cast<int>(owned_.size());
        return p;
    }
    // A piece on top of the tower of `square`.
    Piece* Put(PIECE_TYPE type, int owner, Vec2i square) {
        Piece* p = Make(type, owner);
        Land(p, square);
        return p;
    }
    // An existing piece put on top of a tower (a placement), or taken off the board.
    void Land(Piece* p, Vec2i square) {
        // Towers run from bottom to top, so push_back makes p the top piece. Nothing checks for an
        // earlier place: without a Lift first, the piece would be listed twice.
        towers_[{square.x, square.y}].push_back(p);
        board_.push_back(p);
    }
    void Lift(Piece* p) {
        // An emptied tower keeps its map entry, which is why GetPiece also tests for an empty
        // vector.
        for (auto& [square, tower] : towers_)
            tower.erase(std::remove(tower.begin(), tower.end(), p), tower.end());
        board_.erase(std::remove(board_.begin(), board_.end(), p), board_.end());
    }
    Piece* InReserve(PIECE_TYPE type, int owner) {
        Piece* p = Make(type, owner);
        // owner indexes the array, so it must be 0 or 1. The piece has no tower, so CellOf finds
        // nothing for it until Land is called.
        reserve[owner].push_back(p);
        unplaced_.push_back(p);
        return p;
    }

    GAME_STATE State() const override { return state; }
    GAME_TYPE Mode() const override { return mode; }
    int Player() const override { return player; }
    int Tiles() const override { return tiles; }
    Piece* GetPiece(Vec2i square) const override {
        auto it = towers_.find({square.x, square.y});
        return it == towers_.end() || it->second.empty() ? nullptr : it->second.back();
    }
    std::optional<Vec3i> CellOf(const Piece* piece) const override {
        // The third component is the height counted from 0 at the bottom: the upper of two pieces
        // on {3, 5} gives {3, 5, 1}. A piece in reserve or lifted off gives nullopt.
        for (const auto& [square, tower] : towers_)
            for (size_t t = 0; t < tower.size(); ++t)
                if (tower[t] == piece)
                    return Vec3i{square.first, square.second, static_cast<int>(t)};
        return std::nullopt;
    }
    const PieceTravel* Travel() const override { return travel ? &*travel : nullptr; }
    bool SecondSideView() const override { return view2 != nullptr && *view2; }
    std::vector<Piece*> GetStack(Vec2i square) const override {
        auto it = towers_.find({square.x, square.y});
        return it == towers_.end() ? std::vector<Piece*>{} : it->second;
    }
    bool IsOnBoard(const Piece* piece) const override {
        return std::find(board_.begin(), board_.end(), piece) != board_.end();
    }
    bool CanMakeMove(int side) const override { return movable[side]; }
    bool CanSelect() const override { return canSelect; }
    bool CanDeselect(const Piece* piece) const override {
        // The null test is needed because undeselectable is null by default; without it,
        // deselecting nothing would be refused.
        return piece == nullptr || piece != undeselectable;
    }
    bool CanSpawn(int) const override { return canSpawn; }
    std::vector<Vec2i> CalculateMoves(Piece* piece) override {
        auto it = targets.find(piece);
        return it == targets.end() ? std::vector<Vec2i>{} : it->second;
    }
    std::vector<Vec2i> CalculateSpawnPositions(Piece*) override { return spawnSquares; }
    Piece* SelectPiece(int side, int element) override {
        auto& r = reserve[side];
        if (element < 1 || element > static_cast<int>(r.size())) return nullptr;
        Piece* p = r[element - 1];
        // The pick leaves the reserve at once and later elements move down: picking 1 from {a, b}
        // makes b the new element 1.
        r.erase(r.begin() + (element - 1));
        return p;
    }
    void CancelSpawn(Piece* piece) override {
        cancelled.push_back(piece);
        // Appended, not put back at its old index: picking element 1 of {a, b} and cancelling
        // gives {b, a}.
        reserve[piece->owner].push_back(piece);
    }
    bool MovePiece(Piece* piece, Vec2i newPos, bool) override {
        moves.emplace_back(piece, newPos);
        return true;
    }
    std::vector<Piece*> GetMoves() const override { return movablePieces; }
    // The refusal every refused turn is explained with; the turns it was asked about.
    Refusal refusal{RefusalReason::OUT_OF_REACH};
    // mutable because WhyRefused is const but still has to record the question.
    mutable std::vector<std::pair<const Piece*, Vec2i>> asked;
    bool keptCancelled = false;
    bool CancelKeptMove() override {
        keptCancelled = true;
        return true;
    }
    Refusal WhyRefused(const Piece* piece, Vec2i target) const override {
        asked.emplace_back(piece, target);
        return refusal;
    }
    std::vector<Piece*> BoardPieces() const override { return board_; }
    std::vector<Piece*> UnplacedPieces() const override { return unplaced_; }
    float PieceRotation(const Piece* piece) const override {
        auto it = rotations.find(piece);
        return it == rotations.end() ? 0.0f : it->second;
    }
    void SetPieceRotation(const Piece* piece, float degrees) override {
        rotations[piece] = degrees;
    }
    bool IsAutoPlay() const override { return autoPlay; }
    bool IsPieceMoving() const override { return false; }
    bool QueueMove(Piece*, Vec2i) override { return false; }
    bool CanQueueMove(const Piece*) const override { return false; }
    Piece* PeekReservePiece(int, int) const override { return nullptr; }
    bool CanPause() const override { return true; }
    void AIBATTLE_MakeMove() override {}
    void UndoButton() override {}
    void ShowMenu(bool) override {}
    void Restart(bool) override {}
    void MainMenu(bool) override {}

  private:
    std::vector<std::unique_ptr<Piece>> owned_;
    std::map<std::pair<int, int>, std::vector<Piece*>> towers_;
    std::vector<Piece*> board_, unplaced_;
};

}  // namespace stackmate::test
