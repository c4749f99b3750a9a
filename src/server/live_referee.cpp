/*
 * Plays one room's game on a GameManager of its own and reports the outcome as verdicts. The
 * constructor prepares the variant, tables and piece sets but starts nothing; the first NewGame
 * does that. Play then hands a turn from the right seat to PlayLegalTurn and, once the
 * controller's state is ENDED, reads the winner and the reason from it. ReplayText can be asked
 * for the controller's game under names the caller supplies.
 */
#include "server/live_referee.h"

#include "game/game_manager.h"
#include "game/replay_file.h"
#include "online/protocol.h"
#include "online/remote_turn.h"
#include "rules/authored_data.h"
#include "settings/game_settings.h"

namespace stackmate::server {

namespace {

class LiveReferee : public Referee {
  public:
    LiveReferee(const RulesData& data, int variant) : game_(GameManager::Standalone{}) {
        // A game placed by hand, of this room's variant (whose 8 by 8 board plays its fixed
        // formation), without clocks.
        choices_.gamemode = VERSUS_PLAYER;
        choices_.gameType = variant;
        choices_.tiles = FormatTiles(variant);
        choices_.formationType = variant == SMALL_BOARD_FORMAT ? 1 : 0;
        game_.UseSettings(choices_);
        game_.UseFormat(VERSUS_PLAYER, variant);
        game_.SetPatternTables(data.standard, data.revised);
        if (variant == REVISED_FORMAT) game_.REVISED_AdjustPieceMoves();
        game_.UsePatterns();
        game_.SetRememberLastSpawn(false);
        game_.CreatePieceSets(data.set);
    }

    void NewGame(bool keepFormations) override {
        // The first call starts the game and ignores keepFormations; later calls restart it and
        // pass the flag on.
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
        // A turn out of order or after the end gets the verdict as constructed, and the game is
        // not touched.
        if (IsEnded() || seat != game_.Player()) return verdict;
        verdict.accepted = PlayLegalTurn(game_, turn);
        if (verdict.accepted && IsEnded()) {
            verdict.ended = true;
            // A mate (or a lost clock) names the side not to move; every other end is a draw.
            const GAME_ENDED reason = game_.EndReason().value_or(REPETITION);
            if (reason == MATE || reason == OUT_OF_TIME)
                verdict.winner = OtherPlayer(game_.Player());
            // An end without a recorded reason was read as REPETITION above, so it has no winner
            // and its name depends on the draw cause alone.
            verdict.reason = ReasonName(reason, game_.EndDrawCause());
        }
        return verdict;
    }

    std::string ReplayText(const std::array<std::string, 2>& names) const override {
        ReplayFile file = game_.BuildReplayFile();
        file.names = names;
        return FormatReplayFile(file);
    }

  private:
    // Mate and time are tested first, so the cause counts only for the other ends. An empty cause
    // equals neither constant and falls through to END_REPETITION.
    static const char* ReasonName(GAME_ENDED reason, std::optional<DrawCause> cause) {
        if (reason == MATE) return online::END_MATE;
        if (reason == OUT_OF_TIME) return online::END_TIME;
        if (cause == DrawCause::NoMoves) return online::END_NO_MOVES;
        if (cause == DrawCause::BareMaterial) return online::END_BARE_MATERIAL;
        return online::END_REPETITION;
    }

    // Declared before game_, so it is built first and destroyed after it.
    GameChoices choices_;  // the room's own, read at every start and restart
    GameManager game_;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<Referee> CreateLiveReferee(const RulesData& data, int variant) {
    return std::make_unique<LiveReferee>(data, variant);
}

}  // namespace stackmate::server
