#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ai/ai2.h"
#include "game/computer_players_setup.h"
#include "game/game_manager.h"
#include "platform/engine.h"
#include "scene/ai_battle.h"
#include "scene/board_space.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "ui/game_scene_builder.h"
#include "widgets/dialog2.h"

namespace stackmate {
namespace {

using platform::Node;

class GameSceneTest : public test::HeadlessTest {
  protected:
    void Load(GAME_TYPE mode, VIEW_TYPE view = NORMAL, int clockOption = 0, int formation = 0,
              int difficulty = 0) {
        Preferences::Init();
        engine.preferences->SetInt("AnimateMove", 0);
        GameSettings& settings = GameSettings::Create();
        settings.Reset();
        settings.SetGameMode(mode);
        settings.formationType = formation;
        settings.cameraType = view;
        settings.SetGameTimer(clockOption, false);
        settings.SetPlayerTimer(clockOption, false);
        settings.difficulty = difficulty;
        settings.masterMoveTime = 200;
        RegisterGameScene(engine.scenes);
        engine.scenes.LoadSceneNow(GAME_SCENE);
        scene = engine.scenes.Current();
        game = GameManager::instance;
        ASSERT_NE(game, nullptr);
        table = scene->root.Find("Table")->Get<Table>();
        ui = scene->root.Find("UserInterface")->Get<UserInterface>();
        pieceNodes = scene->root.Find("Pieces")->Get<PieceNodes>();
        menus = {scene->root.Find("MENU_Spawner0")->Get<MENU_PieceSpawner>(),
                 scene->root.Find("MENU_Spawner1")->Get<MENU_PieceSpawner>()};
    }
    // Taps the middle of a square as a mouse would, then lets a frame run.
    void TapSquare(Vec2i s) {
        const auto world = BoardToWorld({s.x + 0.5f, s.y + 0.5f, 0});
        engine.Tap(scene->camera.WorldToScreen(world, engine.ScreenSize()));
        engine.Advance(0.05);
    }
    void TapButton(int side, int number) {
        engine.Tap(engine.ScreenPointOf(*menus[side]->Button(number)));
        engine.Advance(0.05);
    }
    std::string Text(const Node* n) const { return n->label->text; }
    // A square the selected piece may go to: the first target, or with an exclusion list
    // the first free square of its owner's home rows that the list does not name.
    Vec2i Allowed() const {
        const auto& p = table->positions;
        const auto listed = [&p](Vec2i s) { return std::find(p.begin(), p.end(), s) != p.end(); };
        if (!listed({-1, -1})) return p.front();
        const int row = table->selected->owner == 0 ? 0 : 8;
        for (int y = 0; y < 9; ++y)
            if (!listed({row, y}) && game->GetPiece(Vec2i{row, y}) == nullptr) return {row, y};
        return {-1, -1};
    }
    // Places the selected reserve piece by a touch on a square it may go to.
    void PlaceSelected() {
        ASSERT_NE(table->selected, nullptr);
        ASSERT_FALSE(table->positions.empty());
        TapSquare(Allowed());
    }

