#pragma once

#include <array>
#include <vector>

#include "rules/piece.h"
#include "rules/rules_constants.h"

namespace stackmate {

// A player's reserve: one first-in first-out queue per kind KING .. GENERAL. The pieces are
// shared references; copying a reserve copies the queues, never the pieces.
class UnassignedPieces {
  public:
    using Queues = std::array<std::vector<Piece*>, RESERVE_KINDS>;

    // Queue k holds the reserve pieces of kind k, front first.
    Queues unassigned;

    UnassignedPieces() = default;
    explicit UnassignedPieces(const Queues& queues) : unassigned(queues) {}

    UnassignedPieces Clone() const { return UnassignedPieces(unassigned); }

    // Appends the piece to the queue of its kind (a kind without a queue is ignored).
    void Add(Piece* piece);
    // Removes and returns the first piece of that kind; null when none is left.
    Piece* GetByType(int type);
    // Counting only non-empty queues from kind 0, removes and returns the first piece of the
    // element-th one (from 1); null when there are fewer or element < 1.
    Piece* GetByElement(int element);
    // 0 for type <= 0; else the number of non-empty queues among kinds 1 .. type.
    int GetIdByType(int type) const;
    // Entry i: the size of queue i + 1 (PAWN .. GENERAL).
    std::array<int, 12> GetElementsCount() const;
    int PiecesLeft(int type) const;
    // The total of queues 1 .. 12 (the king is not counted).
    int PiecesLeft() const;
    // The first piece of every non-empty queue of kinds 1 .. 12, in kind order (not removed).
    std::vector<Piece*> GetTypesList() const;
    void Reset();
};

}  // namespace stackmate
