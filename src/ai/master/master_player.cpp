/*
 * Chooses a turn by search and hands it to the game as a tip or a scheduled move. MakeMove copies
 * the live board, collects the root turns and runs the search either at once or on a worker
 * thread; in the second case Poll, called with the frames, joins the finished worker and passes
 * its result to Conclude. The worker shares the board copy, the decision and the result with the
 * main thread without a lock, so Cancel ends it before MakeMove writes to them.
 */
#include "ai/master/master_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ai/master/root_moves.h"
#include "ai/master/search_text.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "rules/board_view.h"
#include "rules/live/live_position.h"
#include "rules/player_turns.h"
#include "rules/rules_constants.h"
#include "rules/square_list.h"
#include "rules/turn_lines.h"
#include "settings/turn_notation.h"

namespace stackmate::master {

MasterPlayer::MasterPlayer(AIHost* host) : AI(host), search_(std::make_unique<Search>()) {}

MasterPlayer::~MasterPlayer() {
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the program, so it is joined first. The frame callback holds `this` and has to go as
    // well.
    Cancel();
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void MasterPlayer::CollectRootMoves(MoveList& out) {
    RootMoves(board_, RulesOfHost(*host_, board_.Side(), board_.Placement()), out);
}

bool MasterPlayer::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    (void)level;
    // A worker of an earlier call may still be reading the board copy and root turns that are
    // overwritten below.
    Cancel();
    if (host_ == nullptr) return false;
    const BoardView& live = host_->GetBoard();
    if (placePieces) {
        if (tutor) return false;
        // The king goes where the first generation puts it; the rest is searched.
        if (live.spawnablePieces[currentPlayer].PiecesLeft(KING) > 0) return PlacePiece();
    } else if (tutor && tip_) {
        // A tip already found is shown again without a search, until ResetTip drops it.
        host_->ShowMessage(*tip_);
        return true;
    }
    board_.Reset(live, currentPlayer, placePieces, host_->GetLastMoves());
    decision_.side = currentPlayer;
    decision_.tutor = tutor;
    CollectRootMoves(decision_.rootMoves);
    if (decision_.rootMoves.size == 0) return false;
    if (!background_) {
        const auto start = std::chrono::steady_clock::now();
        RunSearch();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        platform::LogDebug(ThoughtLine(seconds));
        return Conclude(result_, seconds);
    }
    // The decision is announced now; the move follows when the worker is done.
    stop_ = false;
    // Cleared before the thread starts: a value left at true would make the next Poll join at once
    // and block the frame for the whole search.
    done_ = false;
    ts = std::chrono::steady_clock::now();
    thinkingFrames_ = 0;
    longestFrameMs_ = 0;
    longestFrameWorkMs_ = 0;
    worker_ = std::thread([this] {
        RunSearch();
        // Set last, after the result is written, so a Poll that sees true finds the search
        // finished.
        done_ = true;
    });
    // Registered once and kept for later searches; Poll returns at once while there is no worker.
    if (!polling_ && platform::Engine::HasCurrent()) {
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { Poll(); });
        polling_ = true;
    }
    return true;
}

void MasterPlayer::RunSearch() {
    SearchLimits limits;
    // A fixed depth or a node budget switches the clock off: a depth of 6 with 1000 ms set gives
    // time 0 and depth 6, while neither gives 1000 ms and depth 64. A node budget stays in force
    // beside a fixed depth.
    limits.movetimeMs = fixedDepth_ > 0 || nodeBudget_ > 0 ? 0 : moveTimeMs_;
    limits.maxDepth = fixedDepth_ > 0 ? fixedDepth_ : 64;
    limits.maxNodes = nodeBudget_;
    limits.threads = threads_;
    limits.stop = &stop_;
    result_ = search_->Run(board_, limits, &decision_.rootMoves);
}