    platform::Scene* scene = nullptr;
    GameManager* game = nullptr;
    Table* table = nullptr;
    UserInterface* ui = nullptr;
    PieceNodes* pieceNodes = nullptr;
    std::array<MENU_PieceSpawner*, 2> menus{};
};

TEST_F(GameSceneTest, SceneHoldsBothSetsUnplacedAndOffersPlayerOnesKing) {
    Load(VERSUS_PLAYER);
    EXPECT_EQ(game->State(), PLACE_KINGS);
    EXPECT_TRUE(game->Pieces(PieceContainer::BOARD).empty());
    EXPECT_EQ(game->PieceCount(), game->Pieces(PieceContainer::UNPLACED).size() +
                                      game->Pieces(PieceContainer::PROMOTED).size() +
                                      game->Pieces(PieceContainer::CAPTURED).size());
    for (const Piece* piece : game->Pieces(PieceContainer::UNPLACED)) {
        const Node* node = pieceNodes->NodeOf(piece);
        ASSERT_NE(node, nullptr);
        EXPECT_FALSE(node->active);
        EXPECT_EQ(node->image->picture, "piece/1/" + std::to_string(piece->PictureIndex()));
    }
    ASSERT_NE(table->selected, nullptr);
    EXPECT_EQ(table->selected->type, KING);
    EXPECT_EQ(table->selected->owner, 1);
    EXPECT_FALSE(table->MARKER_moves.usedMarkers.empty());
    EXPECT_EQ(Text(ui->TEXT_PlayerName[1]), "Player 2");
}

TEST_F(GameSceneTest, PlacementByTouchesOnSquaresAndReserveButtons) {
    Load(VERSUS_PLAYER);
    const Vec2i kingSquare = Allowed();
    TapSquare(kingSquare);
    ASSERT_EQ(game->Pieces(PieceContainer::BOARD).size(), 1u);
    const Piece* king1 = game->Pieces(PieceContainer::BOARD).front();
    EXPECT_EQ(king1->owner, 1);
    EXPECT_EQ(game->Live().SquareOf(king1), kingSquare);
    const Node* node = pieceNodes->NodeOf(king1);
    EXPECT_TRUE(node->active);
    EXPECT_EQ(SquareOf(WorldToBoard(node->localPosition)), kingSquare);
    EXPECT_FALSE(Text(ui->TEXT_LastMove).empty());

    // Player 0's king comes next, then the placement phase with the reserve menus.
    ASSERT_NE(table->selected, nullptr);
    EXPECT_EQ(table->selected->owner, 0);
    PlaceSelected();
    EXPECT_EQ(game->State(), PLACE_PIECES);
    EXPECT_EQ(game->Player(), 1);
    EXPECT_EQ(Text(ui->TEXT_ONLINE_PlayerTimer[0]), "1");

    // Button 1 of player 1's menu is its first type still in the reserve (the pawns), with
    // its count; nothing is picked for it yet (its last placement was the king).
    MENU_PieceSpawner& menu = *menus[1];
    ASSERT_TRUE(menu.Button(1)->active);
    EXPECT_EQ(menu.Button(1)->image->picture, "piece/1/15");
    const int before = std::stoi(Text(menu.Button(1)->Child(0)));
    EXPECT_EQ(table->selected, nullptr);
    TapButton(1, 1);
    ASSERT_NE(table->selected, nullptr);
    EXPECT_EQ(table->selected->owner, 1);
    EXPECT_EQ(table->selected->type, PAWN);
    EXPECT_EQ(menu.Button(2)->image->tint, MENU_PieceSpawner::DIMMED);
    PlaceSelected();
    EXPECT_EQ(game->PiecesCount()[1], 2);
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(menu.Button(1)->image->tint, MENU_PieceSpawner::UNMARKED);
    EXPECT_EQ(std::stoi(Text(menu.Button(1)->Child(0))), before - 1);

    // A touch on the other side's reserve does nothing while player 0 is to place.
    Piece* selected = table->selected;
    TapButton(1, 1);
    EXPECT_EQ(table->selected, selected);
}

// What can be clicked in the game shows the pointer: the reserve's buttons by their size (their
// tint tells the selection), the HUD's buttons by their colour.
TEST_F(GameSceneTest, ReserveAndHudButtonsShowHoverAndPress) {
    Load(VERSUS_PLAYER);
    PlaceSelected();
    PlaceSelected();  // both kings: the reserves are up
    Node* reserve = menus[1]->Button(1);
    const platform::Vec2 at = engine.ScreenPointOf(*reserve);
    const platform::Vec2 away{2, engine.ScreenSize().y / 2};
    engine.PointerMove(at);
    EXPECT_FLOAT_EQ(reserve->localScale.x, MENU_PieceSpawner::HOVER_SCALE);
    engine.PointerDown(at);
    EXPECT_FLOAT_EQ(reserve->localScale.x, MENU_PieceSpawner::PRESSED_SCALE);
    engine.PointerUp(at);
    EXPECT_FLOAT_EQ(reserve->localScale.x, MENU_PieceSpawner::HOVER_SCALE);
    engine.PointerMove(away);
    EXPECT_FLOAT_EQ(reserve->localScale.x, 1);

    Node* undo = ui->BUTTON_Undo;
    const platform::Color normal = undo->image->tint;
    engine.PointerMove(engine.ScreenPointOf(*undo));
    EXPECT_NE(undo->image->tint, normal) << "hover";
    engine.PointerMove(away);
    EXPECT_EQ(undo->image->tint, normal);
}

TEST_F(GameSceneTest, ClocksRunForTheSideToMoveAndShowMinutesAndSeconds) {
    Load(VERSUS_PLAYER, NORMAL, 1);  // 300 seconds and 5 more per move
    EXPECT_TRUE(ui->TEXT_PlayerTimer[0]->active);
    EXPECT_EQ(Text(ui->TEXT_PlayerTimer[1]), "5 : 00");
    engine.Advance(10);
    EXPECT_EQ(Text(ui->TEXT_PlayerTimer[1]), "4 : 50");
    EXPECT_EQ(Text(ui->TEXT_PlayerTimer[0]), "5 : 00");
    PlaceSelected();
    EXPECT_EQ(Text(ui->TEXT_PlayerTimer[1]), "4 : 55");
}

TEST_F(GameSceneTest, SwitchingCameraTurnsForPlayerOne) {
    Load(VERSUS_PLAYER, SWITCH_CAMERA);
    // Player 1 places first: the camera stands in its pose from the start.
    EXPECT_FLOAT_EQ(scene->camera.rotation, 180);
    EXPECT_TRUE(game->SecondSideView());
    PlaceSelected();  // player 1's king; player 0 is to place
    EXPECT_FLOAT_EQ(scene->camera.rotation, 0);
    EXPECT_FALSE(game->SecondSideView());
    EXPECT_LT(menus[0]->panel->localPosition.y, menus[1]->panel->localPosition.y);
    PlaceSelected();  // player 0's king; player 1 is to place
    EXPECT_FLOAT_EQ(scene->camera.rotation, 180);
    EXPECT_TRUE(game->SecondSideView());
    for (const Piece* piece : game->Pieces(PieceContainer::BOARD))
        EXPECT_FLOAT_EQ(game->PieceRotation(piece), 180);
    // Player 1's reserve menu now sits where player 0's was, its name, clock and counter with it.
    EXPECT_LT(menus[1]->panel->localPosition.y, menus[0]->panel->localPosition.y);
    EXPECT_LT(ui->playerPanels[1]->localPosition.y, ui->playerPanels[0]->localPosition.y);
    EXPECT_LT(std::abs(ui->playerPanels[1]->localPosition.y - menus[1]->panel->localPosition.y),
              std::abs(ui->playerPanels[0]->localPosition.y - menus[1]->panel->localPosition.y));
}

TEST_F(GameSceneTest, MirrorDrawsPlayerOnesPiecesUpsideDown) {
    Load(VERSUS_PLAYER, MIRROR);
    EXPECT_FLOAT_EQ(menus[1]->panel->localRotation, 180);
    PlaceSelected();  // player 1's king
    PlaceSelected();  // player 0's king
    ASSERT_EQ(game->Pieces(PieceContainer::BOARD).size(), 2u);
    engine.Advance(0.05);
    for (const Piece* piece : game->Pieces(PieceContainer::BOARD))
        EXPECT_FLOAT_EQ(pieceNodes->NodeOf(piece)->localRotation, piece->owner == 1 ? 180 : 0);
    EXPECT_FLOAT_EQ(scene->camera.rotation, 0);
    const Node* grid = scene->root.Find("grid");
    EXPECT_TRUE(grid->Find("1")->active);  // player 1 is to place
    EXPECT_FALSE(grid->Find("0")->active);
}

TEST_F(GameSceneTest, TheSceneComputerPlayerPlaysTheOtherSide) {
    GameSettings::Create().SetPlayer(0);
    Load(VERSUS_AI);
    engine.Advance(1.5);
    ASSERT_EQ(game->Pieces(PieceContainer::BOARD).size(), 1u);
    EXPECT_EQ(game->Pieces(PieceContainer::BOARD).front()->owner, 1);
    EXPECT_EQ(game->Pieces(PieceContainer::BOARD).front()->type, KING);
    ASSERT_NE(table->selected, nullptr);  // the person's king is offered next
    EXPECT_EQ(table->selected->owner, 0);
}

// The fifth level is the Master player: it searches on its worker thread while frames go on,
// and its move is played.
TEST_F(GameSceneTest, TheMasterLevelIsPlayedByTheMasterPlayer) {
    GameSettings::Create().SetPlayer(1);
    Load(VERSUS_AI, NORMAL, 0, 1, GameSettings::MASTER_DIFFICULTY);  // the computer moves first
    ASSERT_EQ(game->State(), FREE_MOVES);
    auto* players = dynamic_cast<ComputerPlayers*>(game->SceneComputerPlayer());
    ASSERT_NE(players, nullptr);
    const size_t turns = game->Turns().size();
    for (int frame = 0; frame < 400 && game->Turns().size() == turns; ++frame) {
        engine.Advance(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(game->Turns().size(), turns);
    EXPECT_GT(players->master.LastInfo().depth, 0);
    EXPECT_EQ(game->Turns().back().piece->owner, 0);
}

TEST_F(GameSceneTest, HintAsksTheSearchingTutorAndTipsMarkTheMovablePieces) {
    Language::Create().LoadLanguage(0);
    GameSettings::Create().SetPlayer(0);
    Load(VERSUS_AI, NORMAL, 0, 1);  // both formations generated: the person moves first
    ASSERT_EQ(game->State(), FREE_MOVES);
    ASSERT_EQ(game->Player(), 0);
    EXPECT_NE(dynamic_cast<ComputerPlayers*>(game->SceneComputerPlayer()), nullptr);
    EXPECT_EQ(game->Tutor(), game->SceneComputerPlayer());
    ASSERT_NE(ui->BUTTON_Hint, nullptr);
    ASSERT_TRUE(ui->BUTTON_Hint->active);

    const size_t onBoard = game->Pieces(PieceContainer::BOARD).size();
    ui->INFO->label->text.clear();
    engine.Tap(engine.ScreenPointOf(*ui->BUTTON_Hint));
    engine.Advance(0.05);
    const std::string tip = Text(ui->INFO);
    EXPECT_EQ(tip.rfind("Tip: ", 0), 0u) << tip;
    EXPECT_NE(tip.find("<sprite="), std::string::npos) << tip;
    EXPECT_TRUE(game->TutorReady());
    engine.Advance(2.0);  // the tutor only suggests: nothing moves
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(game->Pieces(PieceContainer::BOARD).size(), onBoard);
    EXPECT_TRUE(table->MARKER_moves.usedMarkers.empty());

    // The tips button marks every movable piece and takes the marks away again.
    engine.Tap(engine.ScreenPointOf(*ui->BUTTON_Tips));
    engine.Advance(0.05);
    EXPECT_TRUE(table->tipsOn);
    EXPECT_EQ(table->MARKER_moves.usedMarkers.size(), game->MovablePieces().size());
    engine.Tap(engine.ScreenPointOf(*ui->BUTTON_Tips));
    engine.Advance(0.05);
    EXPECT_TRUE(table->MARKER_moves.usedMarkers.empty());
}

TEST_F(GameSceneTest, NoHintWithoutATutor) {
    Preferences::Init();
    engine.preferences->SetInt("Tutor", 0);
    Load(VERSUS_PLAYER);
    EXPECT_EQ(game->Tutor(), nullptr);
    EXPECT_FALSE(ui->BUTTON_Hint->active);
}

TEST_F(GameSceneTest, PracticeStartsWithTheKingToPlaceAndKeepsPlayerZero) {
    Load(PRACTICE);
    ASSERT_NE(table->selected, nullptr);
    EXPECT_EQ(table->selected->type, KING);
    EXPECT_EQ(table->selected->owner, 0);
    PlaceSelected();
    EXPECT_EQ(game->Player(), 0);
    TapButton(0, 1);
    ASSERT_NE(table->selected, nullptr);
    PlaceSelected();
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(game->PiecesCount()[0], 2);
}

TEST_F(GameSceneTest, TheBattleShowsItsControlsAndPlayKeepsItMoving) {
    Load(VERSUS_PLAYER);
    EXPECT_FALSE(scene->root.Find("AIBattle")->ActiveInHierarchy()) << "controls outside a battle";

    Load(AI_BATTLE);
    ASSERT_EQ(game->State(), FREE_MOVES);
    AIBattle* battle = scene->root.Find("AIBattle")->Get<AIBattle>();
    ASSERT_TRUE(battle->BUTTON_PlayPause->ActiveInHierarchy());
    EXPECT_EQ(battle->BUTTON_PlayPause->image->picture, battle->SPRITE_Play);
    engine.Advance(3.0);
    EXPECT_TRUE(game->Turns().empty()) << "a stopped battle waits for play or step";

    // Step makes one move; play keeps the battle going and shows the pause face.
    engine.Tap(engine.ScreenPointOf(*scene->root.Find("BUTTON_Step")));
    engine.Advance(1.5);
    EXPECT_EQ(game->Turns().size(), 1u);
    engine.Tap(engine.ScreenPointOf(*battle->BUTTON_PlayPause));
    EXPECT_EQ(battle->BUTTON_PlayPause->image->picture, battle->SPRITE_Pause);
    for (int i = 0; i < 8; ++i)
        engine.Advance(0.5);
    EXPECT_GE(game->Turns().size(), 3u);
}

// Players are named in the loaded language: the battle's levels by their menu names, the
// players without a name of their own by the language's default names.
TEST_F(GameSceneTest, PlayersAreNamedInTheLoadedLanguage) {
    const struct {
        GAME_TYPE mode;
        int language;  // 0 English, 5 German
        int difficulty, difficulty2;
        const char* names[2];
    } cases[] = {{AI_BATTLE, 0, 2, 4, {"Medium", "Master"}},
                 {AI_BATTLE, 5, 0, 3, {"Anfänger", "Schwer"}},
                 {VERSUS_PLAYER, 0, 0, 0, {"Player 1", "Player 2"}},
                 {VERSUS_PLAYER, 5, 0, 0, {"Spieler 1", "Spieler 2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " in " + std::to_string(c.language));
        Language::Create().LoadLanguage(c.language);
        GameSettings::Create().difficulty_2 = c.difficulty2;
        Load(c.mode, NORMAL, 0, 0, c.difficulty);
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(Text(ui->TEXT_PlayerName[side]), c.names[side]) << side;
    }
    // A name of the player's own is shown as it stands.
    Language::Create().LoadLanguage(0);
    Preferences::Init();
    engine.preferences->SetString("namePlayer1", "Alice B");
    RegisterGameScene(engine.scenes);
    engine.scenes.LoadSceneNow(GAME_SCENE);
    ui = engine.scenes.Current()->root.Find("UserInterface")->Get<UserInterface>();
    EXPECT_EQ(Text(ui->TEXT_PlayerName[0]), "Alice B");
}

TEST_F(GameSceneTest, TheBattlesUndoTakesBackOneTurnAndStopsARunningBattle) {
    engine.preferences->SetInt("AnimateMove", 0);
    Load(AI_BATTLE);
    AIBattle* battle = scene->root.Find("AIBattle")->Get<AIBattle>();
    Node* step = scene->root.Find("BUTTON_Step");
    Node* undo = scene->root.Find("BUTTON_BattleUndo");
    ASSERT_NE(undo, nullptr);
    engine.Tap(engine.ScreenPointOf(*step));
    engine.Advance(1.5);
    ASSERT_EQ(game->Turns().size(), 1u);
    const Vec3i from = game->Turns().back().originalPos;
    Piece* moved = game->Turns().back().piece;

    engine.Tap(engine.ScreenPointOf(*undo));
    EXPECT_TRUE(game->Turns().empty());
    EXPECT_EQ(game->Player(), 0);
    EXPECT_EQ(game->Live().SquareOf(moved), Vec2i(from.x, from.y)) << "the piece is back";
    engine.Tap(engine.ScreenPointOf(*step));
    engine.Advance(1.5);
    EXPECT_EQ(game->Turns().size(), 1u) << "the battle steps on after an undo";

    // Running: the undo pauses the battle and takes back the newest turn.
    engine.Tap(engine.ScreenPointOf(*battle->BUTTON_PlayPause));
    for (int i = 0; i < 6; ++i)
        engine.Advance(0.5);
    const size_t played = game->Turns().size();
    ASSERT_GE(played, 2u);
    engine.Tap(engine.ScreenPointOf(*undo));
    EXPECT_FALSE(battle->IsAutoPlay());
    EXPECT_EQ(battle->BUTTON_PlayPause->image->picture, battle->SPRITE_Play);
    EXPECT_EQ(game->Turns().size(), played - 1);
    engine.Advance(3.0);
    EXPECT_EQ(game->Turns().size(), played - 1) << "a cancelled step was played anyway";
    engine.Tap(engine.ScreenPointOf(*step));
    engine.Advance(1.5);
    EXPECT_EQ(game->Turns().size(), played);
}

TEST_F(GameSceneTest, TheGameProgramsAutoplayStartsTheBattleRunning) {
    Preferences::Init();
    engine.preferences->SetInt("AnimateMove", 0);
    StartGameScene(engine, AI_BATTLE, true);
    game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetBattleControls()->IsAutoPlay());
    for (int i = 0; i < 8; ++i)
        engine.Advance(0.5);
    EXPECT_GE(game->Turns().size(), 2u);
}

TEST_F(GameSceneTest, AgainstTheComputerThePersonsNameAndTurnMarkerSitBesideTheirSide) {
    // The person plays side 1 at the bottom of the turned view and places the first king.
    GameSettings::Create().SetPlayer(1);
    Load(VERSUS_AI);
    ASSERT_EQ(game->Player(), 1);
    ASSERT_EQ(game->Computer(0), game->SceneComputerPlayer());
    const std::array<Node*, 2>& panels = ui->playerPanels;
    EXPECT_LT(panels[1]->localPosition.y, panels[0]->localPosition.y) << "the person's panel";
    EXPECT_LT(panels[1]->localPosition.y, menus[0]->panel->localPosition.y);
    EXPECT_LT(menus[1]->panel->localPosition.y, menus[0]->panel->localPosition.y);
    EXPECT_EQ(Text(ui->TEXT_PlayerName[0]), "Computer");
    EXPECT_EQ(Text(ui->TEXT_PlayerName[1]), "Player 1") << "the stored default, as shown";
    EXPECT_TRUE(ui->PlayerTurn[1]->active);
    EXPECT_FALSE(ui->PlayerTurn[0]->active);
}

TEST_F(GameSceneTest, TipsAndHintWaitDimmedUntilTheFreeMoves) {
    Language::Create().LoadLanguage(0);
    GameSettings::Create().SetPlayer(0);
    const struct {
        int formation;
        bool usable;
    } cases[] = {{0, false}, {1, true}};  // placed by hand; generated (free moves at once)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formation);
        Load(VERSUS_AI, NORMAL, 0, c.formation);
        for (Node* button : {ui->BUTTON_Tips, ui->BUTTON_Hint}) {
            ASSERT_TRUE(button->active) << button->Name() << " is shown";
            EXPECT_EQ(button->pointer->enabled, c.usable) << button->Name();
            EXPECT_EQ(button->image->tint.a < 1, !c.usable) << button->Name();
        }
        ui->INFO->label->text.clear();
        engine.Tap(engine.ScreenPointOf(*ui->BUTTON_Hint));
        engine.Advance(0.05);
        EXPECT_EQ(Text(ui->INFO).empty(), !c.usable);
    }
}

// The keys press the HUD's buttons: Ctrl+Z undoes the last placement, H asks the tutor, and
// neither does anything the screen does not offer (a dimmed hint, undo while a dialog is open).
TEST_F(GameSceneTest, ShortcutKeysPressTheButtonsOnlyWhenTheyAreOffered) {
    Language::Create().LoadLanguage(0);
    GameSettings::Create().SetPlayer(0);
    Load(VERSUS_AI, NORMAL, 0, 0);  // placement by hand: the hint waits dimmed
    ui->INFO->label->text.clear();
    engine.keys.Press(platform::KeyCommand::Hint);
    engine.Step();
    EXPECT_TRUE(Text(ui->INFO).empty()) << "the dimmed hint is not pressed";

    Load(VERSUS_PLAYER);
    PlaceSelected();
    PlaceSelected();
    ASSERT_EQ(game->BoardPieces().size(), 2u);
    Dialog2::instance->ShowDialog(999, "question", "OK", "No");
    engine.keys.Press(platform::KeyCommand::Undo);
    engine.Step();
    EXPECT_EQ(game->BoardPieces().size(), 2u) << "the open dialog has the keys";
    Dialog2::instance->Response(false);
    engine.keys.Press(platform::KeyCommand::Undo);
    engine.Advance(0.05);
    EXPECT_LT(game->BoardPieces().size(), 2u) << "Ctrl+Z undid the placement";

    Load(VERSUS_AI, NORMAL, 0, 1);  // free moves at once: the hint answers
    ui->INFO->label->text.clear();
    engine.keys.Press(platform::KeyCommand::Hint);
    engine.Advance(0.05);
    EXPECT_EQ(Text(ui->INFO).rfind("Tip: ", 0), 0u) << Text(ui->INFO);
}

// The back key opens the menu and closes it again; while the menu covers the board, Ctrl+Z
// does nothing (its button is under the menu).
TEST_F(GameSceneTest, TheBackKeyTogglesTheMenuAndKeysDoNothingUnderIt) {
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "untimed");
        Load(VERSUS_PLAYER, NORMAL, timed ? 1 : 0);
        PlaceSelected();
        PlaceSelected();
        ASSERT_EQ(game->BoardPieces().size(), 2u);
        engine.Device().PressBack();
        engine.Step();
        ASSERT_TRUE(ui->menuActive) << "Escape opens the menu";
        engine.keys.Press(platform::KeyCommand::Undo);
        engine.Step();
        EXPECT_EQ(game->BoardPieces().size(), 2u) << "Ctrl+Z under the menu";
        engine.Device().PressBack();
        engine.Step();
        EXPECT_FALSE(ui->menuActive) << "Escape closes the menu";
        EXPECT_EQ(engine.time.timeScale, 1.0f) << "the game runs again";
        engine.keys.Press(platform::KeyCommand::Undo);
        engine.Advance(0.05);
        EXPECT_LT(game->BoardPieces().size(), 2u) << "Ctrl+Z once the menu is closed";
    }
}

// A move the next side enters while the other side's move is animated is kept and played when
// the animation ends; an undo in between drops it.
TEST_F(GameSceneTest, AMoveEnteredDuringTheAnimationIsPlayedWhenItEnds) {
    for (const bool undoInBetween : {false, true}) {
        SCOPED_TRACE(undoInBetween ? "undone" : "kept");
        Load(VERSUS_PLAYER, NORMAL, 0, 1);  // both formations generated: free moves at once
        ASSERT_EQ(game->State(), FREE_MOVES);
        game->SetAnimated(true);
        const int mover = game->Player();
        Piece* first = game->MovablePieces().front();
        TapSquare(game->Live().SquareOf(first));
        ASSERT_FALSE(table->positions.empty());
        TapSquare(table->positions.front());
        ASSERT_TRUE(game->IsAnimating()) << "the first move is being animated";

        Piece* answer = nullptr;
        Vec2i target{-1, -1};
        for (Piece* p : game->BoardPieces()) {
            if (p->owner == mover) continue;
            TapSquare(game->Live().SquareOf(p));  // a preview: the side does not move yet
            if (table->selected == nullptr && !table->positions.empty() &&
                std::find(table->positions.begin(), table->positions.end(), Vec2i{-1, -1}) ==
                    table->positions.end()) {
                answer = game->GetPiece(game->Live().SquareOf(p));  // the top of its tower
                target = table->positions.front();
                break;
            }
            TapSquare(game->Live().SquareOf(p));  // the preview is closed again
        }
        ASSERT_NE(answer, nullptr);
        TapSquare(target);
        ASSERT_EQ(game->KeptMove().piece, answer);
        ASSERT_TRUE(game->IsAnimating()) << "still animating";
        if (undoInBetween) {
            engine.keys.Press(platform::KeyCommand::Undo);
            engine.Step();
            EXPECT_EQ(game->KeptMove().piece, nullptr);
        }
        engine.Advance(10);
        EXPECT_FALSE(game->IsAnimating());
        EXPECT_EQ(game->Live().SquareOf(answer) == target, !undoInBetween);
    }
}

TEST_F(GameSceneTest, TheMenuBeforeTheFirstTurnClosesBackIntoThePlacement) {
    Load(VERSUS_PLAYER);
    Piece* king = table->selected;
    ASSERT_NE(king, nullptr);
    engine.Tap(engine.ScreenPointOf(*scene->root.Find("BUTTON_Menu")));
    ASSERT_TRUE(ui->menuActive);
    EXPECT_EQ(engine.time.timeScale, 0);
    EXPECT_FALSE(ui->BUTTON_Pause->active) << "no pausing before the first turn";
    ASSERT_TRUE(ui->BUTTON_CloseMenu->ActiveInHierarchy());

    engine.Tap(engine.ScreenPointOf(*ui->BUTTON_CloseMenu));
    EXPECT_FALSE(ui->menuActive);
    EXPECT_FALSE(ui->MENU_GameEnded->active);
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_EQ(table->selected, king) << "the placement goes on";
    PlaceSelected();
    EXPECT_EQ(game->Pieces(PieceContainer::BOARD).size(), 1u);

    // One placement made is not yet a game that could be saved: still no pausing.
    engine.Tap(engine.ScreenPointOf(*scene->root.Find("BUTTON_Menu")));
    EXPECT_FALSE(ui->BUTTON_Pause->active);
    EXPECT_TRUE(ui->BUTTON_CloseMenu->active);
}

TEST_F(GameSceneTest, AGameWithCompleteFormationsCanBePausedFromTheStart) {
    Load(VERSUS_PLAYER, NORMAL, 0, 1);  // generated formations
    engine.Tap(engine.ScreenPointOf(*scene->root.Find("BUTTON_Menu")));
    ASSERT_TRUE(ui->menuActive);
    EXPECT_TRUE(ui->BUTTON_Pause->active);
    EXPECT_FALSE(ui->BUTTON_CloseMenu->active);
}

}  // namespace
}  // namespace stackmate
