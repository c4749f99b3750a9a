#include "game/battle_runner.h"

#include <array>
#include <charconv>
#include <chrono>
#include <memory>

#include "ai/ai2.h"
#include "ai/master/master_player.h"
#include "ai/random_player.h"
#include "game/ai_players.h"
#include "game/game_manager.h"
#include "platform/headless/headless_engine.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

// A side of the battle as the controller sees it: forwards to the side's player (or, for its
// first free moves, to the opening player), times each decision, and stops asking once the
// cut-off is reached (the game then simply waits).
class BattleSide : public ComputerPlayer {
  public:
    BattleSide(ComputerPlayer& inner, ComputerPlayer* opening, int openingMoves,
               const GameManager& game, int maxPlies, std::vector<BattleDecision>& decisions)
        : inner_(inner),
          opening_(opening),
          openingMoves_(openingMoves),
          game_(game),
          maxPlies_(maxPlies),
          decisions_(decisions) {}

    bool cutOff = false;

    void SetTiles(int tiles) override {
        Both([&](ComputerPlayer& p) { p.SetTiles(tiles); });
    }
    void SetPlayer(int p) override {
        Both([&](ComputerPlayer& c) { c.SetPlayer(p); });
    }
    void SetAttackedPieces(std::vector<Piece*> p) override {
        Both([&](ComputerPlayer& c) { c.SetAttackedPieces(p); });
    }
    void SetMovablePieces(std::vector<Piece*> p) override {
        Both([&](ComputerPlayer& c) { c.SetMovablePieces(p); });
    }
    void SetMovableEnemyPieces(std::vector<Piece*> p) override {
        Both([&](ComputerPlayer& c) { c.SetMovableEnemyPieces(p); });
    }
    void SetAttackedEnemyPieces(std::vector<Piece*> p) override {
        Both([&](ComputerPlayer& c) { c.SetAttackedEnemyPieces(p); });
    }
    void SetTrades(const AttackTrades& trades) override {
        Both([&](ComputerPlayer& c) { c.SetTrades(trades); });
    }
    void SetKingsPosition(Vec2i white, Vec2i black) override {
        Both([&](ComputerPlayer& c) { c.SetKingsPosition(white, black); });
    }
    bool MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) override {
        if (game_.GetTotalMoves() >= maxPlies_) {
            cutOff = true;
            return true;  // the game is over for the runner; nothing more is played
        }
        ComputerPlayer& player =
            !placePieces && freeMoves_ < openingMoves_ && opening_ != nullptr ? *opening_ : inner_;
        if (!placePieces) ++freeMoves_;
        const auto start = std::chrono::steady_clock::now();
        const bool found = player.MakeMove(currentPlayer, placePieces, tutor, level);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        decisions_.push_back({currentPlayer, placePieces, took.count()});
        return found;
    }
    void StopMove() override {
        Both([](ComputerPlayer& c) { c.StopMove(); });
    }
    void OnUndo(Vec2i pos) override {
        Both([&](ComputerPlayer& c) { c.OnUndo(pos); });
    }
    void ResetTip() override { inner_.ResetTip(); }

  private:
    // The position is given to the opening player too, while it has moves to make.
    template <class Give>
    void Both(Give&& give) {
        give(inner_);
        if (opening_ != nullptr) give(*opening_);
    }

    ComputerPlayer& inner_;
    ComputerPlayer* opening_;
    int openingMoves_;
    int freeMoves_ = 0;
    const GameManager& game_;
    int maxPlies_;
    std::vector<BattleDecision>& decisions_;
};

}  // namespace

std::unique_ptr<AI> MakeBattlePlayer(const BattlePlayer& who, AIHost& host, int movetimeMs) {
    switch (who.kind) {
        case BattlePlayer::Kind::MASTER: {
            auto master = std::make_unique<master::MasterPlayer>(&host);
            master->SetMoveTime(who.movetimeMs > 0 ? who.movetimeMs : movetimeMs);
            master->SetNodeBudget(who.nodes);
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

int BattleDifficulty(const BattlePlayer& who) {
    if (who.kind == BattlePlayer::Kind::MASTER) return GameSettings::MASTER_DIFFICULTY;
    return who.kind == BattlePlayer::Kind::SEARCH ? who.level - 1 : 2;
}

namespace {

void PrepareSettings(platform::HeadlessEngine& engine, const BattleOptions& options) {
    GameSettings& settings = *GameSettings::instance;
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
    const int other = (game.Player() + 1) % 2;
    switch (game.EndReason().value_or(REPETITION)) {
        case MATE:
            result.end = BattleEnd::MATE;
            result.winner = other;
            break;
        case OUT_OF_TIME:
            result.end = BattleEnd::OUT_OF_TIME;
            result.winner = other;
            break;
        default:
            result.end = BattleEnd::REPETITION;
            break;
    }
}

}  // namespace

std::optional<BattlePlayer> BattlePlayer::Parse(std::string_view text) {
    if (text == "random") return BattlePlayer{Kind::RANDOM, 0};
    if (text == "ai3") return BattlePlayer{Kind::AI3, 3};
    if (text == "master") return BattlePlayer{Kind::MASTER, 0};
    int level = 0;
    if (text.starts_with("master:n")) {
        const std::string_view digits = text.substr(8);
        uint64_t nodes = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), nodes);
        if (error != std::errc() || end != digits.data() + digits.size() || nodes < 1 ||
            nodes > MAX_NODES)
            return std::nullopt;
        BattlePlayer master{Kind::MASTER, 0};
        master.nodes = nodes;
        return master;
    }
    if (text.starts_with("master:")) {
        const std::string_view ms = text.substr(7);
        const auto [end, error] = std::from_chars(ms.data(), ms.data() + ms.size(), level);
        if (error != std::errc() || end != ms.data() + ms.size() || level < 1 ||
            level > MAX_MOVETIME_MS)
            return std::nullopt;
        return BattlePlayer{Kind::MASTER, 0, level};
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 1 || level > MAX_LEVEL)
        return std::nullopt;
    return BattlePlayer{Kind::SEARCH, level};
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
    return "";
}

std::optional<BattleResult> PlayBattleGame(platform::HeadlessEngine& engine,
                                           const GameSceneFactory& buildScene,
                                           const BattleOptions& options, uint64_t seed) {
    if (GameSettings::instance == nullptr) return std::nullopt;
    PrepareSettings(engine, options);
    platform::Random::Shared().Seed(seed);

    // The players outlive the scene, whose controller holds plain pointers to them.
    BattleResult result;
    std::unique_ptr<GameManagerAIHost> host;
    std::array<std::unique_ptr<AI>, 2> players;
    std::array<std::unique_ptr<AI>, 2> openings;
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
        players[side] = MakeBattlePlayer(who[side], *host, options.movetimeMs);
        players[side]->SetTiles(game->Tiles());
        if (options.randomOpeningMoves > 0) {
            openings[side] = std::make_unique<RandomPlayer>(host.get());
            openings[side]->SetTiles(game->Tiles());
        }
        sides[side] = std::make_unique<BattleSide>(*players[side], openings[side].get(),
                                                   options.randomOpeningMoves, *game,
                                                   options.maxPlies, result.decisions);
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
