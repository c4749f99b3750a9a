// Puzzles, the tutorial and build mode: reading a script into the board, the script's turns,
// the end of a puzzle, the tips, and saving a built position as a custom puzzle.
#include <string>
#include <vector>

#include "game/data_file_name.h"
#include "game/game_manager.h"
#include "game/live_legal.h"
#include "game/position_file.h"
#include "game/puzzle.h"
#include "game/puzzle_file.h"
#include "game/text_lines.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "rules/draw_rules.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"

namespace stackmate {

namespace {

constexpr std::string_view PUZZLE_FOLDER = "Puzzles";
constexpr std::string_view PUZZLE_EXTENSION = "pzl";
constexpr const char* TUTORIAL_RESOURCE = "Tutorial/Tutorial";
constexpr const char* PUZZLE_LIST_RESOURCE = "Puzzles/Puzzles_List";
constexpr const char* SCRIPT_MOVE_TIMER = "PUZZLE_MakeCpuMove";
constexpr const char* SHOW_MENU_TIMER = "PUZZLE_ShowMenu";
// The script's reply and the menu at the end of a puzzle both wait this long.
constexpr double SCRIPT_DELAY = 1.0;

// Null when no engine is running, so callers test the result before they read or write a
// preference.
platform::PreferenceStore* Store() {
    return platform::Engine::HasCurrent() ? platform::Engine::Get().preferences.get() : nullptr;
}

std::optional<std::string> LoadResource(const std::string& name) {
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().text == nullptr)
        return std::nullopt;
    return platform::Engine::Get().text->Load(name);
}

// The parts of a numbered puzzle's name: "Puzzle_12" is ("Puzzle", 12); nothing else.
std::optional<std::pair<std::string, int>> PuzzleNumber(const std::string& name) {
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const std::string rest = name.substr(underscore + 1);
    int number = 0;
    // The number ends at a second underscore, if there is one: "Puzzle_12_b" gives "12_b" after
    // the first underscore, then 12. A name with no underscore, or with no number after it, is not
    // a numbered puzzle.
    if (!ParseAuthoredInt(rest.substr(0, rest.find('_')), number)) return std::nullopt;
    return std::make_pair(name.substr(0, underscore), number);
}

// The resource of the tutorial or of the numbered puzzle the settings name.
std::string ResourceName(bool tutorial, const GameChoices& settings) {
    return tutorial ? TUTORIAL_RESOURCE : "Puzzles/" + settings.formationFile;
}

// The puzzle's text and where it comes from: the command line's file, the resource, or the
// player's own puzzle (which makes the script a custom one). False with `error` when it cannot
// be read.
bool ReadPuzzleText(bool tutorial, Puzzle& script, const GameChoices& settings, std::string& text,
                    std::string& source, std::string& error) {
    // A path from the command line wins over the settings, and a failure to read it is final:
    // neither the resources nor the player's folder is tried afterwards.
    if (!script.sourcePath.empty()) {
        source = script.sourcePath;
        return ReadAuthoredFile(script.sourcePath, text, error);
    }
    source = ResourceName(tutorial, settings);
    if (std::optional<std::string> resource = LoadResource(source)) {
        text = std::move(*resource);
        return true;
    }
    // The player's folder is looked in after the resources, so a player's puzzle that shares its
    // name with a resource is not reached.
    const std::optional<std::string> file =
        DataFileName(PUZZLE_FOLDER, settings.formationFile, PUZZLE_EXTENSION);
    const std::optional<std::string> own =
        file ? platform::Engine::Get().data->Read(*file) : std::nullopt;
    if (!own) {
        error = "puzzle " + settings.formationFile + " not found";
        return false;
    }
    text = *own;
    source = *file;
    // The flag keeps the puzzle out of the numbered titles, the solved marks and NextPuzzle, and
    // it is one of the conditions for recording a solution.
    script.custom = true;
    return true;
}

// A numbered puzzle of the game's own is titled by its line of the puzzle list; the settings
// learn how many there are.
void NameNumberedPuzzle(Puzzle& script, GameChoices& settings) {
    if (script.custom || !script.sourcePath.empty()) return;
    if (const auto number = PuzzleNumber(settings.formationFile)) {
        const std::optional<std::string> list = LoadResource(PUZZLE_LIST_RESOURCE);
        const std::vector<std::string_view> titles =
            list ? SplitLines(*list) : std::vector<std::string_view>{};
        // The number is a zero-based index into the list: "Puzzle_0" takes the first line. A
        // number past the end leaves the name as it was.
        if (number->second >= 0 && number->second < static_cast<int>(titles.size()))
            script.SetName(std::string(titles[number->second]));
    }
    // Zero stands for "not counted yet"; a count already in the settings is kept.
    if (settings.puzzles == 0) settings.puzzles = GameManager::PuzzleCount();
}

}  // namespace

