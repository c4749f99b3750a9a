#include "app/cli/online_bot.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "ai/ai.h"
#include "game/ai_players.h"
#include "game/battle_runner.h"
#include "game/game_manager.h"
#include "game/game_scene.h"
#include "game/message_dialog.h"
#include "online/headless_game_scene.h"
#include "online/multiplayer.h"
#include "platform/headless/headless_engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"

namespace stackmate::cli {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* ONLINE_SEND_TIMER = GameManager::ONLINE_SEND_TIMER;
// Must equal the name under which the AI starts its move timer; otherwise the loop would not
// notice a pending decision and would wait out its delay.
constexpr const char* AI_MOVE_TIMER = "DelayedMove";
// The server closes a connection that sends more than 20 messages a second: a bot sends a
// move no sooner than this after making it.
constexpr double MIN_SEND_DELAY = 0.06;
// A spectator that comes before the room has started asks again this often.
constexpr double SPECTATE_RETRY_SECONDS = 0.2;

// write() may take only part of the text, so the rest is sent in further rounds. On an error the
// line is dropped or cut short and the caller is not told.
void Write(int out, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(out, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Steady-clock nanoseconds: good for differences on one machine, but not a time of day.
long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The dialog before the game scene: remembers what was shown.
class RecordingDialog : public MessageDialog {
  public:
    void ShowDialog(int id, const std::string&, const std::string&, const std::string&, bool,
                    bool) override {
        // The first dialog stays recorded until Response, so a later one cannot hide the original
        // cause.
        if (open == -1) open = id;
    }
    void Response(bool) override { open = -1; }
    int DialogID() const override { return open; }
    void SetListener(Listener) override {}
    int open = -1;
};

// Every tower of the board from the bottom up: type and owner of each piece.
std::string BoardSignature(const GameManager& game) {
    // A piece of type 3 owned by side 1 at x 4, y 0, tier 2 adds "402:3.1,". The coordinates have
    // no separator, which stays unambiguous while each is a single digit, as on 8 or 9 tiles.
    std::string out;
    for (int x = 0; x < game.Tiles(); ++x)
        for (int y = 0; y < game.Tiles(); ++y)
            for (int t = 0; t < 3; ++t)
                if (const Piece* p = game.Live().table.table[x][y][t])
                    out += std::to_string(x) + std::to_string(y) + std::to_string(t) + ":" +
                           std::to_string(p->type) + "." + std::to_string(p->owner) + ",";
    return out.empty() ? "empty" : out;
}

int Winner(const GameManager& game) {
    const GAME_ENDED reason = game.EndReason().value_or(REPETITION);
    // A concession seen here is the opponent's: this seat won.
    if (reason == CONCEDE) return game.MultiplayerId();
    return reason == MATE || reason == OUT_OF_TIME ? OtherPlayer(game.Player()) : -1;
}

void SetUpEngine(platform::HeadlessEngine& engine, const BotRole& role) {
    engine.MakeCurrent();
    engine.drawsPictures = false;
    Preferences::Init();
    Language::Create().LoadLanguage(0);
    auto& prefs = *engine.preferences;
    prefs.SetString(Preferences::KEY_NAME_PLAYER1, role.name);
    prefs.SetInt(Preferences::KEY_ANIMATED_MOVE, 0);
    prefs.SetInt(Preferences::KEY_TUTOR, 0);
    prefs.SetInt(Preferences::KEY_SHOW_MARKER_DANGER, 0);
    prefs.SetInt(Preferences::KEY_AUTOSAVE, 0);
    GameSettings& settings = GameSettings::Create();
    settings.gamemode = ONLINE;
    settings.gameType = role.variant;
    settings.tiles = role.variant == 1 ? 8 : 9;
    settings.formationType = 0;
    settings.gameTimer = 0;
    settings.playerTimer = 0;
    RegisterHeadlessGameScene(engine.scenes);
    platform::Random::Shared().Seed(role.seed);
}

// Connects to the server as the role says: a quick match, the private room, or watching it.
// Every relay sent and received is reported on `out` with the turn it carries.
void JoinServer(Multiplayer& online, MessageDialog& lobbyDialog, platform::HeadlessEngine& engine,
                const BotRole& role, int out) {
    online.serverAddress = role.server;
    online.roomName = role.secret;
    online.dialog = &lobbyDialog;
    online.startGameFromMenu = [&engine] { engine.scenes.LoadScene(GAME_SCENE); };
    online.onRelaySent = [out](const std::string&) {
        if (GameManager::instance != nullptr)
            Write(out, "sent " + std::to_string(GameManager::instance->GetTotalMoves()) + " " +
                           std::to_string(Now()));
    };
    online.onRelayReceived = [out](const std::string&) {
        if (GameManager::instance != nullptr)
            Write(out, "recv " + std::to_string(GameManager::instance->GetTotalMoves() + 1) + " " +
                           std::to_string(Now()));
    };
    online.ratedMatch = role.rated;
    if (role.spectator)
        online.Spectate();
    else
        online.QuickMatch(role.privateRoom);
}

// Registers the role's account, or signs in when the name is taken: 0, or the server's refusal.
int SignInAccount(Multiplayer& online, MessageDialog& lobbyDialog, platform::HeadlessEngine& engine,
                  const BotRole& role) {
    online.serverAddress = role.server;
    online.dialog = &lobbyDialog;
    std::optional<int> answer;
    online.onAccountAnswer = [&answer](int refusal) { answer = refusal; };
    const auto wait = [&] {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (!answer && Clock::now() < end) {
            engine.Step(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The connection of the request closes before the next opens.
        for (int i = 0; i < 200 && online.connection; ++i) {
            engine.Step(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answer.value_or(-1);
    };
    constexpr int NAME_TAKEN = 1;
    online.Register(role.account, role.password);
    int refusal = wait();
    if (refusal == NAME_TAKEN) {
        answer.reset();
        online.SignIn(role.account, role.password);
        refusal = wait();
    }
    online.onAccountAnswer = nullptr;
    return refusal;
}

// One client's game, from the lobby to its end: the engine stepped in real time, the computer
// player seated once the seat is known, and the result line written.
class BotGame {
  public:
    BotGame(platform::HeadlessEngine& engine, Multiplayer& online, const BotRole& role, int out,
            platform::LogCapture* quiet)
        : engine_(engine),
          online_(online),
          role_(role),
          out_(out),
          quiet_(quiet),
          level_(BattlePlayer::Parse(role.level).value_or(BattlePlayer{})) {}

    // Plays until the game ends (0) or the run fails (1, with its "fail" line written).
    int Play() {
        while (true) {
            const auto now = Clock::now();
            if (std::chrono::duration<double>(now - start_).count() > role_.timeoutSeconds) {
                Write(out_, "fail timed out");
                return 1;
            }
            Step(now);
            GameManager* game = GameManager::instance;
            if (const int refused = RefusingDialog(game); refused >= 0) {
                Write(out_, "fail dialog " + std::to_string(refused));
                return 1;
            }
            if (game == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            JoinGame(*game);
            if (ReportEnd(*game)) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

  private:
    // Advances the engine by the time since the last step; a computer player's decision is
    // played at once instead of after its delay.
    void Step(Clock::time_point now) {
        double step = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        if (player_ && engine_.timers.IsPending(player_.get(), AI_MOVE_TIMER))
            step = AI::MOVE_DELAY;
        engine_.Step(std::max(step, 1e-4));
        if (quiet_ != nullptr) quiet_->Clear();
    }

    // The dialog shown that ends the run, or -1. A spectator that came before the room started
    // is not refused: it asks again shortly.
    int RefusingDialog(const GameManager* game) {
        MessageDialog* dialog = online_.dialog;
        const int shown = dialog != nullptr ? dialog->DialogID() : -1;
        const bool tooEarly = role_.spectator && game == nullptr && shown == DIALOG_ROOM_ERROR;
        if (tooEarly) {
            dialog->Response(false);
            retryAt_ = engine_.time.unscaledTime + SPECTATE_RETRY_SECONDS;
        }
        if (retryAt_ >= 0 && engine_.time.unscaledTime >= retryAt_ && !online_.connection) {
            retryAt_ = -1;
            online_.Spectate();
        }
        const bool refusing = shown == DIALOG_ROOM_ERROR || shown == DIALOG_UPDATE ||
                              shown == DIALOG_SERVER_OFFLINE || shown == DIALOG_DISCONNECTED ||
                              shown == DIALOG_NO_OPPONENT;
        return refusing && !tooEarly ? shown : -1;
    }

    // Once the game scene is there: the room is reported and the send delay set; a player's
    // computer player takes its seat once the server has given it.
    void JoinGame(GameManager& game) {
        if (!reportedRoom_) {
            reportedRoom_ = true;
            Write(out_, "room " + (role_.spectator ? std::string("spectator") : online_.roomid));
            game.SetOnlineSendDelay(std::max(role_.sendDelay, MIN_SEND_DELAY));
        }
        if (!role_.spectator && !player_ && game.MultiplayerId() >= 0) {
            host_ = std::make_unique<GameManagerAIHost>(game);
            player_ = MakeBattlePlayer(level_, *host_);
            player_->SetTiles(game.Tiles());
            game.MULTIPLAYER_SetComputerPlayer(player_.get(), BattleDifficulty(level_));
        }
    }

    // Writes the "end" line once the game is over (or at the cap of plies) and its last turn
    // has been sent; true then.
    bool ReportEnd(GameManager& game) {
        const bool sending = engine_.timers.IsPending(&game, ONLINE_SEND_TIMER);
        if (sending) return false;
        // A rated game at the cap is conceded by the side to move (its computer player stops
        // first), and waited for by the other: it ends with a result that rates both, on
        // boards that agree.
        if (role_.rated && game.GetTotalMoves() >= role_.maxPlies && game.State() != ENDED &&
            game.Player() == game.MultiplayerId() && !conceded_) {
            conceded_ = true;
            game.CancelPendingTimers();
            game.MULTIPLAYER_SetComputerPlayer(nullptr, 0);
            game.Restart(true);
        }
        if (conceded_) {
            Write(out_, "end CONCEDE " + std::to_string(1 - game.MultiplayerId()) + " " +
                            std::to_string(game.GetTotalMoves()) + " " + BoardSignature(game));
            return true;
        }
        // The cap comes first: the opponent that reached it leaves at once.
        if (!role_.rated && game.GetTotalMoves() >= role_.maxPlies) {
            game.CancelPendingTimers();
            Write(out_, "end MAXPLIES -1 " + std::to_string(game.GetTotalMoves()) + " " +
                            BoardSignature(game));
            return true;
        }
        if (game.State() != ENDED) return false;
        Write(out_, std::string("end ") + GameEndedName(game.EndReason().value_or(REPETITION)) +
                        " " + std::to_string(Winner(game)) + " " +
                        std::to_string(game.GetTotalMoves()) + " " + BoardSignature(game));
        return true;
    }

    platform::HeadlessEngine& engine_;
    Multiplayer& online_;
    const BotRole& role_;
    int out_;
    platform::LogCapture* quiet_;
    const BattlePlayer level_;
    std::unique_ptr<GameManagerAIHost> host_;
    std::unique_ptr<AI> player_;
    bool reportedRoom_ = false;
    bool conceded_ = false;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    double retryAt_ = -1;
};

// A rated game's result comes once the server has recorded it: "rated BEFORE AFTER" of this
// seat, or "rated none" when it did not come in time.
void WaitForRating(Multiplayer& online, platform::HeadlessEngine& engine, int out) {
    // The seat as the game had it: the opponent leaving right after the result clears it.
    const int seat = online.playerid;
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (!online.ratingChange && online.connection && Clock::now() < end) {
        engine.Step(0.005);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!online.ratingChange || (seat != 0 && seat != 1)) {
        Write(out, "rated none");
        return;
    }
    const auto& change = (*online.ratingChange)[static_cast<size_t>(seat)];
    Write(out, "rated " + std::to_string(change[0]) + " " + std::to_string(change[1]));
}

// The game is over for this client: it leaves as a player leaving the finished game would.
void LeaveServer(Multiplayer& online, platform::HeadlessEngine& engine) {
    online.CancelGame();
    for (int i = 0; i < 50 && online.connection; ++i) {
        engine.Step(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

int RunOnlineBot(const BotRole& role, int out) {
    platform::HeadlessOptions options;
    options.dataRoot = "/nonexistent-stackmate-bot";  // nothing of the user's is read or written
    platform::HeadlessEngine engine(options);
    // The game's diagnostics would drown the command's report: a bot's log is swallowed (and
    // emptied every frame) unless its output is traced.
    std::optional<platform::LogCapture> quiet;
    if (std::getenv("STACKMATE_BOTS_TRACE") == nullptr) quiet.emplace();
    SetUpEngine(engine, role);

    Multiplayer online;
    RecordingDialog lobbyDialog;
    if (!role.account.empty()) {
        const int refusal = SignInAccount(online, lobbyDialog, engine, role);
        if (refusal != 0) {
            Write(out, "fail account " + std::to_string(refusal));
            return 1;
        }
        if (role.registerOnly) return 0;
    }
    JoinServer(online, lobbyDialog, engine, role, out);
    BotGame game(engine, online, role, out, quiet ? &*quiet : nullptr);
    if (game.Play() != 0) return 1;
    if (role.rated) WaitForRating(online, engine, out);
    LeaveServer(online, engine);
    return 0;
}

}  // namespace stackmate::cli
