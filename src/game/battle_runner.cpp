#include "game/battle_runner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>

#include "ai/ai2.h"
#include "ai/master/master_player.h"
#include "ai/random_player.h"
#include "game/ai_players.h"
#include "game/engine_player.h"
#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_engine.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

// A side of the battle as the controller sees it: plays the opening's turns while there are
// any, then forwards to the side's player, times each decision, and stops asking once the
// cut-off is reached (the game then simply waits).
class BattleSide : public ComputerPlayer {
  public:
    BattleSide(ComputerPlayer& inner, GameManager& game, int maxPlies,
               std::vector<BattleDecision>& decisions, const BattleOptions& options)
        : inner_(inner),
          game_(game),
          maxPlies_(maxPlies),
          decisions_(decisions),
          options_(options) {}
    ~BattleSide() override { CancelOpeningTurn(); }

    bool cutOff = false;
    int refusedOpeningTurn = 0;

    void SetTiles(int tiles) override { inner_.SetTiles(tiles); }
    void SetPlayer(int p) override { inner_.SetPlayer(p); }
    void SetAttackedPieces(std::vector<Piece*> p) override {
        inner_.SetAttackedPieces(std::move(p));
    }
    void SetMovablePieces(std::vector<Piece*> p) override { inner_.SetMovablePieces(std::move(p)); }
    void SetMovableEnemyPieces(std::vector<Piece*> p) override {
        inner_.SetMovableEnemyPieces(std::move(p));
    }
    void SetAttackedEnemyPieces(std::vector<Piece*> p) override {
        inner_.SetAttackedEnemyPieces(std::move(p));
    }
    void SetTrades(const AttackTrades& trades) override { inner_.SetTrades(trades); }
    void SetKingsPosition(Vec2i white, Vec2i black) override {
        inner_.SetKingsPosition(white, black);
    }
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override {
        if (game_.GetTotalMoves() >= maxPlies_) {
            cutOff = true;
            return true;  // the game is over for the runner; nothing more is played
        }
        if (PlayOpeningTurn()) return true;
        const auto start = std::chrono::steady_clock::now();
        const bool found = inner_.MakeMove(currentPlayer, placePieces, tutor, level);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        decisions_.push_back({currentPlayer, placePieces, took.count()});
        return found;
    }
    void StopMove() override {
        CancelOpeningTurn();
        inner_.StopMove();
    }
    void OnUndo(Vec2i pos) override { inner_.OnUndo(pos); }
    void ResetTip() override { inner_.ResetTip(); }

  private:
    static constexpr const char* OPENING_TIMER = "battle-opening-turn";

    // The opening's next turn, when the game is still in the opening: played after the usual
    // delay, as a player's move would be. False once the opening is over.
    bool PlayOpeningTurn() {
        // The opening's turns are the game's first (its formations are generated, not placed).
        const int index = game_.GetTotalMoves();
        if (!options_.playOpeningTurn || index >= options_.openingTurns) return false;
        platform::Engine::Get().timers.Schedule(this, OPENING_TIMER, AI::MOVE_DELAY, [this, index] {
            if (!options_.playOpeningTurn(game_, index)) refusedOpeningTurn = index + 1;
        });
        return true;
    }
    void CancelOpeningTurn() {
        if (platform::Engine::HasCurrent())
            platform::Engine::Get().timers.Cancel(this, OPENING_TIMER);
    }

    ComputerPlayer& inner_;
    GameManager& game_;
    int maxPlies_;
    std::vector<BattleDecision>& decisions_;
    const BattleOptions& options_;
};

}  // namespace

std::unique_ptr<AI> MakeBattlePlayer(const BattlePlayer& who, AIHost& host, int movetimeMs) {
    switch (who.kind) {
        case BattlePlayer::Kind::MASTER: {
            auto master = std::make_unique<master::MasterPlayer>(&host);
            master->SetMoveTime(who.movetimeMs > 0 ? who.movetimeMs : movetimeMs);
            master->SetNodeBudget(who.nodes);
            master->SetThreads(who.threads);
            return master;
        }
        case BattlePlayer::Kind::RANDOM:
            return std::make_unique<RandomPlayer>(&host);
        case BattlePlayer::Kind::AI3:
            return std::make_unique<AI3>(&host);
        case BattlePlayer::Kind::SEARCH:
            break;
    }
    return std::make_unique<AI2>(&host);
}