// Null both when there is no puzzle object and when the object is of another type, which is why
// the callers test it.
Puzzle* GameManager::Script() const {
    return dynamic_cast<Puzzle*>(puzzle);
}

int GameManager::PuzzleCount() {
    const std::optional<std::string> list = LoadResource(PUZZLE_LIST_RESOURCE);
    if (!list) return 0;
    std::vector<std::string_view> lines = SplitLines(*list);
    // A final newline leaves one empty line after the last title; it must not count as a puzzle,
    // or NextPuzzle would step one past the end.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return static_cast<int>(lines.size());
}

// Fills the board and the script from one puzzle, in a fixed order: text, rules, pieces, reserves,
// script, titles. Text that cannot be read or parsed fails before the rules and pieces are
// touched. A refused position fails later, when the new rules already stand.
bool GameManager::ReadPuzzle(bool tutorial, std::string& error) {
    Puzzle* script = Script();
    GameChoices* settings = Settings();
    if (script == nullptr || settings == nullptr) {
        error = "no puzzle to read into";
        return false;
    }
    script->OnPuzzleStarted();
    // Cleared on each reading, since ReadPuzzleText sets it for a player's own puzzle and does not
    // clear it for the others.
    script->custom = false;
    std::string source;
    PuzzleFile file;
    // A puzzle handed over already parsed skips the reading; its source then serves to name the
    // place in error messages.
    if (script->given) {
        source =
            !script->sourcePath.empty() ? script->sourcePath : ResourceName(tutorial, *settings);
        file = *script->given;
    } else {
        std::string text;
        if (!ReadPuzzleText(tutorial, *script, *settings, text, source, error) ||
            !ParsePuzzleFile(text, source, file, error))
            return false;
    }
    // The rules come first because the board size they set bounds the squares that
    // PlacePuzzlePieces accepts.
    UsePuzzleRules(file, *script);
    if (!PlacePuzzlePieces(file.position, source, error)) return false;
    // Reserves are cut down after the placing, because the pieces on the board are drawn from
    // those same reserves.
    KeepPuzzleReserves(file.position);
    script->Fill(file, source);
    if (!tutorial) NameNumberedPuzzle(*script, *settings);
    // Runs after the numbered title is set, so that a title from the trainer replaces it.
    if (!tutorial) TRAINER_Begin(*script);
    return true;
}

void GameManager::UsePuzzleRules(const PuzzleFile& file, Puzzle& script) {
    state_.live.formatType = file.position.format;
    state_.live.table.tiles = FormatTiles(Format());
    UseFormatPatterns();
    CreateBoardView();
    // The script plays the person's side; the scene's computer player answers for the other.
    const int side = file.position.side;
    // Both seats are emptied first, so that a computer player from the puzzle before does not stay
    // on the person's side. With side 0 for the person, the computer takes seat 1; in analysis
    // both seats stay empty.
    CPU = {nullptr, nullptr};
    if (!script.analysis) CPU[OtherPlayer(side)] = sceneComputerPlayer;
    if (sceneComputerPlayer != nullptr) sceneComputerPlayer->SetTiles(Tiles());
    script.humanPlayer = side;
    script.freeMoves = file.IsFreeGame();
}

