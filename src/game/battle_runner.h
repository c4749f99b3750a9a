#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stackmate {

class GameManager;
namespace platform {
class HeadlessEngine;
struct Scene;
}  // namespace platform

class AI;
class AIHost;

// Who plays one side of a battle.
struct BattlePlayer {
    enum class Kind { RANDOM, SEARCH, AI3, MASTER };
    Kind kind = Kind::SEARCH;
    // For SEARCH: the level the second generation is asked at (1 is the first generation).
    int level = 1;
    // For MASTER: the time per move in milliseconds; 0 takes the battle's --movetime.
    int movetimeMs = 0;
    // For MASTER: a node budget per move instead of a time ("master:nNODES"); 0 for none.
    uint64_t nodes = 0;
    // For MASTER: its search threads (":tT" after the rest); 1, the default, plays the same
    // game for the same seed under a node budget.
    int threads = 1;

    // "random", "ai3", "master", "master:MS", "master:nNODES", any of the three Masters with
    // ":tT" after it (T threads), or a level 1, 2, 3 ... (at most MAX_LEVEL); nothing for
    // anything else.
    static std::optional<BattlePlayer> Parse(std::string_view text);
    static constexpr int MAX_LEVEL = 999;
    static constexpr int MAX_MOVETIME_MS = 600000;
    static constexpr uint64_t MAX_NODES = 1000000000;
    static constexpr int MAX_THREADS = 64;
};

// A computer player of that kind over the host (Master thinks `movetimeMs` a move unless its
// kind names a time); the level the controller asks it at (its difficulty; the controller
// adds 1).
std::unique_ptr<AI> MakeBattlePlayer(const BattlePlayer& who, AIHost& host, int movetimeMs = 1000);
int BattleDifficulty(const BattlePlayer& who);

struct BattleOptions {
    BattlePlayer white;
    BattlePlayer black;
    int format = 0;  // the rules variant: 0 standard, 1 the 8 by 8 variant, 2 revised patterns
    int maxPlies = 600;
    // The Master player's time per move where its side names none.
    int movetimeMs = 1000;
    // Both sides place from an empty board (the computer players' placement) instead of
    // starting from generated formations.
    bool handPlacement = false;
    // Hears of every move the controller is asked to apply, before it is applied (the
    // position is the mover's); none by default.
    std::function<void(GameManager&)> beforeMove;
    // Runs on the controller once the game is over (or cut off), before its scene goes.
    std::function<void(GameManager&)> afterGame;
    // Where the game starts: the generated formations of this seed instead of the game's, and
    // the first `openingTurns` turns played for the sides by `playOpeningTurn` (the turn's
    // number from 0; false when the rules refuse it) before their players take over.
    std::optional<uint64_t> formationSeed;
    int openingTurns = 0;
    std::function<bool(GameManager&, int)> playOpeningTurn;
    // Per side, a program whose engine protocol plays that side's Master ("PROGRAM engine" is
    // run, e.g. the command-line tool of another build); empty: this program's own Master.
    std::array<std::string, 2> engines;
};

// How a battle game ended. MAXPLIES is the runner's own cut-off; STALLED means the side to
// move announced a move that never arrived (a fault, reported rather than waited for).
enum class BattleEnd { MATE, REPETITION, OUT_OF_TIME, MAXPLIES, STALLED };
const char* BattleEndName(BattleEnd end);

struct BattleDecision {
    int side = 0;
    bool placing = false;
    double thinkMs = 0;  // wall-clock time of the decision
};

struct BattleResult {
    int winner = -1;  // 0 white, 1 black, -1 a draw or no result
    BattleEnd end = BattleEnd::MAXPLIES;
    int plies = 0;  // turns played (placements included)
    std::vector<BattleDecision> decisions;
    std::vector<std::string> turns;  // every turn's notation, in order
    // The opening's turn (from 1) that the rules refused; 0 when none was.
    int refusedOpeningTurn = 0;
};

// Builds and starts a game scene from the settings of the next game; null when it cannot.
using GameSceneFactory = std::function<GameManager*(platform::Scene&)>;

// Plays one whole game through the game controller on the current headless engine, which must
// have the stored preferences, the message table and the settings of the next game set up. The
// settings are made for the battle (an AI battle from generated formations, or, with hand
// placement, a game of two computer sides from an empty board), the shared random source is
// seeded with `seed`, the scene is built, both sides get their players, and the manual clock
// is advanced move by move until the game ends or the cut-off is reached. Null when the scene
// cannot be built or the game has no starting position.
std::optional<BattleResult> PlayBattleGame(platform::HeadlessEngine& engine,
                                           const GameSceneFactory& buildScene,
                                           const BattleOptions& options, uint64_t seed);

}  // namespace stackmate
