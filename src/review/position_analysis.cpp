/*
 * Searches one position on a worker thread and publishes the lines of each finished depth. Analyse
 * stops the old worker, builds the search board from private copies of the pieces and starts a new
 * worker. That worker replaces posted_ under lock_ and sets fresh_, and Poll copies posted_ into
 * lines_ for the caller's thread.
 */
#include "review/position_analysis.h"

#include <unordered_map>

#include "rules/board_view.h"

namespace stackmate {

PositionAnalysis::PositionAnalysis() : search_(std::make_unique<master::Search>()) {}

PositionAnalysis::~PositionAnalysis() {
    Stop();
}

void PositionAnalysis::Stop() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void PositionAnalysis::Analyse(const master::ReviewPosition& position, const RulePatterns* patterns,
                               int format, int threads) {
    Stop();
    {
        std::lock_guard<std::mutex> guard(lock_);
        posted_.clear();
        // Marked fresh although empty, so that the next Poll drops the previous position's lines,
        // even when the new position is not searched.
        fresh_ = true;
    }
    side_ = position.side;
    if (position.legal.empty() || position.outcome != master::PositionOutcome::PLAYING) return;
    // The worker reads copies of the pieces only.
    pieces_.clear();
    // Maps each original piece to its one copy, so a piece met twice still becomes a single
    // object.
    std::unordered_map<const Piece*, Piece*> copies;
    const auto own = [&](Piece*& piece) {
        if (piece == nullptr) return;
        Piece*& copy = copies[piece];
        if (copy == nullptr) {
            pieces_.push_back(std::make_unique<Piece>(*piece));
            copy = pieces_.back().get();
        }
        piece = copy;
    };
    Board board = position.board;
    for (auto& rank : board.table)
        for (auto& tower : rank)
            for (Piece*& piece : tower)
                own(piece);
    std::array<UnassignedPieces, 2> reserves = position.reserves;
    for (UnassignedPieces& reserve : reserves)
        for (auto& queue : reserve.unassigned)
            for (Piece*& piece : queue)
                own(piece);
    BoardView view(board, reserves, format, {}, patterns);
    view.UpdateBoardStats();
    board_.Reset(view, position.side, position.placement, position.recent);
    auto root = std::make_shared<master::MoveList>();
    for (const master::Move& m : position.legal)
        root->Add(m);
    // With two legal turns this is min(3, 2) = 2. The callback below waits for line number
    // `lines`, so asking for more than can exist could leave a depth unposted.
    const int lines = std::min<int>(LINES, static_cast<int>(position.legal.size()));
    stop_ = false;
    done_ = false;
    worker_ = std::thread([this, root, lines, threads] {
        master::SearchLimits limits;
        limits.movetimeMs = 0;
        limits.multiPV = lines;
        limits.threads = threads;
        limits.stop = &stop_;
        std::vector<master::SearchInfo> depth;
        search_->Run(board_, limits, root.get(), [&](const master::SearchInfo& info) {
            depth.push_back(info);
            // A depth is posted whole, once its last line is in.
            if (info.multipv != 0 && info.multipv < lines) return;
            std::lock_guard<std::mutex> guard(lock_);
            posted_ = depth;
            fresh_ = true;
            // Starts the next depth's list empty; a depth cut short before its last line stays in
            // this local list and is not posted.
            depth.clear();
        });
        done_ = true;
    });
}

bool PositionAnalysis::Poll() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!fresh_) return false;
    lines_ = posted_;
    fresh_ = false;
    return true;
}

}  // namespace stackmate