// SEARCH level 3 is stored as difficulty 2 and comes back to the player as level 3. RANDOM and AI3
// are given 2 as well, so they are also asked at level 3.
int BattleDifficulty(const BattlePlayer& who) {
    if (who.kind == BattlePlayer::Kind::MASTER) return GameSettings::MASTER_DIFFICULTY;
    return who.kind == BattlePlayer::Kind::SEARCH ? who.level - 1 : 2;
}

namespace {

// Uses GameSettings::instance unchecked, so the caller has to rule out null first. It must run
// before the scene is built, since the scene is made from these settings.
void PrepareSettings(platform::HeadlessEngine& engine, const BattleOptions& options) {
    GameSettings& settings = *GameSettings::instance;
    // Even under VERSUS_AI both sides are computers here, because PlayBattleGame fills both CPU
    // slots.
    settings.gamemode = options.handPlacement ? VERSUS_AI : AI_BATTLE;
    settings.formationType = options.handPlacement ? 0 : 1;
    settings.gameType = options.format;
    settings.tiles = FormatTiles(options.format);
    settings.player = 0;
    settings.gameTimer = 0;
    settings.playerTimer = 0;
    settings.resumed = false;
    settings.difficulty = BattleDifficulty(options.white);
    settings.difficulty_2 = BattleDifficulty(options.black);
    // Moves land at once and nothing is drawn for a person; the clock only runs the delays.
    engine.preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, 0);
    engine.preferences->SetInt(Preferences::KEY_TUTOR, 0);
    engine.preferences->SetInt(Preferences::KEY_SHOW_MARKER_DANGER, 0);
    engine.preferences->SetInt(Preferences::KEY_AUTOSAVE, 0);
}

// Why the controller ended the game (the winner of a mate or a time loss is the side not to
// move; every other end is a draw).
void ReadEnd(const GameManager& game, BattleResult& result) {
    // If player 1 is to move when mated, this gives (1 + 1) % 2 = 0, so white is the winner.
    const int other = (game.Player() + 1) % 2;
    // A game that ended without a recorded reason is read as a repetition, which leads to the draw
    // branch.
    switch (game.EndReason().value_or(REPETITION)) {
        case MATE:
            result.end = BattleEnd::MATE;
            result.winner = other;
            break;
        case OUT_OF_TIME:
            result.end = BattleEnd::OUT_OF_TIME;
            result.winner = other;
            break;
        // The winner is not touched here and keeps its initial -1, which stands for a draw.
        default:
            result.end = BattleEnd::REPETITION;
            break;
    }
}

}  // namespace

namespace {

// A whole number from `low` to `high` written in digits only; nothing for anything else.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view digits, Number low, Number high) {
    Number value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// What follows "master": nothing, ":MS" or ":nNODES", then ":tT" or nothing.
std::optional<BattlePlayer> ParseMaster(std::string_view rest) {
    BattlePlayer master{BattlePlayer::Kind::MASTER, 0};
    if (const size_t t = rest.rfind(":t"); t != std::string_view::npos) {
        const auto threads = ParseNumber(rest.substr(t + 2), 1, BattlePlayer::MAX_THREADS);
        if (!threads) return std::nullopt;
        master.threads = *threads;
        rest = rest.substr(0, t);
    }
    if (rest.empty()) return master;
    if (rest.starts_with(":n")) {
        const auto nodes = ParseNumber<uint64_t>(rest.substr(2), 1, BattlePlayer::MAX_NODES);
        if (!nodes) return std::nullopt;
        master.nodes = *nodes;
        return master;
    }
    if (!rest.starts_with(":")) return std::nullopt;
    const auto ms = ParseNumber(rest.substr(1), 1, BattlePlayer::MAX_MOVETIME_MS);
    if (!ms) return std::nullopt;
    master.movetimeMs = *ms;
    return master;
}

}  // namespace

std::optional<BattlePlayer> BattlePlayer::Parse(std::string_view text) {
    static_assert(MAX_THREADS == master::Search::MAX_THREADS);
    if (text == "random") return BattlePlayer{Kind::RANDOM, 0};
    if (text == "ai3") return BattlePlayer{Kind::AI3, 3};
    if (text.starts_with("master")) return ParseMaster(text.substr(6));
    const auto level = ParseNumber(text, 1, MAX_LEVEL);
    if (!level) return std::nullopt;
    return BattlePlayer{Kind::SEARCH, *level};
}

