#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "game/game_observer.h"
#include "platform/node.h"

namespace stackmate {

class GameController;
class MoveList;
class PieceNodes;
class Table;
class UserInterface;

// A turn picked in the list shows the position after it: a replay steps there; any other game
// draws that position on the board, read-only, until the board is pressed, the newest turn is
// picked or a turn is made (the game itself never changes).
class PastPositionView : public platform::Node::Attachment, public GameObserver {
  public:
    void Connect(GameController& game, MoveList& list, PieceNodes& pieces, Table& table,
                 UserInterface& ui);
    // In a replay a pick steps the replay to the position after that many turns.
    std::function<void(int turns)> stepReplayTo;

    void OnTurns(const std::vector<PlayerTurns>& turns) override;

    // Shows the position after entry `entry` of the list (the live one for the newest).
    void Pick(size_t entry);
    void ShowLive();
    bool ShowsPast() const { return shown_; }

  private:
    GameController* game_ = nullptr;
    MoveList* list_ = nullptr;
    PieceNodes* pieces_ = nullptr;
    Table* table_ = nullptr;
    UserInterface* ui_ = nullptr;
    std::vector<PlayerTurns> turns_;
    bool shown_ = false;
    bool marked_ = false;  // the game shows its last move's markers
};

}  // namespace stackmate
