/*
 * Takes a game or a position from the board into a study mode by way of a file. The content is
 * turned into text and written to the data folder, the shared settings are pointed at that file,
 * and the game scene is loaded anew. The settings are the only link between the old scene and the
 * new one, so they must be complete before the load. The menu's buttons start this path, and an
 * attachment on their row decides in each frame update which of them are shown.
 */
#include "ui/study_launch.h"

#include "game/game_manager.h"
#include "game/position_file.h"
#include "game/replay.h"
#include "platform/engine.h"
#include "review/position_text.h"
#include "review/review_game.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "ui/game_scene_builder.h"
#include "ui/game_scene_nodes.h"
#include "ui/hud_widgets.h"
#include "ui/review_panel.h"

namespace stackmate {

using platform::Node;

namespace {

constexpr std::string_view REVIEW_FILE = "Review/game.rpl";
constexpr std::string_view ANALYSIS_FILE = "Analysis/position.pzl";

// Writes `text` into the data folder's `file`; its path on disk.
std::optional<std::string> WriteStudyFile(std::string_view file, const std::string& text,
                                          std::string& error) {
    // Both tests come before the data folder is dereferenced below, as there may be no engine or
    // an engine without a folder.
    if (!platform::Engine::HasCurrent() || platform::Engine::Get().data == nullptr) {
        error = "no data folder";
        return std::nullopt;
    }
    platform::DataFolder& data = *platform::Engine::Get().data;
    // The folder is the part before the slash: "Review/game.rpl" gives "Review". It is created
    // before the write that needs it.
    data.CreateFolder(file.substr(0, file.find('/')));
    const std::optional<std::filesystem::path> path = data.Resolve(file);
    // The write is tried only when the name resolves to a path on disk, since that path is what
    // the settings need afterwards.
    if (!path || !data.Write(file, text)) {
        error = std::string(file) + " cannot be written";
        return std::nullopt;
    }
    return path->string();
}

// Leaves the game (and an online room) for the scene loaded anew.
void LoadGameScene(GameManager* game) {
    // With no running game there is nothing to leave and only the scene is loaded; OpenAnalysis
    // relies on this when it passes the shared instance.
    if (game != nullptr) {
        // Timers are cancelled ahead of the load so that none is left pending for a game on its
        // way out.
        game->CancelPendingTimers();
        if (game->Mode() == ONLINE && game->GetOnlineMatch() != nullptr)
            game->GetOnlineMatch()->CancelGame();
    }
    platform::Engine::Get().scenes.LoadScene(GAME_SCENE);
}

}  // namespace

// BuildReplayFile supplies the whole file and only the moves are replaced, when the game's replay
// is a Replay. A null or different replay makes the cast null, and the built file is returned as
// it is.
ReplayFile ReplayOfGame(const GameManager& game) {
    ReplayFile file = game.BuildReplayFile();
    if (const auto* replay = dynamic_cast<const Replay*>(game.GetReplay())) {
        // Without this the stored turns would be added after the moves already in the built file.
        file.moves.clear();
        for (const Replay::Moves& m : replay->moves)
            file.moves.push_back({m.type, m.originalPos, m.destinationPos, m.time});
    }
    return file;
}

std::string PositionTextOf(GameManager& game) {
    // The live table and reserves: a position set up in build mode has had no hand-over.
    return FormatPositionFile(PositionFileOf(game.Live().table, {game.Reserve(0), game.Reserve(1)},
                                             game.Player(), game.Format()));
}

// The file is written before any setting changes, so a failed write leaves the settings as they
// were.
bool OpenReview(GameManager& game, std::string& error) {
    const ReplayFile file = ReplayOfGame(game);
    const std::optional<std::string> path =
        WriteStudyFile(REVIEW_FILE, FormatReplayFile(file), error);
    GameSettings* settings = GameSettings::instance;
    if (!path || settings == nullptr) return false;
    settings->gamemode = REPLAY;
    // The settings object carries over from game to game, so the formation and the resumed flag of
    // an earlier one must be reset here.
    settings->formationFile.clear();
    settings->resumed = false;
    settings->sourcePath = *path;
    // The two study flags are set as a pair, one true and one false, or a review opened from an
    // analysis board would still count as analysis.
    settings->review = true;
    settings->analysis = false;
    // Format and tiles come from the replay file, so they match the recorded game and not the last
    // choice in the menu.
    settings->gameType = file.formatType;
    settings->tiles = file.tiles;
    LoadGameScene(&game);
    return true;
}

// Follows the order of OpenReview but takes text, so it needs no game to copy from.
bool OpenAnalysis(const std::string& positionText, int format, std::string& error) {
    const std::optional<std::string> path = WriteStudyFile(ANALYSIS_FILE, positionText, error);
    GameSettings* settings = GameSettings::instance;
    if (!path || settings == nullptr) return false;
    settings->gamemode = PUZZLE;
    settings->formationFile.clear();
    settings->resumed = false;
    settings->sourcePath = *path;
    settings->review = false;
    settings->analysis = true;
    settings->gameType = format;
    // The caller hands over only a format, so the tiles are derived from it.
    settings->tiles = FormatTiles(format);
    LoadGameScene(GameManager::instance);
    return true;
}

namespace {

// Keeps the menu's study row shown where it applies, whenever the menu is up.
class StudyButtons : public Node::Attachment {
  public:
    // BuildStudyButtons must fill all five pointers before Start, because Follow uses them without
    // null checks.
    Node* row = nullptr;
    Node* review = nullptr;
    Node* analyse = nullptr;
    Node* menu = nullptr;
    GameManager* game = nullptr;