// Places the pieces in the order of the file's lines, taking each from its owner's pool. The first
// bad line undoes the whole placement, so the position is either complete or not there at all.
bool GameManager::PlacePuzzlePieces(const PositionFile& position, const std::string& source,
                                    std::string& error) {
    std::vector<Piece*> placed;
    // Takes back what was placed so far and returns false, so a check can return its result
    // directly. Ordinary pieces go back into their owner's reserve, where a later reading finds
    // them again; promoted pawns go to their own container and must not enter the reserve.
    auto refuse = [&](int line, const std::string& what) {
        error = AuthoredError(source, line, what);
        for (Piece* piece : placed) {
            if (const std::optional<Vec3i> at = state_.live.Find(piece))
                state_.live.SetCell(*at, nullptr);
            if (piece->type == PROMOTED_PAWN) {
                MoveToContainer(piece, PieceContainer::PROMOTED);
                continue;
            }
            MoveToContainer(piece, PieceContainer::UNPLACED);
            state_.unassignedPieces[piece->owner].Add(piece);
        }
        return false;
    };
    std::array<int, 2> kingsPlaced{};
    // The number of pieces on each square so far, which is also the only tier the next piece there
    // may have. A line for tier 1 of a square is accepted after the line for its tier 0, and
    // refused before it.
    std::array<std::array<int, MAX_TILES>, MAX_TILES> height{};
    for (const PositionFile::PieceLine& p : position.pieces) {
        // Must come before the tower check, which uses x and y as indexes into the height table.
        if (p.x < 0 || p.y < 0 || p.x >= Tiles() || p.y >= Tiles())
            return refuse(p.line, "the square is off the board");
        if (p.tier != height[p.x][p.y]) return refuse(p.line, "the tier is not the tower's top");
        // A promoted pawn comes from the pool that promotions take theirs from, on the board
        // that promotes.
        if (p.type == PROMOTED_PAWN && Tiles() != PROMOTION_TILES)
            return refuse(p.line, "a promoted pawn stands only on the board that promotes");
        Piece* piece = p.type == PROMOTED_PAWN ? GetPromotedPiece(p.owner)
                                               : state_.unassignedPieces[p.owner].GetByType(p.type);
        if (piece == nullptr)
            return refuse(p.line, "side " + std::to_string(p.owner) + " has no " +
                                      std::string(PieceTypeName(p.type)) + " left for this line");
        ++height[p.x][p.y];
        if (p.type == KING) ++kingsPlaced[p.owner];
        MoveToContainer(piece, PieceContainer::BOARD);
        state_.live.SetCell({p.x, p.y, p.tier}, piece);
        SetPieceRotation(piece, HasComputer(0) ? 180.0f : 0.0f);
        placed.push_back(piece);
    }
    if (!placed.empty() && (kingsPlaced[0] != 1 || kingsPlaced[1] != 1))
        return refuse(0, "each side needs exactly one king");
    return true;
}

// Moves what a side has beyond the puzzle's reserve to the captured pieces. With 5 pawns left and
// 2 to keep, three passes take 3 away; with fewer left than the puzzle keeps, nothing is added.
// The keep counts are stored one column below the piece type.
void GameManager::KeepPuzzleReserves(const PositionFile& position) {
    for (int owner = 0; owner < 2; ++owner)
        for (int type = PAWN; type <= GENERAL; ++type)
            while (state_.unassignedPieces[owner].PiecesLeft(type) >
                   position.reserveKeep[owner][type - 1])
                MoveToContainer(state_.unassignedPieces[owner].GetByType(type),
                                PieceContainer::CAPTURED);
}

// Decides who acts after a turn, and the order of the tests matters: failure, completion, the
// trainer's solution, the computer's answer, and last the script's own next move.
void GameManager::PUZZLE_OnRoundEnded() {
    Puzzle* script = Script();
    if (script == nullptr) return;
    // With no movable piece left the failure is not declared here; the tests below decide how the
    // game ends.
    if (script->IsFailed() && !state_.movablePieces.empty()) {
        state_.live.game_state = ENDED;
        script->ended = true;
        CancelPendingTimers();
        script->ShowMenu(Language::Message(Language::DEFEAT),
                         Language::Message(Language::CHALLENGE_FAILED));
        return;
    }
    if (script->IsCompleted()) {
        PUZZLE_OnGameEnded();
        return;
    }
    // Must come before the computer's answer: it has taken the wrong move back and scheduled the
    // script's move itself, so a reply now would play into a position that is gone.
    if (TRAINER_ShowSolution()) return;
    if (script->IsBadMove() || script->freeMoves) {
        // The computer answers: it refutes a wrong move, or plays the free game. A side
        // with nothing to play has lost (or drawn) as in any game.
        if (!SideCanPlay()) {
            EndWithoutMoves();
            return;
        }
        CPU_OnRoundEnded(CPU[Player()]);
        return;
    }
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, SCRIPT_MOVE_TIMER, SCRIPT_DELAY,
                                                [this] { PUZZLE_MakeCpuMove(); });
}

