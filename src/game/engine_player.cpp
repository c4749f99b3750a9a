/*
 * Plays a side by exchanging lines of text with a child process. The first move starts the
 * program, saves the position and waits until it is ready; each move then sends the position with
 * the turns played since, reads lines up to the best move and turns that into a planned move for
 * the host. Faults on the way go through Fail, after which no further move is asked for.
 */
#include "game/engine_player.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

#include "ai/master/search_text.h"
#include "game/position_file.h"
#include "platform/log.h"

namespace stackmate {

namespace {
// How long a search may be late before the engine counts as gone: generous, as a loaded
// machine may take its time, but bounded.
constexpr int GRACE_MS = 30000;
// A node budget gives no time to add the grace to, so such a search gets a fixed wait of five
// minutes.
constexpr int NODE_SEARCH_TIMEOUT_MS = 300000;

// The process id keeps running programs apart and the counter keeps players within one program
// apart: the first player of process 4120 gets "stackmate-engine-4120-1.pzl".
std::filesystem::path NewStartFile() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("stackmate-engine-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
            ".pzl");
}
}  // namespace

std::string EngineTurnText(const PlayerTurns& turn) {
    master::Move m;
    // A NEW_PIECE turn holds its landing square in originalPos, so a drop recorded at (4, 7, 0)
    // fills toX 4, toY 7 and landingTier 0; destinationPos is not read for it.
    if (turn.type == NEW_PIECE) {
        m.toX = static_cast<int8_t>(turn.originalPos.x);
        m.toY = static_cast<int8_t>(turn.originalPos.y);
        m.landingTier = static_cast<int8_t>(turn.originalPos.z);
        m.dropKind = static_cast<int8_t>(turn.piece != nullptr ? turn.piece->type : PAWN);
    } else {
        m.fromX = static_cast<int8_t>(turn.originalPos.x);
        m.fromY = static_cast<int8_t>(turn.originalPos.y);
        m.fromTier = static_cast<int8_t>(turn.originalPos.z);
        m.toX = static_cast<int8_t>(turn.destinationPos.x);
        m.toY = static_cast<int8_t>(turn.destinationPos.y);
        m.landingTier = static_cast<int8_t>(turn.destinationPos.z);
    }
    return master::FormatTurn(m);
}

EnginePlayer::EnginePlayer(AIHost* host, std::vector<std::string> command, int format,
                           EngineSearch search,
                           std::function<const std::vector<PlayerTurns>&()> turns)
    : AI(host),
      command_(std::move(command)),
      format_(format),
      search_(search),
      turns_(std::move(turns)) {}

EnginePlayer::~EnginePlayer() {
    // The name is set only once the program has started, so an empty one means there is no file to
    // remove. The error code keeps a failed removal from throwing in the destructor.
    if (!startFile_.empty()) {
        std::error_code ec;
        std::filesystem::remove(startFile_, ec);
    }
}

// The constant false lets StartEngine and Ask return the call directly, while MakeMove negates it
// to get its true. Nothing here clears failed_ again.
bool EnginePlayer::Fail(const std::string& why) {
    failed_ = true;
    platform::LogError("engine " + (command_.empty() ? std::string() : command_[0]) + ": " + why);
    return false;
}

bool EnginePlayer::StartEngine(int side) {
    std::string error;
    if (!process_.Start(command_, error)) return Fail(error);
    startFile_ = NewStartFile();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine is told its path.
    std::ofstream(startFile_) << FormatPositionFile(host_->GetBoard(), side, format_);
    // Taken together with the file: turns up to here are already in the saved position and must
    // not be sent again.
    startTurns_ = turns_().size();
    std::vector<std::string> lines = {"newgame " + std::to_string(format_)};
    // An older build knows no threads; it is not asked for them unless they are wanted.
    if (search_.threads != 1)
        lines.push_back("setoption threads " + std::to_string(search_.threads));
    lines.push_back("isready");
    for (const std::string& line : lines)
        if (!process_.WriteLine(line)) return Fail("cannot write to the engine");
    std::string answer;
    while (true) {
        // Lines other than an error or "readyok" are skipped, and the wait applies to each line,
        // not to the whole start.
        if (!process_.ReadLine(answer, GRACE_MS, error)) return Fail(error);
        if (answer.rfind("error", 0) == 0) return Fail(answer);
        if (answer == "readyok") break;
    }
    started_ = true;
    return true;
}

