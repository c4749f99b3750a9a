#pragma once

#include <cstdint>
#include <vector>

#include "ai/master/move.h"
#include "ai/master/search_board.h"

namespace stackmate::master {

// The answer to a question about forced mates: it holds, it does not, or the node budget ran
// out before the answer was known.
enum class Proof { YES, NO, UNKNOWN };

// An exact search for forced mates: whether the side to move mates in at most N of its own
// turns against every reply. Every turn of both sides is tried (no pruning, no evaluation), a
// turn that leaves the mover's king attacked is not a turn, and a game drawn on the way (by
// repetition or bare material) or a side left without a turn outside check is no mate. Each
// question is given the same node budget and answers UNKNOWN when it runs out first.
class MateProver {
  public:
    explicit MateProver(uint64_t nodeBudget) : budget_(nodeBudget), lists_(MAX_PLY) {}

    // The side to move of `board` mates in at most `turns` of its turns.
    Proof Mates(SearchBoard& board, int turns);
    // `move`, a turn of the side to move, mates in at most `turns` (with 1: it mates at once).
    // NO for a turn the board copy cannot make or that leaves the own king attacked.
    Proof MatesWith(SearchBoard& board, const Move& move, int turns);
    // The side to move is mated: its king is attacked and it has no turn that shields it.
    bool IsMated(SearchBoard& board);

    // Nodes (turns made) over every question asked so far.
    uint64_t Nodes() const { return totalNodes_; }

  private:
    static constexpr int MAX_PLY = 16;  // five turns of each side and some to spare

    void Begin(SearchBoard& board);
    Proof End(Proof answer);
    Proof Attack(int turns, int ply);
    // After the attacking side's turn: the defender is to move at `ply`.
    Proof AfterAttack(int turns, int ply);
    Proof Defend(int turns, int ply);
    bool HasLegalTurn(int ply);
    bool MakeLegal(const Move& move);
    void OrderForAttack(MoveList& list, int ply) const;
    static void OrderForDefence(MoveList& list);

    uint64_t budget_;
    uint64_t nodes_ = 0;
    uint64_t totalNodes_ = 0;
    bool exhausted_ = false;
    SearchBoard* board_ = nullptr;
    std::vector<MoveList> lists_;  // one per ply, reused
    // The turn that last proved a mate at each ply: tried first at the next node of that ply.
    std::vector<Move> killers_ = std::vector<Move>(MAX_PLY);
};

}  // namespace stackmate::master