// Runs from a timer as well as directly from the tutorial, and the game may have ended while the
// timer waited, so the state is tested again here.
void GameManager::PUZZLE_MakeCpuMove() {
    if (Puzzle* script = Script(); script != nullptr && state_.live.game_state != ENDED)
        script->MakeMove(Player());
}

// Ends a puzzle whose script cannot be played. It counts neither as solved nor as a trainer's try,
// and the reason is kept in the script as well as shown in the menu.
void GameManager::PUZZLE_RefuseScript(const std::string& why) {
    platform::LogError(why);
    state_.live.game_state = ENDED;
    CancelPendingTimers();
    Puzzle* script = Script();
    if (script == nullptr) return;
    script->ended = true;
    script->solved = false;
    script->scriptError = why;
    script->ShowMenu(Language::Message(Language::PUZZLE_UNREADABLE), why);
}

// Ends the puzzle, records the result and schedules the menu. A completed script has no end reason
// and counts as solved. Otherwise the side to move is taken as the loser: with the person on side
// 0 and side 1 to move after a mate, the puzzle is solved; after a repetition it is not.
void GameManager::PUZZLE_OnGameEnded() {
    Puzzle* script = Script();
    state_.live.game_state = ENDED;
    // Comes before the menu is scheduled below; done later, it would cancel the menu's timer too.
    CancelPendingTimers();
    if (script == nullptr) return;
    script->ended = true;
    // Solved when the script completed, or when the game ended with the person's side the
    // winner (a draw, a loss, leaving or conceding is not solved).
    script->solved = !state_.endReason || (*state_.endReason != REPETITION &&
                                           OtherPlayer(Player()) == script->humanPlayer);
    // Has no effect when a wrong move already counted this try, so a puzzle solved after a mistake
    // stays a failure.
    if (IsTrainerPuzzle()) TRAINER_CountTry(script->solved);
    const GameChoices* settings = Settings();
    // Marks are kept by number alone, so a player's own puzzle or a file from the command line
    // must not set one: a custom "Puzzle_3" would otherwise mark the game's number 3.
    if (script->solved && !script->custom && script->sourcePath.empty() && settings != nullptr)
        if (const auto number = PuzzleNumber(settings->formationFile)) {
            Preferences::MarkPuzzleSolved(number->second);
            if (platform::PreferenceStore* store = Store()) store->Flush();
        }
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, SHOW_MENU_TIMER, SCRIPT_DELAY,
                                                [this] { PUZZLE_ShowMenu(); });
}

void GameManager::PUZZLE_ShowMenu() {
    Puzzle* script = Script();
    if (script == nullptr) return;
    if (IsTrainerPuzzle()) {
        const auto [title, info] = TRAINER_EndMenu();
        script->ShowMenu(title, info);
        return;
    }
    if (script->solved)
        script->ShowMenu(Language::Message(Language::VICTORY),
                         Language::Message(Language::CHALLENGE_SUCCESS));
    else
        script->ShowMenu(Language::Message(Language::DEFEAT),
                         Language::Message(Language::CHALLENGE_FAILED));
}

