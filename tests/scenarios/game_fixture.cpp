/*
 * Builds a whole game inside a headless scene and drives it as a person would, by squares and
 * reserve buttons. StartGame fills the shared settings, loads the authored data, builds and
 * connects the nodes and then starts the controller, so it has to run before any helper that uses
 * the game or its parts. The placing and moving helpers send touches to the table or clicks to the
 * reserve menus, and advance the manual clock where a step takes time. ExpectConsistent then
 * compares the controller's own records with one another and with the board view.
 */
#include "scenarios/game_fixture.h"

#include "scenarios/game_test_access.h"

#include <algorithm>
#include <map>
#include <string>

#include "rules/authored_data.h"
#include "rules/board_view.h"
#include "scene/ai_battle.h"
#include "scene/piece_spawner.h"
#include "scene/scene_link.h"
#include "scene/table.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"

namespace stackmate::test {

GameFixture::GameFixture() {
    Preferences::Init();
    Language::Create().LoadLanguage(0);
    GameSettings::Create();
}

GameFixture::~GameFixture() {
    if (game != nullptr) game->CancelPendingTimers();
    engine.frames.RemoveAll(parts.pieceNodes);
    // The AI was built on a raw pointer to the host, so it goes first.
    computer.reset();
    aiHost.reset();
}

void GameFixture::StartGame(const Options& options) {
    GameSettings& settings = *GameSettings::instance;
    settings.gamemode = options.mode;
    settings.formationType = options.formationType;
    settings.gameType = options.gameType;
    settings.tiles = FormatTiles(options.gameType);
    settings.gameTimer = options.gameTimer;
    settings.playerTimer = options.playerTimer;
    settings.cameraType = options.cameraType;
    if (options.computer) settings.player = options.person;
    engine.preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, options.animate ? 1 : 0);

    const std::filesystem::path root = engine.text->Root();
    std::string error;
    PatternTable standard, revised;
    // A failed load leaves here with game still null, which is the case the destructor tests for.
    ASSERT_TRUE(LoadStandardPatterns(root, standard, error)) << error;
    ASSERT_TRUE(LoadRevisedPatterns(root, revised, error)) << error;
    ASSERT_TRUE(LoadPieceSetFile(root, set, error)) << error;

    parts = BuildGameSceneNodes(scene, settings.tiles);
    game = &scene.root.Attach<GameManager>();
    game->SetPatternTables(standard, revised);
    game->CreatePieceSets(set);
    ConnectScene(*game, {parts.table, parts.menus, parts.ui, parts.views});
    for (GameObserver* view : parts.GameViews())
        game->AddObserver(*view);
    game->SetBattleControls(parts.aiBattle);
    ConnectGameController(parts, game);
    if (options.mode == VERSUS_AI && options.computer) {
        aiHost = std::make_unique<GameManagerAIHost>(*game);
        computer = std::make_unique<AI>(aiHost.get());
        game->SetSceneComputerPlayer(computer.get());
    }
    if (options.beforeStart) options.beforeStart();
    game->Start();
    // The formation takes over from what Start set up, so it is applied afterwards. An 8x8 game
    // given a formation plays without reserves even when hideReserves is false.
    if (!options.formation.empty())
        SetUpFormation(options.formation,
                       options.hideReserves || options.gameType == SMALL_BOARD_FORMAT);
}

void GameFixture::PlaceFormation(int side, const std::vector<Spawn>& formation) {
    for (const Spawn& s : formation) {
        if (s.side != side) continue;
        Piece* piece = game->GetSpawnablePieceByType(side, s.type);
        ASSERT_NE(piece, nullptr) << "the reserve has no piece of kind " << s.type;
        // The piece goes one tier above the tower's present top, so naming a square twice stacks
        // the second piece on the first, and a tower is listed from the bottom up.
        const int tier = game->Live().GetTowerTier(s.square) + 1;
        ASSERT_TRUE(game->PlaceGeneratedPiece(piece, {s.square.x, s.square.y, tier}));
    }
}

void GameFixture::SetUpFormation(const std::vector<Spawn>& formation, bool hideReserves) {
    // The game from formations takes over whatever the board container holds, as a restart
    // that keeps the formations does; the piece selected for placement and a computer
    // player's pending piece go back first.
    game->CancelPendingTimers();
    // A selected piece that is already on the board is only deselected; one still waiting to be
    // placed must be returned before the pieces are gathered.
    if (parts.table->selected != nullptr && !game->IsOnBoard(parts.table->selected))
        game->CancelSpawn(parts.table->selected);
    parts.table->selected = nullptr;
    game->ClearForFormations();
    GameSettings::instance->formationType = 2;
    for (int side = 0; side < 2; ++side)
        PlaceFormation(side, formation);
    if (hideReserves) game->HideSpawnablePieces();
    game->ResetReserves();
    game->OnGameStarted(true);
}

std::string GameFixture::MenuTitle() const {
    const platform::Node* title = parts.ui->TEXT_MenuTitle;
    if (!parts.ui->menuActive || title == nullptr || !title->label) return "";
    return title->label->text;
}

std::string GameFixture::MenuText() const {
    const platform::Node* text = parts.ui->TEXT_MenuDescription;
    if (!parts.ui->menuActive || text == nullptr || !text->label) return "";
    return text->label->text;
}

