#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "platform/child_process.h"
#include "rules/player_turns.h"

namespace stackmate {

// How an engine side searches: a time or a node budget a move, on a number of threads.
struct EngineSearch {
    int movetimeMs = 1000;
    uint64_t nodes = 0;  // 0: the time
    int threads = 1;
};

// A computer player whose moves come from another program speaking the engine protocol
// (docs/engine-protocol.md), such as `stackmate-cli engine` of another build: a match between
// two builds is refereed by one game controller. At its first move it writes the position as it
// stands to a position file; every move after that is sent as that file and the turns played
// since. The free moves only (the placement phase is not handed over). A program that cannot be
// started, answers with an error or not at all stops the game (it stalls, and the fault is in
// the log); "bestmove none" is a side without a turn.
class EnginePlayer : public AI {
  public:
    // `command` is the program and its arguments (such as {"stackmate-cli", "engine"});
    // `turns` gives the game's turns so far.
    EnginePlayer(AIHost* host, std::vector<std::string> command, int format, EngineSearch search,
                 std::function<const std::vector<PlayerTurns>&()> turns);
    ~EnginePlayer() override;

    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override;

  private:
    bool StartEngine(int side);
    // Sends the lines and reads the answer up to its "bestmove"; false on a fault (logged).
    bool Ask(const std::vector<std::string>& lines, std::string& best);
    // Logs the fault and gives up the game's further moves; false. MakeMove then answers true
    // (a move is announced that never comes, so the game stalls rather than ends as if the
    // side had no turn).
    bool Fail(const std::string& why);

    std::vector<std::string> command_;
    int format_;
    EngineSearch search_;
    std::function<const std::vector<PlayerTurns>&()> turns_;
    platform::ChildProcess process_;
    std::filesystem::path startFile_;
    size_t startTurns_ = 0;
    bool started_ = false;
    bool failed_ = false;
};

// The engine protocol's text of a recorded turn ("move:FX,FY,FT-TX,TY,TT" or "drop:KIND@X,Y,T").
std::string EngineTurnText(const PlayerTurns& turn);

}  // namespace stackmate