// Restarts the scene with the numbered puzzle that lies step places away. Custom puzzles and names
// without a number have no neighbours, so nothing happens for them.
void GameManager::NextPuzzle(int step) {
    Puzzle* script = Script();
    GameChoices* settings = Settings();
    if (script == nullptr || script->custom || settings == nullptr) return;
    // A trainer's run goes on only forwards, to a puzzle of its own choosing.
    if (IsTrainerPuzzle()) {
        if (step > 0) TRAINER_Next();
        return;
    }
    const auto number = PuzzleNumber(settings->formationFile);
    if (!number) return;
    const int next = number->second + step;
    if (settings->puzzles == 0) settings->puzzles = PuzzleCount();
    // There is no wrapping at either end: with 30 puzzles, a step of 1 from number 29 gives 30 and
    // is ignored, as is a step of -1 from 0.
    if (next < 0 || next >= settings->puzzles) return;
    // Set before the restart, since a puzzle is read by the name in the settings. Anything after
    // the number is dropped: one step on from "Puzzle_12_b" is "Puzzle_13".
    settings->formationFile = number->first + "_" + std::to_string(next);
    // Animation, landing and timers are stopped before the restart, so that nothing begun on the
    // old board acts on the new one.
    StopAnimation();
    AbortLanding();
    CancelPendingTimers();
    OnGameRestarted(false);
    script->ShowMenu(false);
}

// Unlike in a puzzle, a wrong move is taken back at once, with no answer from the computer. An
// automatic move follows without delay; any other script move waits for the timer.
void GameManager::TUTORIAL_OnRoundEnded() {
    Puzzle* script = Script();
    if (script == nullptr) return;
    if (script->IsCompleted()) {
        OnGameEnded(MATE);
        return;
    }
    if (script->IsBadMove()) {
        Undo();
        return;
    }
    if (script->IsAutoMove()) {
        PUZZLE_MakeCpuMove();
        return;
    }
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, SCRIPT_MOVE_TIMER, SCRIPT_DELAY,
                                                [this] { PUZZLE_MakeCpuMove(); });
}

// Moves from tip number value by step, or closes the tips. In practice and replay mode, skipping
// stores a flag that TUTORIAL_ShowTip reads, so those tips stay away in later games; the tutorial
// leaves its tips to the script and ignores skip.
void GameManager::TUTORIAL_NextTip(int value, int step, bool skip) {
    platform::PreferenceStore* store = Store();
    auto close = [this] {
        replayTipShown = false;
        Notify(&GameObserver::OnTip, -1, -1, false, false);
    };
    switch (Mode()) {
        case PRACTICE:
            if (skip && store != nullptr) store->SetInt(Preferences::KEY_TUTORIAL_PRACTICE, 1);
            close();
            return;
        case REPLAY: {
            if (skip) {
                if (store != nullptr) store->SetInt(Preferences::KEY_TUTORIAL_REPLAY, 1);
                close();
                return;
            }
            const int next = value + step;
            // Stepping past either end closes the tips: from the first tip, a step of -1 falls
            // below the range.
            if (next < Language::TUTORIAL_REPLAY_START || next > Language::TUTORIAL_REPLAY_END) {
                close();
                return;
            }
            Notify(&GameObserver::OnTip, 0, next, true, next != Language::TUTORIAL_REPLAY_START);
            return;
        }
        case TUTORIAL:
            if (Puzzle* script = Script()) script->NextTip(step);
            return;
        default:
            close();
    }
}

void GameManager::TUTORIAL_ShowTip(int spriteid, int messageid) {
    const GameChoices* settings = Settings();
    if (settings != nullptr && settings->resumed) return;
    const platform::PreferenceStore* store = Store();
    // Without a preference store nothing counts as seen, so the tips are shown again.
    auto seen = [store](const char* key) { return store != nullptr && store->GetInt(key) > 0; };
    if (Mode() == PRACTICE && seen(Preferences::KEY_TUTORIAL_PRACTICE)) return;
    if (Mode() == REPLAY && seen(Preferences::KEY_TUTORIAL_REPLAY)) return;
    replayTipShown = Mode() == REPLAY;
    Notify(&GameObserver::OnTip, spriteid, messageid, true, false);
}

// Tells the observers only when a replay tip is open, so a tip of another kind is not closed by
// it.
void GameManager::REPLAY_CloseTips() {
    if (!replayTipShown) return;
    replayTipShown = false;
    Notify(&GameObserver::OnTip, -1, -1, false, false);
}

