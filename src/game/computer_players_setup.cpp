/*
 * Stands between the controller and two computer players and passes each call on to one or both.
 * Board size, side, king squares, stops, undos and tip resets go to both, so either can take the
 * next move; the piece lists and trades go to the second-generation player alone. MakeMove then
 * chooses, move by move, which of the two answers.
 */
#include "game/computer_players_setup.h"

#include "game/game_manager.h"
#include "settings/game_settings.h"
#include "settings/preferences.h"

namespace stackmate {

namespace {
// A hint is the Master's when the tutor is set to that difficulty, or when the opponent in
// VERSUS_AI plays at it, whatever the tutor's own setting.
bool MasterGivesHints() {
    const GameSettings* settings = GameSettings::instance;
    if (settings == nullptr) return false;
    return settings->tutorDifficulty == GameSettings::MASTER_DIFFICULTY ||
           (settings->gamemode == VERSUS_AI &&
            settings->difficulty == GameSettings::MASTER_DIFFICULTY);
}
}  // namespace

// host is declared before ai and master, so it is built before they take its address and destroyed
// after them; keep that order.
ComputerPlayers::ComputerPlayers(GameManager& game) : host(game), ai(&host), master(&host) {
    master.SetBackground(true);
}

void ComputerPlayers::SetTiles(int tiles) {
    ai.SetTiles(tiles);
    master.SetTiles(tiles);
}
void ComputerPlayers::SetPlayer(int currentPlayer) {
    ai.SetPlayer(currentPlayer);
    master.SetPlayer(currentPlayer);
}
void ComputerPlayers::SetAttackedPieces(std::vector<Piece*> pieces) {
    ai.SetAttackedPieces(std::move(pieces));
}
void ComputerPlayers::SetMovablePieces(std::vector<Piece*> pieces) {
    ai.SetMovablePieces(std::move(pieces));
}
void ComputerPlayers::SetMovableEnemyPieces(std::vector<Piece*> pieces) {
    ai.SetMovableEnemyPieces(std::move(pieces));
}
void ComputerPlayers::SetAttackedEnemyPieces(std::vector<Piece*> pieces) {
    ai.SetAttackedEnemyPieces(std::move(pieces));
}
void ComputerPlayers::SetTrades(const AttackTrades& trades) {
    ai.SetTrades(trades);
}
void ComputerPlayers::SetKingsPosition(Vec2i white, Vec2i black) {
    ai.SetKingsPosition(white, black);
    master.SetKingsPosition(white, black);
}

bool ComputerPlayers::MakeMove(int currentPlayer, bool placePieces, bool tutor, int level) {
    // The tutor's level of 999 says nothing about difficulty, so a hint is decided from the
    // settings and only a real turn from the level.
    const bool useMaster =
        tutor ? MasterGivesHints() : level == GameSettings::MASTER_DIFFICULTY + 1;
    if (!useMaster) return ai.MakeMove(currentPlayer, placePieces, tutor, level);
    // Move time and threads are set again before each Master move, so a changed setting counts
    // from the next one. Without settings the move time stays as it was.
    if (GameSettings::instance != nullptr)
        master.SetMoveTime(
            master::TimeControl::ClampBudget(GameSettings::instance->masterMoveTime));
    master.SetThreads(Preferences::MasterThreads());
    return master.MakeMove(currentPlayer, placePieces, tutor, level);
}

void ComputerPlayers::StopMove() {
    ai.StopMove();
    master.StopMove();
}
void ComputerPlayers::OnUndo(Vec2i pos) {
    ai.OnUndo(pos);
    master.OnUndo(pos);
}
void ComputerPlayers::ResetTip() {
    ai.ResetTip();
    master.ResetTip();
}

ComputerPlayers& InstallComputerPlayers(GameManager& game, platform::Node& parent) {
    ComputerPlayers& players = parent.AddChild("CPU")->Attach<ComputerPlayers>(game);
    game.SetSceneComputerPlayer(&players);
    return players;
}

}  // namespace stackmate