bool EnginePlayer::Ask(const std::vector<std::string>& lines, std::string& best) {
    for (const std::string& line : lines)
        if (!process_.WriteLine(line)) return Fail("cannot write to the engine");
    // A timed search may take its move time plus the grace: 1000 ms gives a wait of 31000 ms for
    // each line.
    const int timeout = search_.nodes > 0 ? NODE_SEARCH_TIMEOUT_MS : search_.movetimeMs + GRACE_MS;
    std::string answer, error;
    while (true) {
        if (!process_.ReadLine(answer, timeout, error)) return Fail(error);
        if (answer.rfind("error", 0) == 0) return Fail(answer + " (after " + lines[0] + ")");
        if (answer.rfind("bestmove ", 0) == 0) {
            best = answer.substr(9);
            return true;
        }
    }
}

// False leaves the controller to end the game for want of a turn, so for a real turn only
// "bestmove none" may return it; every fault returns true.
bool EnginePlayer::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    (void)level;
    if (tutor || host_ == nullptr) return false;
    if (failed_) return true;
    if (placePieces) return !Fail("the placement phase is not handed to an engine");
    if (!started_ && !StartEngine(currentPlayer)) return true;
    const std::vector<PlayerTurns>& turns = turns_();
    std::string position = "position " + startFile_.string();
    // At the first move nothing has been played since the file was written, so "moves" is left
    // out. With startTurns_ at 52 and 54 turns recorded, turns 52 and 53 are sent.
    if (turns.size() > startTurns_) {
        position += " moves";
        for (size_t i = startTurns_; i < turns.size(); ++i) {
            position += ' ';
            position += EngineTurnText(turns[i]);
        }
    }
    const std::string go = search_.nodes > 0 ? "go nodes " + std::to_string(search_.nodes)
                                             : "go movetime " + std::to_string(search_.movetimeMs);
    std::string best;
    if (!Ask({position, go}, best)) return true;
    if (best == "none") return false;
    master::Move m;
    if (!master::ParseTurn(best, m)) return !Fail("not a turn: " + best);
    const BoardView& view = host_->GetBoard();
    PlannedMove planned;
    planned.position = {m.toX, m.toY};
    if (m.IsDrop()) {
        // The piece is only looked up here, not taken out of the queue. A drop has no starting
        // square, so its origin is set to the landing square.
        const auto& queue = view.spawnablePieces[currentPlayer].unassigned[m.dropKind];
        if (queue.empty()) return !Fail("a drop from an empty reserve: " + best);
        planned.piece = queue.back();
        planned.origin = planned.position;
        planned.moveType = PlannedMove::RESERVE;
    } else {
        planned.piece = view.table.GetPiece(m.fromX, m.fromY);
        if (planned.piece == nullptr) return !Fail("a move from an empty square: " + best);
        planned.origin = {m.fromX, m.fromY};
        const Piece* target = view.table.GetPiece(m.toX, m.toY);
        // Only an enemy piece on the target makes a capture; a target holding the side's own piece
        // is planned as PLAIN, like an empty one.
        planned.capture = target != nullptr && target->owner != currentPlayer;
        planned.moveType = planned.capture ? PlannedMove::CAPTURE : PlannedMove::PLAIN;
    }
    // A move the host will not schedule counts as an engine fault, not as a side without a turn.
    if (!ScheduleMove(planned, currentPlayer, MOVE_DELAY)) return !Fail("cannot play " + best);
    return true;
}

}  // namespace stackmate
