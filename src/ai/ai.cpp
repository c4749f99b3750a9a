/*
 * Keeps the plan between a computer player's decision and its execution. ScheduleMove stores the
 * choice in plannedMove and starts a timer; DelayedMove plays it through the host, and StopMove
 * calls it off. A piece taken from the reserve is remembered in takenReservePiece_ until it is
 * played or handed back.
 */
#include "ai/ai.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/log.h"
#include "rules/live/live_position.h"

namespace stackmate {
namespace {
constexpr const char* DELAYED_MOVE_TIMER = "DelayedMove";
}

AI::AI(AIHost* host) : host_(host) {}

AI::~AI() {
    // The timer's callback holds a raw `this`, so it must not outlive the object.
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.CancelAll(this);
}

void AI::SetMovableEnemyPieces(std::vector<Piece*> list) {
    if (difficulty > 3) movableEnemyPieces = std::move(list);
}

void AI::SetAttackedEnemyPieces(std::vector<Piece*> list) {
    attackedEnemyPositions.clear();
    attackedEnemyPieces = std::move(list);
    // Squares are read once, index for index with attackedEnemyPieces; a non-empty list needs the
    // host set.
    for (const Piece* piece : attackedEnemyPieces)
        attackedEnemyPositions.push_back(host_->SquareOf(piece));
}

bool AI::ValidatePos(Vec2i pos) const {
    return pos.x >= 0 && pos.x < tiles && pos.y >= 0 && pos.y < tiles;
}

void AI::OnUndo(Vec2i pos) {
    // With no stack open, the finished count drops and `pos` becomes the open stack; otherwise the
    // open one is forgotten.
    if (stackPos == NO_STACK) {
        stacks -= 1;
        stackPos = pos;
    } else {
        stackPos = NO_STACK;
    }
}

bool AI::ScheduleMove(PlannedMove move, int side, double delay) {
    if (move.moveType == PlannedMove::RESERVE) {
        Piece* live = host_->GetSpawnablePieceByType(side, move.piece->type);
        // On failure plannedMove keeps its earlier value and no timer starts.
        if (live == nullptr) return false;
        move.piece = live;
        takenReservePiece_ = live;
    }
    plannedMove = std::move(move);
    platform::Engine::Get().timers.Schedule(this, DELAYED_MOVE_TIMER, delay,
                                            [this] { DelayedMove(); });
    return true;
}

void AI::DelayedMove() {
    if (!plannedMove || host_ == nullptr) return;
    Piece* reserve = takenReservePiece_;
    // Cleared before the move, so a StopMove reached from inside MovePiece cannot hand back a
    // piece being played.
    takenReservePiece_ = nullptr;
    if (!host_->MovePiece(plannedMove->piece, plannedMove->position, false) && reserve)
        host_->CancelSpawn(reserve);
}

void AI::StopMove() {
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Cancel(this, DELAYED_MOVE_TIMER);
    if (takenReservePiece_ != nullptr && host_ != nullptr) host_->CancelSpawn(takenReservePiece_);
    takenReservePiece_ = nullptr;
}

bool AI::IsMovePending() const {
    return platform::Engine::HasCurrent() &&
           platform::Engine::Get().timers.IsPending(this, DELAYED_MOVE_TIMER);
}

Hint AI::TipFor(const PlannedMove& move) const {
    return HintFor(move, host_->SquareOf(move.piece), host_->TierOf(move.piece),
                   host_->GetStack(move.position));
}

void AI::LogTiming(int level, int candidates) const {
    const auto elapsed = std::chrono::steady_clock::now() - ts;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    char text[96];
    // 61234 ms prints as 01:01.234.
    std::snprintf(text, sizeof text, "AI level %d moves %d time %02lld:%02lld.%03lld", level,
                  candidates, ms / 60000, (ms / 1000) % 60, ms % 1000);
    // Routine timing: shown only in a verbose log.
    platform::LogDebug(text);
}

}  // namespace stackmate
