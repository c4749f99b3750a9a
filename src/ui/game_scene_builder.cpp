#include "ui/game_scene_builder.h"

#include <functional>
#include <string>

#include "game/board_size_of_file.h"
#include "game/computer_players_setup.h"
#include "game/data_file_name.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/puzzle.h"
#include "game/replay.h"
#include "online/multiplayer.h"
#include "platform/engine.h"
#include "platform/pictures.h"
#include "scene/ai_battle.h"
#include "scene/looks.h"
#include "scene/piece_nodes.h"
#include "scene/scene_link.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "settings/sound_manager.h"
#include "ui/analysis_panel.h"
#include "ui/dialog2_box.h"
#include "ui/game_dialogs.h"
#include "ui/game_scene_layout.h"
#include "ui/game_scene_nodes.h"
#include "ui/key_shortcuts.h"
#include "ui/menu_scene.h"
#include "ui/mode_panels.h"
#include "ui/move_list.h"
#include "ui/piece_pictures.h"
#include "ui/review_panel.h"
#include "ui/study_launch.h"

namespace stackmate {

namespace {

// The process-wide online client plays through this scene's controller and shows its dialogs
// in this scene's message dialog.
void ConnectOnlineMatch(GameSceneParts& parts, GameManager& game) {
    Multiplayer* online = Multiplayer::instance;
    Dialog2Box& dialog = parts.canvas->Attach<Dialog2Box>();
    game.SetMessageDialog(&dialog);
    if (online == nullptr) return;
    game.SetOnlineMatch(online);
    online->dialog = &dialog;
    // The HUD answers the search, no-opponent and disconnection dialogs through these; the
    // reconnecting dialog's cancel is answered here.
    UserInterface* ui = parts.ui;
    ui->operations.cancelOnline = [online] { online->CancelGame(); };
    ui->operations.reconnect = [online] { online->Reconnect(); };
    ui->operations.openCommunity = [online] {
        online->OnDialogResponse(DIALOG_NO_OPPONENT, true, false, {});
    };
    dialog.SetListener([online, ui](int id, bool response, const std::string&) {
        if (id != DIALOG_RECONNECTING) return;
        if (ui->coll != nullptr) ui->coll->active = false;
        online->OnDialogResponse(id, response, true, [ui] { ui->MainMenu(); });
    });
}

}  // namespace

GameManager* BuildGameScene(platform::Scene& scene,
                            const std::function<void(GameManager&)>& beforeStart) {
    if (platform::Engine::Get().drawsPictures) EnsureGamePictures();
    const GameSettings* settings = GameSettings::instance;
    // A puzzle or a replay brings its own board size.
    const int tiles = settings != nullptr ? BoardSizeOfNextGame(*settings) : 9;
    GameSceneParts parts = BuildGameSceneNodes(scene, tiles);

    GameManager& game = scene.root.AddChild("GameManager")->Attach<GameManager>();
    if (game.IsInert() || !LoadGameData(game)) return nullptr;

    ConnectScene(game, {parts.table, parts.menus, parts.ui, parts.views});
    for (GameObserver* view : parts.GameViews())
        game.AddObserver(*view);
    game.SetBattleControls(parts.aiBattle);
    game.SetCoordinateLabels({parts.grid->Find("0"), parts.grid->Find("1")});
    InstallComputerPlayers(game, scene.root);
    UserInterface* ui = parts.ui;
    ConnectGameDialogs(*ui, game);
    parts.views->showGrid = platform::Engine::Get().preferences->GetInt("Coordinates") != 0;

    ConnectOnlineMatch(parts, game);
    ConnectGameController(parts, &game, [&game] { game.TutorTips(); });
    // The modes' own pieces: only the mode being started gets its object.
    const int startMode = settings != nullptr ? settings->gamemode : VERSUS_PLAYER;
    if (startMode == REPLAY) {
        Replay& replay = BuildReplayPanel(parts.canvas, game);
        // A finished game opened for its review comes as a file of its own.
        if (!settings->sourcePath.empty()) replay.sourcePath = settings->sourcePath;
        game.SetReplay(&replay);
        // Stepping back through a stored game keeps its later turns in view (a resumed game
        // is played on from its newest turn as any game).
        parts.moveList->keepUndoneTurns = !settings->resumed;
    }
    if (startMode == PUZZLE || startMode == TUTORIAL) {
        Puzzle& puzzle = BuildPuzzlePanel(parts.canvas, game);
        // The analysis board's position comes as a file of its own.
        if (startMode == PUZZLE && settings != nullptr) {
            puzzle.sourcePath = settings->sourcePath;
            puzzle.analysis = settings->analysis;
        }
        game.SetPuzzle(&puzzle);
    }
    BuildTipBox(parts.canvas, *ui, game);
    KeyShortcuts& shortcuts = parts.canvas->Attach<KeyShortcuts>();
    shortcuts.root = parts.canvas;
    shortcuts.Bind(platform::KeyCommand::Undo, "BUTTON_Undo");
    shortcuts.Bind(platform::KeyCommand::Hint, "BUTTON_Hint");
    shortcuts.Bind(platform::KeyCommand::StepBack, "REPLAY_Panel/BUTTON_Back");
    shortcuts.Bind(platform::KeyCommand::StepForward, "REPLAY_Panel/BUTTON_Step");
    shortcuts.BindBack({"MENU_GameEnded/BUTTON_Pause", "MENU_GameEnded/BUTTON_CloseMenu",
                        "MENU_PuzzleEnded/BUTTON_Resume", "BUTTON_Menu"});
    // With the menu closed, the back key cancels a kept move (a premove) before it opens it.
    shortcuts.backAction = [&game] { return game.CancelKeptMove(); };
    game.SetBuildTools(BuildSaveButtons(parts.canvas, *ui));
    GameSceneLayout& layout = parts.canvas->Attach<GameSceneLayout>();
    layout.canvas = parts.canvas;
    layout.ui = ui;
    layout.views = parts.views;
    layout.Start();
    if (beforeStart) beforeStart(game);
    for (const Piece* piece : game.Pieces(PieceContainer::UNPLACED))
        parts.pieceNodes->Add(piece);
    game.Start();
    // The hint asks the tutor, which the game's setup chose from the stored preferences; the
    // modes whose tutor never answers a person get no hint button.
    const GAME_TYPE mode = game.Mode();
    if (ui->BUTTON_Hint != nullptr)
        ui->BUTTON_Hint->active = game.Tutor() != nullptr && mode != AI_BATTLE &&
                                  mode != PRACTICE && mode != BUILDMODE && mode != TUTORIAL &&
                                  mode != REPLAY;
    // A replay being watched has its own controls in the HUD's row (a resumed game has left
    // REPLAY by now and keeps undo and tips).
    if (mode == REPLAY)
        for (platform::Node* button : {ui->BUTTON_Undo, ui->BUTTON_Tips})
            if (button != nullptr) button->active = false;
    // The review of a replay, the analysis board and the menu's buttons that open them.
    BuildStudyButtons(parts, game);
    if (mode == REPLAY) parts.canvas->Attach<ReviewPanel>().Build(parts, game);
    if (mode == PUZZLE && settings != nullptr && settings->analysis)
        parts.canvas->Attach<AnalysisPanel>().Build(parts, game);
    parts.pieceNodes->Sync();
    return &game;
}

void RegisterGameScene(platform::SceneLoader& loader) {
    loader.Register(GAME_SCENE, [](platform::Scene& scene) { BuildGameScene(scene); });
}

void StartGameScene(platform::Engine& engine, GAME_TYPE mode, bool autoPlay) {
    StartOptions options;
    options.gameMode = mode;
    options.autoPlay = autoPlay;
    StartProgram(engine, options);
}

void StartBattleAutoPlay() {
    GameManager* game = GameManager::instance;
    BattleControls* controls = game != nullptr ? game->GetBattleControls() : nullptr;
    if (controls != nullptr && game->Mode() == AI_BATTLE && !controls->IsAutoPlay())
        controls->SetAutoPlay();
}

}  // namespace stackmate
