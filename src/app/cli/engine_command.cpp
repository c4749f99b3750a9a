// `stackmate-cli engine`: the Master player behind a line protocol on standard input and output
// (docs/engine-protocol.md), so that other programs can play matches against it.
#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "ai/master/root_moves.h"
#include "ai/master/search.h"
#include "ai/master/search_text.h"
#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "app/cli/search_session.h"
#include "platform/file_io.h"
#include "platform/plain_text.h"

namespace stackmate::cli {

namespace {

// The longest command line read; a longer one is answered with an error and not kept.
constexpr size_t ENGINE_LINE_LIMIT = 64 * 1024;

// A word of the input as an answer shows it: escaped and cut (the position reader's rule).
std::string Shown(std::string_view text) {
    // EscapeForMessage does the escaping and cutting, so text from the other program cannot break
    // an answer across lines.
    return platform::EscapeForMessage(text);
}

// Lines are handled on the thread that reads the input, while a search runs on worker_, so that
// "stop" can be read during a search. At most one search runs at a time. Code that replaces board_
// or position_, or starts another search, calls Stop() first, because the running search works on
// those members by reference. Output from both threads goes through out_ under lock_.
class EngineSession {
  public:
    explicit EngineSession(std::ostream& out) : out_(out) {}
    // Destroying a std::thread that is still joinable ends the process, so the search is joined
    // before the members it uses go away. This covers input that ends in the middle of a search.
    ~EngineSession() { Stop(); }

    // Handles one line; false when the session ends.
    bool Handle(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        // A blank line gets no answer and the session goes on.
        if (!(words >> command)) return true;
        if (command == "quit") {
            Stop();
            return false;
        }
        if (command == "stop") {
            Stop();
            return true;
        }
        if (command == "hello") {
            Say(std::string("hello stackmate ") + STACKMATE_VERSION);
        } else if (command == "isready") {
            Say("readyok");
        } else if (command == "newgame") {
            NewGame(words);
        } else if (command == "position") {
            Position(words);
        } else if (command == "go") {
            Go(words);
        } else if (command == "setoption") {
            SetOption(words);
        } else {
            Say("error unknown command: " + Shown(command));
        }
        return true;
    }

    // Answers a line that cannot be carried out.
    void Refuse(const std::string& what) { Say("error " + what); }

  private:
    void Say(const std::string& text) {
        // The search thread is handed the same mutex for its own output, so lines of the two
        // threads do not mix. The flush matters when standard output is a pipe: the other program
        // would otherwise wait for an answer still held in the buffer.
        std::lock_guard<std::mutex> guard(lock_);
        out_ << text << "\n" << std::flush;
    }

    // Ends a running search; it answers with its best move so far.
    void Stop() {
        // A worker that finished by itself stays joinable until it is joined, so this also
        // collects a search that ended on its own limit. The flag goes back to false only after
        // the join: earlier, the search could miss it; left set, the next search would start
        // already stopped.
        if (!worker_.joinable()) return;
        stop_ = true;
        worker_.join();
        stop_ = false;
    }

    bool LoadFormat(int format) {
        std::string error;
        // The rules go into a new object that replaces position_ only on success, so a failed load
        // leaves the old position and format in force.
        auto fresh = std::make_unique<CliPosition>();
        if (!LoadRules(format, "", *fresh, error)) {
            Say("error " + error);
            return false;
        }
        position_ = std::move(fresh);
        format_ = format;
        return true;
    }

    void NewGame(std::istringstream& words) {
        int format = -1;
        std::string rest;
        // The last test rejects extra words: "newgame 1 x" is refused, and since this comes before
        // Stop(), a running search carries on.
        if (!(words >> format) || format < 0 || format > 2 || (words >> rest)) {
            Say("error newgame takes a format: 0, 1 or 2");
            return;
        }
        Stop();
        if (!LoadFormat(format)) return;
        SetUpNewGame(format, *position_);
        board_.Reset(position_->view, position_->side, position_->placement, {});
        ready_ = true;
    }

    void Position(std::istringstream& words) {
        std::string file;
        if (!(words >> file)) {
            Say("error position takes a file name");
            return;
        }
        // From here on a running search is over, even if the file or one of the moves is then
        // refused.
        Stop();
        auto fresh = std::make_unique<CliPosition>();
        std::string error;
        // The file is read under the format of the last successful newgame, or format 0 when there
        // was none.
        if (!LoadRules(format_, "", *fresh, error) ||
            !LoadPositionFile(file, format_, *fresh, error)) {
            Say("error " + error);
            return;
        }
        // The moves are played on a local board, and the members change only once every one has
        // been accepted. If the third of five moves is illegal, the session keeps the position it
        // had before the command.
        master::SearchBoard board;
        board.Reset(fresh->view, fresh->side, fresh->placement, {});
        std::string word;
        if (words >> word) {
            if (word != "moves") {
                Say("error expected 'moves' after the file, not '" + Shown(word) + "'");
                return;
            }
            while (words >> word)
                if (!Apply(board, word)) return;
        }
        position_ = std::move(fresh);
        board_ = std::move(board);
        ready_ = true;
    }

