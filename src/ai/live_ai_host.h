/*
 * Answers the computer player's questions by passing them on to three sources. Board and attack
 * queries go to the live position, reserve queries to the two reserves, and actions or game
 * history to the callbacks. The position is held by const reference, so a move reaches the board
 * only through the movePiece callback. Nothing is cached here: an answer reflects the position and
 * reserves at the moment of the call.
 */
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ai/ai_host.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/player_turns.h"
#include "rules/unassigned_pieces.h"

namespace stackmate {

// An AIHost over a live position and its two reserves; what only the game controller has or
// does (its board view, performing a move, recent turns, the info text) goes through callbacks.
// The live position's side to move must be the computer player's side when it is asked.
class LiveAIHost : public AIHost {
  public:
    struct Callbacks {
        // This one has to be set, because GetBoard calls it without a check and an empty
        // std::function throws. It returns a reference, so the board view it names must outlive
        // the call; a callable that builds a view and returns it by value would leave the
        // reference dangling.
        std::function<const BoardView&()> board;
        std::function<bool(Piece*, Vec2i, bool)> movePiece;
        std::function<std::vector<PlayerTurns>()> lastMoves;
        std::function<void(const std::string&)> showMessage;
        // Optional: by default a taken piece returns to the back of its queue.
        std::function<void(Piece*)> cancelSpawn;
    };

    // The position and the reserves are kept as references and must outlive the host; the
    // callbacks are moved into it.
    LiveAIHost(const LivePosition& live, std::array<UnassignedPieces, 2>& reserves,
               Callbacks callbacks)
        : live_(live), reserves_(reserves), callbacks_(std::move(callbacks)) {}

    Vec3i PositionOf(const Piece* piece) const override { return live_.PositionOf(piece); }
    Piece* GetPiece(Vec2i pos) const override { return live_.GetPiece(pos); }
    Piece* GetSubpiece(const Piece* piece) const override { return live_.GetSubpiece(piece); }
    std::vector<Piece*> GetStack(Vec2i pos) const override { return live_.GetStack(pos); }
    bool ValidatePiece(Vec2i pos) const override { return live_.ValidatePiece(pos); }
    std::vector<Vec2i> GetPieceAttacks(const Piece* piece, Vec3i pos) const override {
        return live_.GetPieceAttacks(piece, pos);
    }
    std::vector<Vec2i> GetAttackDirections(int currentPlayer, Vec2i pos) const override {
        return live_.GetAttackDirections(currentPlayer, pos);
    }
    int GetPositionAttacks(int currentPlayer, Vec2i pos) const override {
        return live_.GetPositionAttacks(currentPlayer, pos);
    }
    bool IsPieceAttacked(int currentPlayer, Vec2i pos) const override {
        return live_.IsPieceAttacked(currentPlayer, pos);
    }
    std::vector<Vec2i> CalculateMoves(const Piece* piece) const override {
        return live_.CalculateMoves(piece);
    }
    bool CanSpawn(int currentPlayer) const override { return live_.CanSpawn(currentPlayer); }
    std::vector<Piece*> GetSpawnablePieces(int currentPlayer) const override {
        // The player number indexes the array unchecked, so it has to be 0 or 1.
        return reserves_[currentPlayer].GetTypesList();
    }
    std::vector<Vec2i> CalculateSpawnPositions(const Piece* piece) const override {
        return live_.CalculateSpawnPositions(piece);
    }
    Piece* GetSpawnablePieceByType(int currentPlayer, int type) override {
        return reserves_[currentPlayer].GetByType(type);
    }
    void CancelSpawn(Piece* piece) override {
        // A callback replaces the default entirely: the reserve is then not touched here, and
        // returning the piece is the callback's task. Without one, the piece's owner, not the side
        // to move, decides which reserve gets it.
        if (callbacks_.cancelSpawn)
            callbacks_.cancelSpawn(piece);
        else
            reserves_[piece->owner].Add(piece);
    }
    bool MovePiece(Piece* piece, Vec2i pos, bool skipAnim) override {
        // Without a callback the answer is false, the same as for a move that was not made.
        return callbacks_.movePiece && callbacks_.movePiece(piece, pos, skipAnim);
    }
    const BoardView& GetBoard() const override { return callbacks_.board(); }
    std::vector<PlayerTurns> GetLastMoves() const override {
        return callbacks_.lastMoves ? callbacks_.lastMoves() : std::vector<PlayerTurns>{};
    }
    void ShowHint(const Hint& hint) override {
        if (callbacks_.showMessage) callbacks_.showMessage(hint.text);
    }

  private:
    const LivePosition& live_;
    std::array<UnassignedPieces, 2>& reserves_;
    Callbacks callbacks_;
};

}  // namespace stackmate