bool GameManager::BUILDMODE_CanSaveChallenge() const {
    // Both sides on the board, each with its king, so that the puzzle can be played.
    return PiecesCount()[0] > 0 && state_.live.table.piecesCount[1] > 0 &&
           state_.live.KingSquare(0).x >= 0 && state_.live.KingSquare(1).x >= 0;
}

bool GameManager::BUILDMODE_SaveChallenge(const std::string& name) {
    // Cleared first, so that a refusal below does not leave the error of an earlier write
    // standing.
    lastWriteError_.clear();
    if (!BUILDMODE_CanSaveChallenge()) return false;
    const std::optional<std::string> file = DataFileName(PUZZLE_FOLDER, name, PUZZLE_EXTENSION);
    if (!file) {
        platform::LogError("puzzle name refused: " + name);
        return false;
    }
    platform::DataFolder& data = *platform::Engine::Get().data;
    data.CreateFolder(PUZZLE_FOLDER);
    if (data.Exists(*file)) return false;  // a saved puzzle is never overwritten
    return WritePuzzleFile(*file);
}

// Writes the position as text: a head line with piece count, side, mode and perhaps format, then
// two reserve lines, then one line per piece with type, owner, x, y and tier. Lower tiers must
// come first, because PlacePuzzlePieces refuses a piece whose tower is not yet built up to it.
std::string GameManager::PuzzleText() const {
    std::string lines;
    int count = 0;
    // Bottom tiers first, so that the text reads back tower by tower.
    for (int tier = 0; tier < 3; ++tier)
        for (const Piece* piece : state_.pieces) {
            const std::optional<Vec3i> at = state_.live.Find(piece);
            // Pieces off the board have no square and are left out, so the count in the head line
            // matches the lines written.
            if (!at || at->z != tier) continue;
            lines += '\n' + std::to_string(piece->type) + " " + std::to_string(piece->owner) + " " +
                     std::to_string(at->x) + " " + std::to_string(at->y) + " " +
                     std::to_string(at->z);
            ++count;
        }
    // Each side's reserve line: what is left in it when the build keeps the reserves.
    std::string reserves;
    for (int side = 0; side < 2; ++side) {
        for (int type = PAWN; type <= GENERAL; ++type)
            reserves += std::to_string(BuiltReserve(side, type)) + " ";
        reserves += "\n";
    }
    // Each piece line brings its own leading newline, so the one after the second reserve line is
    // removed; otherwise an empty line would stand between them.
    reserves.pop_back();
    // The person plays side 0 in a free game; the format follows the rules of the build.
    std::string head = std::to_string(count) + " 0 " + std::to_string(PuzzleFile::FREE_GAME);
    if (Format() != 0) head += " " + std::to_string(Format());
    return head + "\n" + reserves + lines;
}

// Zero for a build that does not keep its reserves; when such a puzzle is read, KeepPuzzleReserves
// moves the unplaced pieces to the captured ones.
int GameManager::BuiltReserve(int side, int type) const {
    if (!buildKeepsReserves) return 0;
    return static_cast<int>(state_.unassignedPieces[side].unassigned[type].size());
}

// Tells whether the built position would be over before the first turn. The answer is empty when
// it can be played, and also when it cannot be saved yet.
std::string GameManager::BUILDMODE_EndWarning() const {
    if (!BUILDMODE_CanSaveChallenge()) return "";
    std::array<int, 2> material{};
    LiveLegalPosition position;
    position.patterns = pieceType;
    position.formatType = Format();
    // Side 0 is the one to move, as in the head line that PuzzleText writes.
    position.side = 0;
    for (int tier = 0; tier < 3; ++tier)
        for (const Piece* piece : state_.pieces)
            if (const std::optional<Vec3i> at = state_.live.Find(piece); at && at->z == tier) {
                position.pieces.push_back({piece->type, piece->owner, at->x, at->y, at->z});
                ++material[piece->owner];
            }
    for (int side = 0; side < 2; ++side)
        for (int type = PAWN; type <= GENERAL; ++type) {
            position.reserve[side][type] = BuiltReserve(side, type);
            // Kept reserves count as material, so a nearly empty board with a full reserve is not
            // bare.
            material[side] += position.reserve[side][type];
        }
    if (material[0] <= BARE_MATERIAL_PIECES && material[1] <= BARE_MATERIAL_PIECES)
        return Language::Message(Language::BUILD_ENDS_BARE);
    // The last two lines are "check N" and "total N": no turn at all ends the game.
    const std::vector<std::string> lines = LiveLegalTurnLines(position);
    if (lines.size() > 2) return "";
    // With just two lines left, the first is the check line: "check 0" means no turn without
    // check, and any other number means mate.
    const bool check = lines.front() != "check 0";
    return Language::Message(check ? Language::BUILD_ENDS_MATE : Language::BUILD_ENDS_NO_TURN);
}

