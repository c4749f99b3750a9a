/*
 * Plays a scripted puzzle against the person through the GameManager. OnPuzzleStarted empties the
 * script, so it has to come before Fill, which loads the tips and the cases, each a possible line
 * of play with the sides alternating. A right turn drops the cases that disagree with it, while
 * `progress` tells EntryIndex which entry is next for either side. MakeMove plays that entry and,
 * after a reply, either goes on with an automatic entry or holds the person back until ShowTip
 * runs. A wrong turn sets badMove, which lasts until ResetMove.
 */
#include "game/puzzle.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/puzzle_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "settings/language.h"

namespace stackmate {

namespace {

constexpr const char* SHOW_TIP_TIMER = "PUZZLE_ShowTip";
constexpr const char* PREVIOUS_BUTTON = "BUTTON_PreviousPuzzle";
constexpr double SCRIPT_DELAY = 1.0;

// A null node or one without a label is passed over, so the script also runs without its texts.
void SetLabel(platform::Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = text;
}

void SetActive(platform::Node* node, bool active) {
    if (node != nullptr) node->active = active;
}

}  // namespace

void Puzzle::AddMove(int type, Vec2i originalPos, Vec2i destinationPos, bool automatic, int line) {
    // back() needs a case to exist, so an entry added before any NewCase opens one.
    if (moves.empty()) NewCase();
    moves.back().push_back({type, originalPos, destinationPos, automatic, line});
}

void Puzzle::AddTips(int moveid, int spriteid, int textid) {
    tips.push_back({moveid, spriteid, textid});
}

void Puzzle::Fill(const PuzzleFile& file, const std::string& source) {
    sourceName = source;
    for (const PuzzleTip& tip : file.tips)
        AddTips(tip.moveid, tip.picture, tip.text);
    for (const auto& entries : file.cases) {
        // Without a new case AddMove would append these entries to the previous one.
        NewCase();
        for (const PuzzleEntry& e : entries)
            AddMove(e.type, e.from, e.to, e.automatic, e.line);
    }
}

int Puzzle::EntryIndex(int player) const {
    // Side 0 opens every case. With the person on side 1 the script's reply comes first, so
    // the person's entry of a round is the one after the reply already counted in progress.
    const int lag = humanPlayer == 1 && player == 1 ? 2 : 0;
    // At progress 1 a person on side 0 is due entry 2 and the reply is 3. A person on side 1 is
    // due 1 + 2 - 2 = 1, and the script's next is 2.
    return player + 2 * progress - lag;
}

const Puzzle::Moves* Puzzle::NextEntry(int player) const {
    if (moves.empty()) return nullptr;
    const int index = EntryIndex(player);
    // The index is -1 for a person on side 1 before the first reply (1 + 0 - 2), and passes the
    // end once the case is played out.
    if (index < 0 || index >= static_cast<int>(moves.front().size())) return nullptr;
    // Points into `moves`, so it goes stale when IsRightMove erases cases or the script is filled
    // again.
    return &moves.front()[index];
}

bool Puzzle::IsCompleted() const {
    // While several cases remain, the line being played is still undecided.
    if (freeMoves || moves.empty() || moves.size() > 1 || badMove) return false;
    return progress >= static_cast<int>(moves.front().size()) / 2;
}

bool Puzzle::IsAutoMove() const {
    const Moves* next = NextEntry(humanPlayer);
    return next != nullptr && next->automatic;
}

void Puzzle::OnPuzzleStarted() {
    progress = 0;
    currentTip = -1;
    moves.clear();
    tips.clear();
    badMove = false;
    mistakes = 0;
    canMove = true;
    ended = false;
    solved = false;
    scriptError.clear();
    SetBadMoveText("");
    if (MAT_Mistakes != nullptr) MAT_Mistakes->material.emplace().floats["_ActiveElm"] = 0;
}

void Puzzle::SetBadMoveText(const std::string& text) {
    SetLabel(TEXT_BadMove, text);
}

void Puzzle::SetName(const std::string& title) {
    SetLabel(TEXT_PuzzleName, title);
}

void Puzzle::OfferPreviousPuzzle(bool offer) {
    if (MENU_PuzzleEnded != nullptr) SetActive(MENU_PuzzleEnded->Find(PREVIOUS_BUTTON), offer);
}

bool Puzzle::IsRightMove(int player, int type, Vec2i from, Vec2i to) {
    if (freeMoves) return true;
    if (badMove) return false;
    SetBadMoveText(Language::Message(rightMoveMessage));
    const int index = EntryIndex(player);
    // A case too short to have an entry at this index disagrees, and is dropped as well.
    auto agrees = [&](const std::vector<Moves>& entries) {
        if (index < 0 || index >= static_cast<int>(entries.size())) return false;
        const Moves& m = entries[index];
        return m.type == type && m.originalPos == from && m.destinationPos == to;
    };
    // Tested before the erase: a wrong turn leaves the cases as they were, and past this line at
    // least one agrees, so front() below is valid.
    if (std::none_of(moves.begin(), moves.end(), agrees)) return false;
    moves.erase(std::remove_if(moves.begin(), moves.end(),
                               [&](const std::vector<Moves>& c) { return !agrees(c); }),
                moves.end());
    // The last entry has no reply to raise progress, so it is counted here. With 3 entries, the
    // turn at index 0 leaves progress at 0, the reply makes it 1, and the turn at index 2 makes it
    // 2.
    if (progress == static_cast<int>(moves.front().size()) / 2) ++progress;
    return true;
}

void Puzzle::OnBadMove() {
    // Until ResetMove clears badMove, further calls add no mistake.
    if (badMove) return;
    ++mistakes;
    SetBadMoveText(Language::Message(Language::WRONG_MOVE));
    if (MAT_Mistakes != nullptr)
        MAT_Mistakes->material.emplace().floats["_ActiveElm"] = static_cast<float>(mistakes);
    badMove = true;
}

// Keeps `mistakes`, so the count towards MAX_MISTAKES runs on through the puzzle.
void Puzzle::ResetMove() {
    badMove = false;
    SetBadMoveText("");
}

bool Puzzle::IsCpuTurn() const {
    return game != nullptr && IsCpuTurn(game->Player());
}

void Puzzle::MakeMove(int player) {
    if (game == nullptr) return;
    const Moves* entry = NextEntry(player);
    if (entry == nullptr) return;
    Piece* piece = entry->type >= 0 ? game->ReservePiece(player, entry->type)
                                    : game->GetPiece(entry->originalPos);
    // A drop keeps its square in originalPos; destinationPos matters only for a move.
    const Vec2i target = entry->type >= 0 ? entry->originalPos : entry->destinationPos;
    const bool reply = IsCpuTurn(player);
    // The script's own turns (its replies and the entries it plays for the person) are played
    // only when the rules allow them there.
    if ((reply || entry->automatic) && !game->IsLegalNow(piece, target)) {
        game->PUZZLE_RefuseScript(AuthoredError(sourceName, entry->line, "illegal turn"));
        return;
    }
    if (piece == nullptr) {
        platform::LogError("the puzzle's script has no piece for its entry " +
                           std::to_string(EntryIndex(player)));
        return;
    }
    // Before a person's entry that the script plays too, the reply lands at once, so that
    // the next entry does not meet a move still being animated.
    const int replyIndex = EntryIndex(player);
    const bool chained = reply && [&] {
        const int next = replyIndex + 1;
        return !moves.empty() && next < static_cast<int>(moves.front().size()) &&
               moves.front()[next].automatic;
    }();
    // progress still points at this entry while the piece moves, and a refused move returns before
    // it is counted.
    if (!game->MovePiece(piece, target, chained)) return;
    // Only a reply goes on from here, which also ends the recursion through MakeAutoMove after one
    // entry of the person.
    if (!reply) return;
    ++progress;
    // The person's right move has been answered: its "Right move!" does not stay for the
    // next one.
    if (!badMove) SetBadMoveText("");
    if (MakeAutoMove(humanPlayer)) return;
    // The person stays blocked until ShowTip sets canMove again, after SCRIPT_DELAY or at once
    // when no engine runs timers.
    canMove = false;
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(game, SHOW_TIP_TIMER, SCRIPT_DELAY,
                                                [this] { ShowTip(); });
    else
        ShowTip();
}

// True means that an automatic entry was due, even if MakeMove could not play it.
bool Puzzle::MakeAutoMove(int player) {
    const Moves* entry = NextEntry(player);
    if (entry == nullptr || !entry->automatic) return false;
    MakeMove(player);
    return true;
}

void Puzzle::ShowTip() {
    // Set before the search, because the person must be let in even when no tip belongs to this
    // progress.
    canMove = true;
    for (size_t i = 0; i < tips.size(); ++i)
        if (tips[i].moveid == progress) {
            currentTip = static_cast<int>(i);
            ShowTipBox(tips[i].spriteAtlasId, tips[i].text, false);
            return;
        }
}

// Walks the neighbouring tips of the current progress. With moveids 0, 0, 1 at progress 0 and
// currentTip 0, a step of 1 shows tip 1 with a way back; another step meets moveid 1, closes the
// box and leaves currentTip at 1.
void Puzzle::NextTip(int step) {
    const int i = currentTip + step;
    if (i < 0) return;
    if (i >= static_cast<int>(tips.size())) {
        ShowTipBox(-1, -1, false);
        return;
    }
    if (tips[i].moveid != progress) {
        if (step > 0) ShowTipBox(-1, -1, false);
        return;
    }
    currentTip = i;
    const int before = i - 1;
    const bool canGoBack = before >= 0 && tips[before].moveid == progress;
    ShowTipBox(tips[i].spriteAtlasId, tips[i].text, canGoBack);
}

void Puzzle::ShowTipBox(int spriteid, int messageid, bool canGoBack) {
    if (game != nullptr) game->ShowTipBox(spriteid, messageid, false, canGoBack);
}

void Puzzle::ShowMenu(bool show) {
    if (show) {
        ShowMenu(Language::Message(Language::GAME_PAUSED), "");
        return;
    }
    menuShown_ = false;
    SetActive(MENU_PuzzleEnded, false);
    SetActive(coll, false);
}

void Puzzle::ShowMenu(const std::string& title, const std::string& info) {
    // Returns before menuShown_ is set, so a puzzle without a menu node does not count as showing
    // one.
    if (MENU_PuzzleEnded == nullptr) return;
    ShowTipBox(-1, -1, false);  // the menu covers the board: no tip stays behind it
    SetLabel(MENU_Title, title);
    SetLabel(MENU_Info, info);
    menuShown_ = true;
    SetActive(MENU_PuzzleEnded, true);
    SetActive(coll, true);
}

void Puzzle::OnRoundEnded(bool tutorial) {
    if (game == nullptr) return;
    if (tutorial)
        game->TUTORIAL_OnRoundEnded();
    else
        game->PUZZLE_OnRoundEnded();
}

void Puzzle::OnGameEnded() {
    if (game != nullptr) game->PUZZLE_OnGameEnded();
}

void Puzzle::Remove(bool tutorial) {
    // The tutorial keeps its script and drops the menu; elsewhere the whole object goes.
    SetActive(MENU_PuzzleEnded, false);
    SetActive(coll, false);
    if (!tutorial) {
        SetActive(TEXT_BadMove, false);
        SetActive(TEXT_PuzzleName, false);
        SetActive(MAT_Mistakes, false);
    }
    // With the pointer cleared, later calls of ShowMenu and OfferPreviousPuzzle leave the menu
    // alone.
    MENU_PuzzleEnded = nullptr;
}

bool Puzzle::Load(bool tutorial) {
    loadError.clear();
    if (game == nullptr) {
        loadError = "no game to play the puzzle in";
        return false;
    }
    const bool read = game->ReadPuzzle(tutorial, loadError);
    if (!read) platform::LogError(loadError);
    return read;
}

}  // namespace stackmate
