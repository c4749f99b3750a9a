#include "server/live_referee.h"

#include "game/game_manager.h"
#include "game/remote_turn.h"
#include "game/replay_file.h"
#include "rules/authored_data.h"
#include "settings/game_settings.h"

namespace stackmate::server {

namespace {

class LiveReferee : public Referee {
  public:
    LiveReferee(const RulesData& data, int variant)
        : game_(GameManager::Standalone{}), variant_(variant) {
        game_.UseFormat(VERSUS_PLAYER, variant);
        game_.pieceType = data.standard;
        game_.REVISED_pieceType = data.revised;
        if (variant == 2) game_.REVISED_AdjustPieceMoves();
        game_.UsePatterns();
        game_.rememberLastSpawn = false;
        game_.CreatePieceSets(data.set);
    }

    void NewGame(bool keepFormations) override {
        PrepareSettings();
        if (!started_) {
            started_ = true;
            game_.OnGameStarted(false);
        } else {
            game_.OnGameRestarted(keepFormations);
        }
    }

    int PlayerToMove() const override { return game_.Player(); }
    bool IsEnded() const override { return game_.State() == ENDED; }
    void EndGame() override { game_.EndWithoutResult(); }
    int TotalTurns() const override { return game_.GetTotalMoves(); }

    RefereeVerdict Play(int seat, const TurnPayload& turn) override {
        RefereeVerdict verdict;
        if (IsEnded() || seat != game_.Player()) return verdict;
        PrepareSettings();
        verdict.accepted = PlayLegalTurn(game_, turn);
        if (verdict.accepted && IsEnded()) {
            verdict.ended = true;
            // A mate (or a lost clock) names the side not to move; every other end is a draw.
            const GAME_ENDED reason = game_.EndReason().value_or(REPETITION);
            if (reason == MATE || reason == OUT_OF_TIME)
                verdict.winner = OtherPlayer(game_.Player());
            verdict.reason = ReasonName(reason, game_.EndDrawCause());
        }
        return verdict;
    }

    std::string ReplayText(const std::array<std::string, 2>& names) const override {
        PrepareSettings();
        ReplayFile file = game_.BuildReplayFile();
        file.names = names;
        return FormatReplayFile(file);
    }

  private:
    static const char* ReasonName(GAME_ENDED reason, std::optional<DrawCause> cause) {
        if (reason == MATE) return "mate";
        if (reason == OUT_OF_TIME) return "time";
        if (cause == DrawCause::NoMoves) return "no_moves";
        if (cause == DrawCause::BareMaterial) return "bare_material";
        return "repetition";
    }

    // The controller reads the settings of the next game at its start and restart: a game
    // placed by hand, of this room's variant. The server runs one thread, so the shared
    // settings are this room's for the call.
    void PrepareSettings() const {
        GameSettings* settings = GameSettings::instance;
        if (settings == nullptr) return;
        settings->gamemode = VERSUS_PLAYER;
        settings->gameType = variant_;
        settings->tiles = variant_ == 1 ? 8 : 9;
        settings->formationType = variant_ == 1 ? 1 : 0;
        settings->gameTimer = 0;
        settings->playerTimer = 0;
        settings->resumed = false;
    }

    GameManager game_;
    int variant_;
    bool started_ = false;
};

}  // namespace

std::optional<RulesData> LoadRulesData(const std::filesystem::path& dataRoot, std::string& error) {
    RulesData data;
    if (!LoadStandardPatterns(dataRoot, data.standard, error) ||
        !LoadRevisedPatterns(dataRoot, data.revised, error) ||
        !LoadPieceSetFile(dataRoot, data.set, error))
        return std::nullopt;
    return data;
}

std::unique_ptr<Referee> CreateLiveReferee(const RulesData& data, int variant) {
    return std::make_unique<LiveReferee>(data, variant);
}

}  // namespace stackmate::server