    // The frame callback holds this object's address and has to go with it. The engine may already
    // be gone at that point, hence the test.
    ~StudyButtons() override {
        if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
    }
    void Start() {
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { Follow(); });
        // Runs once at once so the row is right before the first frame update.
        Follow();
    }
    // Works out visibility from the current mode and state alone. A finished puzzle shows only
    // Analyse, a running replay shows both, and a running build mode shows only Analyse.
    void Follow() {
        const GAME_TYPE mode = game->Mode();
        const bool ended = game->State() == ENDED;
        // The analysis board runs in puzzle mode, so the flag counts only there; Analyse is hidden
        // on it.
        const bool analysisBoard =
            mode == PUZZLE && GameSettings::instance != nullptr && GameSettings::instance->analysis;
        review->active = (ended && mode != PUZZLE && mode != TUTORIAL && mode != BUILDMODE &&
                          mode != PRACTICE) ||
                         mode == REPLAY;
        analyse->active =
            !analysisBoard && (ended || mode == REPLAY || mode == PUZZLE || mode == BUILDMODE);
        // Must come last, as it reads the two flags set above; an empty row is not shown.
        row->active = menu->active && (review->active || analyse->active);
    }
};

void ShowRefusal(GameManager& game, int message, const std::string& why) {
    game.ShowInfo(Format(Language::Message(message), {why}));
}

}  // namespace

// Needs the game-ended menu as the row's parent and adds nothing when the menu is missing.
void BuildStudyButtons(GameSceneParts& parts, GameManager& game) {
    UserInterface* ui = parts.ui;
    if (ui == nullptr || ui->MENU_GameEnded == nullptr) return;
    Node* menu = ui->MENU_GameEnded;
    Node* row = menu->AddChild("MENU_Study");
    row->localPosition = {0, -320, 0};
    row->sortingOrder = kMenuOrder + 1;
    row->image.emplace();
    row->image->tint = kPanelColor;
    row->image->size = {440, 64};
    // The click handlers outlive this call, so they copy plain pointers and do not refer to its
    // locals. The game and canvas must outlive the buttons.
    GameManager* g = &game;
    Node* canvas = parts.canvas;
    StudyButtons& buttons = row->Attach<StudyButtons>();
    buttons.row = row;
    buttons.menu = menu;
    buttons.game = g;
    // Two buttons 200 wide, centred at -108 and 108, leave a gap of 16 between them and 12 at each
    // end of the 440 wide row.
    buttons.review = AddButton(row, "BUTTON_Review", Language::REVIEW, {-108, 0, 0}, {200, 44},
                               kMenuOrder + 2, [g, canvas] {
                                   g->ShowMenu(false);
                                   // A replay is reviewed where it stands.
                                   if (ReviewPanel* panel = canvas->FindAttached<ReviewPanel>()) {
                                       panel->Start();
                                       return;
                                   }
                                   std::string error;
                                   if (!OpenReview(*g, error))
                                       ShowRefusal(*g, Language::REVIEW_REFUSED, error);
                               });
    buttons.analyse = AddButton(row, "BUTTON_Analyse", Language::ANALYSE, {108, 0, 0}, {200, 44},
                                kMenuOrder + 2, [g] {
                                    g->ShowMenu(false);
                                    std::string error;
                                    if (!OpenAnalysis(PositionTextOf(*g), g->Format(), error))
                                        ShowRefusal(*g, Language::POSITION_NOT_PASTED, error);
                                });
    // Comes after all the fields are set, because Start calls Follow straight away.
    buttons.Start();
}

}  // namespace stackmate