void GameFixture::Touch(Vec2i square) {
    // Half a unit moves the touch from the square's corner to its centre: square (3, 4) is touched
    // at (3.5, 4.5).
    parts.table->OnTouch({square.x + 0.5f, square.y + 0.5f, 0});
}

void GameFixture::PickReserve(int side, PIECE_TYPE type) {
    parts.menus[side]->ClickEvt(game->Reserve(side).GetIdByType(type));
}

Vec2i GameFixture::PlaceFirstOffered() {
    const int side = game->Player();
    if (parts.table->selected == nullptr) parts.menus[side]->ClickEvt(1);
    // ASSERT needs a function returning void, so failures are recorded with EXPECT, and an empty
    // offer leaves with (-1, -1) before front is called.
    EXPECT_NE(parts.table->selected, nullptr);
    EXPECT_FALSE(parts.table->positions.empty());
    if (parts.table->positions.empty()) return {-1, -1};
    const Vec2i square = parts.table->positions.front();
    Touch(square);
    engine.Advance(0.1);
    return square;
}

void GameFixture::PlaceAllByTouches() {
    // Two full reserves need 52 drops, 26 a side; the limit of 60 ends the loop even if the
    // placement phase never does.
    for (int guard = 0; guard < 60 && game->State() != FREE_MOVES; ++guard) {
        const size_t before = game->Turns().size();
        PlaceFirstOffered();
        ASSERT_EQ(game->Turns().size(), before + 1);
        ExpectConsistent();
    }
}

void GameFixture::MoveByTouches(Vec2i from, Vec2i to) {
    Touch(from);
    Touch(to);
    engine.Advance(6.0);
}

// An exhausted reserve gives null instead of a test failure, so the caller has to check the
// result.
Piece* GameFixture::Put(int side, PIECE_TYPE type, Vec2i square) {
    Piece* piece = game->GetSpawnablePieceByType(side, type);
    if (piece == nullptr) return nullptr;
    const int tier = game->Live().GetTowerTier(square) + 1;
    GameManagerTestAccess::PutOnTable(*game, piece, {square.x, square.y, tier});
    return piece;
}

void GameFixture::ExpectConsistent(bool withBoardView) const {
    std::map<const Piece*, int> seen;
    for (const auto* list :
         {&game->Pieces(PieceContainer::BOARD), &game->Pieces(PieceContainer::UNPLACED),
          &game->Pieces(PieceContainer::CAPTURED), &game->Pieces(PieceContainer::PROMOTED)})
        for (const Piece* p : *list)
            ++seen[p];
    size_t total = 0;
    // The total counts distinct pieces, so a piece held twice cannot make up for one held nowhere:
    // with A, A, B from a set of three, the count for A fails and the total is 2 instead of 3.
    for (const auto& [piece, count] : seen) {
        EXPECT_EQ(count, 1) << "piece " << piece->id << " is in " << count << " containers";
        ++total;
    }
    EXPECT_EQ(total, game->PieceCount()) << "a piece is in no container";

    std::array<int, 2> counted{};
    int cells = 0;
    // All 9 x 9 x 3 cells are scanned in an 8x8 game too, so a piece left outside the smaller
    // board is still counted.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            for (int t = 0; t < 3; ++t) {
                const Piece* p = game->Live().table.table[x][y][t];
                if (p == nullptr) continue;
                ++cells;
                ++counted[p->owner];
                EXPECT_EQ(game->ContainerOf(p), PieceContainer::BOARD) << "cell " << x << y << t;
                EXPECT_EQ(game->Live().PositionOf(p), (Vec3i{x, y, t})) << "piece " << p->id;
                if (t > 0) {
                    EXPECT_NE(game->Live().table.table[x][y][t - 1], nullptr)
                        << "gap under a piece";
                }
            }
    // With each cell's piece known to be in the board container and at that position, equal totals
    // mean that no board piece lacks a cell.
    EXPECT_EQ(cells, static_cast<int>(game->Pieces(PieceContainer::BOARD).size()));
    EXPECT_EQ(counted, game->PiecesCount());
    // This checks one direction only: each queued piece must be unplaced, while an unplaced piece
    // missing from the queues passes.
    for (int side = 0; side < 2; ++side)
        for (const auto& queue : game->Reserve(side).unassigned)
            for (const Piece* p : queue)
                EXPECT_EQ(game->ContainerOf(p), PieceContainer::UNPLACED)
                    << "reserve piece " << p->id;
    if (withBoardView && game->GetBoardView() != nullptr && game->Mode() != PRACTICE &&
        game->State() != ENDED) {
        EXPECT_EQ(game->GetBoardView()->table.table, game->Live().table.table);
        EXPECT_EQ(game->GetBoardView()->table.piecesCount, game->PiecesCount());
        // One history order: the board copy's newest turn is at the back, as the controller's.
        EXPECT_EQ(game->GetBoardView()->turns.size(), game->Turns().size());
        // A size mismatch above does not stop the function, so both histories are tested before
        // back is called.
        if (!game->GetBoardView()->turns.empty() && !game->Turns().empty()) {
            EXPECT_EQ(game->GetBoardView()->turns.back().piece, game->Turns().back().piece);
            EXPECT_EQ(game->GetBoardView()->turns.back().destinationPos,
                      game->Turns().back().destinationPos);
        }
    }
}

}  // namespace stackmate::test