void MasterPlayer::Poll() {
    if (!worker_.joinable()) return;
    // The frames drawn while the search runs, the longest time between two of them and the
    // longest work of one (the previous frame's, the current one is not finished).
    const auto now = std::chrono::steady_clock::now();
    // The first frame of a search has no predecessor to measure from; lastFrame_ may still hold a
    // time from an earlier search.
    if (thinkingFrames_ > 0) {
        longestFrameMs_ = std::max(
            longestFrameMs_, std::chrono::duration<double, std::milli>(now - lastFrame_).count());
        if (platform::Engine::HasCurrent())
            longestFrameWorkMs_ =
                std::max(longestFrameWorkMs_, platform::Engine::Get().device->LastFrameWorkMs());
    }
    lastFrame_ = now;
    ++thinkingFrames_;
    if (!done_) return;
    worker_.join();
    const double seconds = std::chrono::duration<double>(now - ts).count();
    char frames[96];
    std::snprintf(frames, sizeof frames, ", %d frames, longest frame %.1f ms (work %.1f ms)",
                  thinkingFrames_, longestFrameMs_, longestFrameWorkMs_);
    // Routine: shown only in a verbose log.
    platform::LogDebug(ThoughtLine(seconds) + frames);
    if (!Conclude(result_, seconds) && !decision_.tutor) {
        // The search found nothing the game still accepts: nothing is played.
        plannedMove.reset();
    }
}

// Runs on the caller's thread once the search has ended. The time spent thinking comes off the
// pause before the move: with a delay of 1.0 s, 0.4 s of thought leaves 0.6 s, and longer thought
// than the delay leaves zero.
bool MasterPlayer::Conclude(const SearchResult& result, double thinkSeconds) {
    lastInfo_ = result.info;
    if (!result.found) return false;
    const Move& m = result.best;
    // The pieces are looked up by the move's origin, so the board copy must be back at the root
    // position here.
    const BoardView& view = board_.View();
    PlannedMove planned;
    planned.position = {m.toX, m.toY};
    if (m.IsDrop()) {
        // Takes the last unassigned piece of the kind, which requires that the reserve still holds
        // one. A drop has no square it comes from, so its origin repeats the landing square.
        planned.piece = view.spawnablePieces[decision_.side].unassigned[m.dropKind].back();
        planned.origin = planned.position;
        planned.moveType = PlannedMove::RESERVE;
    } else {
        planned.piece = view.table.GetPiece(m.fromX, m.fromY);
        planned.origin = {m.fromX, m.fromY};
        planned.moveType = m.IsCapture() ? PlannedMove::CAPTURE : PlannedMove::PLAIN;
        planned.capture = m.IsCapture();
    }
    planned.score = result.info.score;
    if (decision_.tutor) {
        tip_ = TipWithLine(planned, m.IsDrop() ? 0 : m.fromTier, result.info);
        host_->ShowMessage(*tip_);
        return true;
    }
    // The usual pause between a decision and its move, less the time already spent thinking.
    return ScheduleMove(planned, decision_.side, std::max(0.0, MOVE_DELAY - thinkSeconds));
}

std::string MasterPlayer::TipWithLine(const PlannedMove& move, int fromTier,
                                      const SearchInfo& info) const {
    const int landing = move.piece != nullptr ? TipLandingTier(host_->GetStack(move.position),
                                                               *move.piece, move.moveType)
                                              : 0;
    std::string text = move.ToTipString(landing, fromTier);
    // The first turn of the line is the tip itself, so a line of one turn adds nothing.
    if (info.pv.size() > 1) {
        // The line the search expects, in the move log's notation; the sides take turns.
        text += " (";
        // Starts with the deciding side and flips after each turn: three turns are written as own,
        // enemy, own.
        int side = decision_.side;
        for (size_t i = 0; i < info.pv.size(); ++i) {
            if (i > 0) text += ", ";
            text += TurnLogNotation(info.pv[i], side);
            side = OtherPlayer(side);
        }
        text += ")";
    }
    return text;
}

// Reads result_, which the worker writes, so it may be called only after the search has ended.
std::string MasterPlayer::ThoughtLine(double seconds) const {
    const SearchInfo& info = result_.info;
    std::string line = "Master thought " + std::to_string(std::lround(seconds * 1000)) +
                       " ms: depth " + std::to_string(info.depth) + ", score " +
                       FormatScore(info.score) + ", " + std::to_string(info.nodes) + " nodes";
    if (!info.pv.empty()) line += ", line " + PlainLine(info.pv, decision_.side);
    return line;
}

// Blocks until the search notices the stop flag, and drops its result because Conclude is not
// called. Both flags are cleared afterwards, so the next search does not start out stopped or
// done.
void MasterPlayer::Cancel() {
    if (worker_.joinable()) {
        stop_ = true;
        worker_.join();
    }
    stop_ = false;
    done_ = false;
}

void MasterPlayer::StopMove() {
    // With the worker joined first, no later Poll can schedule a move from the stopped search.
    Cancel();
    AI::StopMove();
}

}  // namespace stackmate::master