    // Plays one turn given as text if the live rules allow it.
    bool Apply(master::SearchBoard& board, const std::string& text) {
        master::Move wanted;
        if (!master::ParseTurn(text, wanted)) {
            Say("error not a turn: " + Shown(text));
            return false;
        }
        // The live position is rebuilt from the board for each turn, because the legal turns
        // depend on the turns already applied.
        LivePosition live;
        std::vector<Piece*> onBoard;
        master::SetUpLivePosition(board.View(), board.Side(), board.Placement(), onBoard, live);
        master::MoveList legal;
        master::RootMoves(board, master::RulesOf(live, board.Side()), legal);
        // The landing tier is compared in addition to ==. A match counts only if Make also
        // succeeds; otherwise the loop goes on and may end in the error below.
        for (const master::Move& m : legal)
            if (m == wanted && m.landingTier == wanted.landingTier && board.Make(m)) return true;
        Say("error not a legal turn here: " + Shown(text));
        return false;
    }

    // "setoption threads T": the search threads of the next searches.
    void SetOption(std::istringstream& words) {
        std::string name;
        int value = 0;
        std::string rest;
        // A valid option is stored without an answer. A running search is not interrupted and
        // keeps its thread count, since Go copies threads_ into the limits when it starts.
        if (!(words >> name >> value) || name != "threads" || value < 1 ||
            value > master::Search::MAX_THREADS || (words >> rest)) {
            Say("error setoption takes 'threads T' with T from 1 to " +
                std::to_string(master::Search::MAX_THREADS));
            return;
        }
        threads_ = value;
    }

    void Go(std::istringstream& words) {
        // One limit and, optionally, the number of lines, in either order.
        std::string kind, key;
        int value = 0, lines = 1, number = 0;
        bool valid = true, linesGiven = false;
        while (valid && words >> key) {
            valid = static_cast<bool>(words >> number) && number > 0;
            if (!valid) break;
            if (key == "multipv" && !linesGiven) {
                lines = number;
                linesGiven = true;
                valid = lines <= MAX_LINES;
            } else if ((key == "movetime" || key == "depth" || key == "nodes") && kind.empty()) {
                kind = key;
                value = number;
                valid = kind != "depth" || value <= 64;
            } else {
                valid = false;
            }
        }
        if (!valid || kind.empty()) {
            Say("error go takes 'movetime MS', 'depth D' or 'nodes N', and may add 'multipv N' "
                "(1 .. " +
                std::to_string(MAX_LINES) + ")");
            return;
        }
        if (!ready_) {
            Say("error no position: send newgame or position first");
            return;
        }
        // Needed before worker_ is assigned below, as assigning to a joinable std::thread ends the
        // process. A go sent during a search therefore ends that search first.
        Stop();
        master::SearchLimits limits;
        // Only the requested limit takes the value. The other fields get 0, or for the depth 64,
        // the largest depth the command accepts.
        limits.movetimeMs = kind == "movetime" ? value : 0;
        limits.maxDepth = kind == "depth" ? value : 64;
        limits.maxNodes = kind == "nodes" ? static_cast<uint64_t>(value) : 0;
        limits.multiPV = lines;
        limits.stop = &stop_;
        limits.threads = threads_;
        // limits is captured by value because the local is gone once Go returns, while board_,
        // search_, out_ and lock_ are reached through this.
        worker_ =
            std::thread([this, limits] { SearchAndReport(board_, limits, search_, out_, lock_); });
    }

    static constexpr int MAX_LINES = 64;

    std::ostream& out_;
    std::mutex lock_;
    std::unique_ptr<CliPosition> position_;
    master::SearchBoard board_;
    master::Search search_;
    int format_ = 0;
    int threads_ = 1;
    // Set by the first newgame or position that succeeds and not cleared afterwards, because a
    // refused command leaves the earlier position usable.
    bool ready_ = false;
    std::thread worker_;
    // Atomic because the reading thread sets it while the search looks at it through limits.stop.
    std::atomic<bool> stop_{false};
};

// Returns 0 both after "quit" and at the end of the input; destroying the session then stops a
// search that is still running.
int RunEngine() {
    auto session = std::make_unique<EngineSession>(std::cout);
    std::string line;
    bool tooLong = false;
    while (platform::ReadBoundedLine(std::cin, line, ENGINE_LINE_LIMIT, tooLong)) {
        if (tooLong) {
            session->Refuse("the line is longer than " + std::to_string(ENGINE_LINE_LIMIT) +
                            " bytes; it was not read");
            continue;
        }
        // Input with CR LF line ends leaves the CR at the end of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!session->Handle(line)) break;
    }
    return 0;
}

}  // namespace

void AddEngineCommand(CLI::App& app, int& status) {
    CLI::App* engine = app.add_subcommand(
        "engine", "Run the Master player behind a line protocol on standard input and output");
    // The callback runs when the app parses its arguments, after this function has returned, so
    // the caller's status must still exist then.
    engine->callback([&status] { status = RunEngine(); });
}

}  // namespace stackmate::cli