const char* BattleEndName(BattleEnd end) {
    switch (end) {
        case BattleEnd::MATE:
            return "MATE";
        case BattleEnd::REPETITION:
            return "REPETITION";
        case BattleEnd::OUT_OF_TIME:
            return "OUT_OF_TIME";
        case BattleEnd::MAXPLIES:
            return "MAXPLIES";
        case BattleEnd::STALLED:
            return "STALLED";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::optional<BattleResult> PlayBattleGame(platform::HeadlessEngine& engine,
                                           const GameSceneFactory& buildScene,
                                           const BattleOptions& options, uint64_t seed) {
    if (GameSettings::instance == nullptr) return std::nullopt;
    PrepareSettings(engine, options);
    platform::Random::Shared().Seed(options.formationSeed.value_or(seed));

    // The players outlive the scene, whose controller holds plain pointers to them.
    BattleResult result;
    std::unique_ptr<GameManagerAIHost> host;
    std::array<std::unique_ptr<AI>, 2> players;
    std::array<std::unique_ptr<BattleSide>, 2> sides;
    auto scene = std::make_unique<platform::Scene>();
    GameManager* game = buildScene(*scene);
    if (game == nullptr) return std::nullopt;

    host = std::make_unique<GameManagerAIHost>(*game);
    const std::array<BattlePlayer, 2> who = {options.white, options.black};
    // Whatever computer players the scene brought stand down; the battle's own take the sides.
    game->CancelPendingTimers();
    game->RemoveTutor();
    for (int side = 0; side < 2; ++side) {
        const std::string& program = options.engines[static_cast<size_t>(side)];
        if (!program.empty() && who[side].kind == BattlePlayer::Kind::MASTER)
            players[side] = std::make_unique<EnginePlayer>(
                host.get(), std::vector<std::string>{program, "engine"}, options.format,
                EngineSearch{who[side].movetimeMs > 0 ? who[side].movetimeMs : options.movetimeMs,
                             who[side].nodes, who[side].threads},
                [game]() -> const std::vector<PlayerTurns>& { return game->Turns(); });
        else
            players[side] = MakeBattlePlayer(who[side], *host, options.movetimeMs);
        players[side]->SetTiles(game->Tiles());
        sides[side] = std::make_unique<BattleSide>(*players[side], *game, options.maxPlies,
                                                   result.decisions, options);
        game->SetComputerPlayer(side, sides[side].get(), BattleDifficulty(who[side]));
    }
    if (options.beforeMove) game->WatchMoves([&](Piece*, Vec2i) { options.beforeMove(*game); });
    game->Restart(false);
    // A game from formations that has none (the formation could not be read) cannot be played.
    if (!options.handPlacement && game->Pieces(PieceContainer::BOARD).empty()) {
        game->CancelPendingTimers();
        return std::nullopt;
    }
    // An AI battle runs by itself through its controls; without them it is stepped.
    BattleControls* controls = game->GetBattleControls();
    if (!options.handPlacement && controls != nullptr && !controls->IsAutoPlay())
        controls->SetAutoPlay();
    const bool stepped = !options.handPlacement && (controls == nullptr || !controls->IsAutoPlay());

    // Each step fires the pending decision's delayed move; a game whose side announced a move
    // that does not come within a few delays has stalled.
    constexpr int STALL_STEPS = 5;
    int idle = 0;
    int played = game->GetTotalMoves();
    auto cutOff = [&] { return sides[0]->cutOff || sides[1]->cutOff; };
    while (game->State() != ENDED && !cutOff() && idle < STALL_STEPS) {
        if (stepped && !game->IsPieceMoving()) game->AIBATTLE_MakeMove();
        engine.Step(AI::MOVE_DELAY);
        idle = game->GetTotalMoves() == played ? idle + 1 : 0;
        played = game->GetTotalMoves();
    }

    result.plies = game->GetTotalMoves();
    result.refusedOpeningTurn =
        std::max(sides[0]->refusedOpeningTurn, sides[1]->refusedOpeningTurn);
    if (game->State() == ENDED)
        ReadEnd(*game, result);
    else
        result.end = cutOff() ? BattleEnd::MAXPLIES : BattleEnd::STALLED;
    for (const PlayerTurns& turn : game->Turns())
        result.turns.push_back(Move2String(turn));

    game->CancelPendingTimers();
    game->WatchMoves(nullptr);
    if (options.afterGame) options.afterGame(*game);
    scene.reset();
    return result;
}

}  // namespace stackmate
