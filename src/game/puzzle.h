#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/mode_hooks.h"
#include "platform/node.h"
#include "rules/vec.h"
#include "settings/language.h"

namespace stackmate {

class GameManager;
struct PuzzleFile;

// The script of a puzzle or of the tutorial: the cases still possible, the progress through
// them, the tips, the wrong moves, and the puzzle's menu and labels.
class Puzzle : public platform::Node::Attachment, public PuzzleScript {
  public:
    struct Moves {
        int type = -1;  // -1 a move, else the kind dropped
        Vec2i originalPos;
        Vec2i destinationPos{-1, -1};
        bool automatic = false;
        int line = 0;  // the script's line, from 1 (0 when not read from a file)
    };
    struct Tips {
        int moveid = 0;
        int spriteAtlasId = -1;
        int text = 0;
    };

    std::vector<std::vector<Moves>> moves;  // the cases still possible
    int progress = 0;                       // scripted replies played
    std::vector<Tips> tips;
    int currentTip = -1;
    int humanPlayer = 0;
    platform::Node* MENU_PuzzleEnded = nullptr;
    platform::Node* MENU_Title = nullptr;
    platform::Node* MENU_Info = nullptr;
    platform::Node* TEXT_BadMove = nullptr;
    platform::Node* TEXT_PuzzleName = nullptr;
    platform::Node* coll = nullptr;
    platform::Node* MAT_Mistakes = nullptr;  // its material's "_ActiveElm": the wrong moves
    bool badMove = false;
    int mistakes = 0;
    static constexpr int MAX_MISTAKES = 4;
    bool canMove = true;
    bool freeMoves = false;
    bool custom = false;
    // An analysis board: the person plays both sides of the free game and nothing answers.
    bool analysis = false;
    // The message shown over the person's right move (the trainer's solution, played for the
    // person, says so instead of praising it).
    int rightMoveMessage = Language::RIGHT_MOVE;

    GameManager* game = nullptr;
    // A file to read instead of the named resource (the command-line tool).
    std::string sourcePath;
    // The puzzle already read (the command-line tool reads its file once and plays one case at
    // a time): taken instead of the file or the resource, which then only name it.
    std::shared_ptr<const PuzzleFile> given;
    std::string loadError;
    // Where the script was read from, as its messages name it.
    std::string sourceName;
    // "FILE:LINE: illegal turn" once the script met a turn of its own the rules forbid.
    std::string scriptError;

    void NewCase() { moves.emplace_back(); }
    void AddMove(int type, Vec2i originalPos, Vec2i destinationPos, bool automatic, int line = 0);
    void AddTips(int moveid, int spriteid, int textid);
    bool IsCompleted() const;
    bool IsFailed() const { return mistakes >= MAX_MISTAKES; }
    // The person's next entry is played by the script.
    bool IsAutoMove() const;
    void OnPuzzleStarted();
    // Plays the script's entry of `player` through the controller.
    void MakeMove(int player);
    bool MakeAutoMove(int player);
    bool IsCpuTurn(int player) const { return !analysis && player != humanPlayer; }
    bool IsBadMove() const { return badMove; }
    void ShowTip();
    void NextTip(int step);
    void ShowMenu(const std::string& title, const std::string& info);
    void SetName(const std::string& title);
    // The menu's button to the previous puzzle is offered (not in a trainer's run, which
    // only goes on).
    void OfferPreviousPuzzle(bool offer);
    // The index in a case of `player`'s next entry.
    int EntryIndex(int player) const;
    // The entry of `player` next in the first case; null when the case has no more.
    const Moves* NextEntry(int player) const;
    // Fills the script from a puzzle read from `source`.
    void Fill(const PuzzleFile& file, const std::string& source);
    bool IsMenuShown() const { return menuShown_; }

    // PuzzleScript
    bool IsRightMove(int player, int type, Vec2i from, Vec2i to) override;
    void OnBadMove() override;
    bool HasBadMove() const override { return badMove; }
    void ResetMove() override;
    bool IsCpuTurn() const override;
    bool AllowsMove() const override { return canMove; }
    bool HasFreeMoves() const override { return freeMoves; }
    bool IsCustom() const override { return custom; }
    bool IsEnded() const override { return ended; }
    void ShowMenu(bool show) override;
    void OnRoundEnded(bool tutorial) override;
    void OnGameEnded() override;
    void Remove(bool tutorial) override;
    bool Load(bool tutorial) override;

    bool ended = false;   // the puzzle was solved or failed
    bool solved = false;  // it ended with the person's side the winner

  private:
    void ShowTipBox(int spriteid, int messageid, bool canGoBack);
    void SetBadMoveText(const std::string& text);
    bool menuShown_ = false;
};

}  // namespace stackmate