// Holds for a free puzzle from the player's own folder with at least one turn played. That turn
// matters: PUZZLE_RecordSolution rounds the number of turns down and relies on it not being zero.
bool GameManager::PUZZLE_CanRecordSolution() const {
    const Puzzle* script = Script();
    return Mode() == PUZZLE && script != nullptr && script->custom && script->freeMoves &&
           !script->analysis && script->sourcePath.empty() && !state_.playerTurns.empty();
}

// Turns a free puzzle into a scripted one. The file is read again for its starting position and
// tips, and the turns played since are added as its one case.
bool GameManager::PUZZLE_RecordSolution() {
    lastWriteError_.clear();
    const GameChoices* settings = Settings();
    if (!PUZZLE_CanRecordSolution() || settings == nullptr) return false;
    const std::optional<std::string> file =
        DataFileName(PUZZLE_FOLDER, settings->formationFile, PUZZLE_EXTENSION);
    const std::optional<std::string> text =
        file ? platform::Engine::Get().data->Read(*file) : std::nullopt;
    PuzzleFile puzzle;
    std::string error;
    if (!text || !ParsePuzzleFile(*text, *file, puzzle, error)) {
        lastWriteError_ = text ? error : "the puzzle file cannot be read";
        return false;
    }
    // The case ends with a turn of the person's (the side that moves first).
    size_t entries = state_.playerTurns.size();
    // After 4 turns the last is the opponent's, so 3 are kept; 3 stay 3, and 1 stays 1.
    if (entries % 2 == 0) --entries;
    puzzle.position.mode = -1;  // scripted from now on
    std::string out = FormatPositionFile(puzzle.position);
    for (const PuzzleTip& tip : puzzle.tips)
        out += stackmate::Format("0 {0} {1} {2}\n", {static_cast<long long>(tip.moveid),
                                                     static_cast<long long>(tip.picture),
                                                     static_cast<long long>(tip.text)});
    // Counts the person's turns, not the lines that follow: 3 entries are two turns of the person
    // with one answer between them, so 2 is written.
    out += std::to_string((entries + 1) / 2) + "\n";
    for (size_t i = 0; i < entries; ++i) {
        const PlayerTurns& t = state_.playerTurns[i];
        // A line starting with 0 puts a new piece of the given type on a square; one starting with
        // 1 moves from the first square to the second.
        if (t.type == NEW_PIECE)
            out += stackmate::Format("0 {0} {1} {2}\n", {static_cast<long long>(t.piece->type),
                                                         static_cast<long long>(t.originalPos.x),
                                                         static_cast<long long>(t.originalPos.y)});
        else
            out += stackmate::Format(
                "1 {0} {1} {2} {3}\n",
                {static_cast<long long>(t.originalPos.x), static_cast<long long>(t.originalPos.y),
                 static_cast<long long>(t.destinationPos.x),
                 static_cast<long long>(t.destinationPos.y)});
    }
    // What is written must read back as a scripted puzzle before it replaces the free one.
    PuzzleFile check;
    if (!ParsePuzzleFile(out, *file, check, error) || check.IsFreeGame() || check.cases.empty()) {
        lastWriteError_ = error;
        return false;
    }
    return WriteDataFile(*file, out);
}

bool GameManager::WritePuzzleFile(const std::string& file) {
    return WriteDataFile(file, PuzzleText());
}

}  // namespace stackmate
