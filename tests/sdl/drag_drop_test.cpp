// Moving pieces by drag and drop through SDL's real event path (mouse events pushed into its
// queue, the dummy video driver, the real game loop), beside tap-tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_manager.h"
#include "platform/input.h"
#include "scenarios/game_test_access.h"
#include "scene/board_space.h"
#include "scene/piece_nodes.h"
#include "scene/piece_spawner.h"
#include "scene/table.h"
#include "sdl_fixture.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::platform::sdl::test {
namespace {

constexpr double kFrame = 0.01;  // short frames: a drag fits inside a move's animation

class DragDropTest : public SdlTest {
  protected:
    DragDropTest() {
        width = 540;
        height = 960;
    }

    // A two-person game with both formations generated: the free moves begin at once.
    GameManager& StartGame(bool animated) {
        engine->preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, animated ? 1 : 0);
        GameSettings::Create().formationType = 1;
        StartGameScene(*engine, VERSUS_PLAYER);
        EXPECT_NE(GameManager::instance, nullptr);
        GameManager& game = *GameManager::instance;
        game.SetAnimated(animated);
        return game;
    }
    Table& GameTable() { return *engine->scenes.Current()->root.Find("Table")->Get<Table>(); }
    PieceNodes& Pictures() {
        return *engine->scenes.Current()->root.Find("Pieces")->Get<PieceNodes>();
    }
    MENU_PieceSpawner& Reserve(int side) {
        return *engine->scenes.Current()
                    ->root.Find("MENU_Spawner" + std::to_string(side))
                    ->Get<MENU_PieceSpawner>();
    }

    Vec2 ScreenOf(Vec2i square) {
        const Vec3 world = BoardToWorld({square.x + 0.5f, square.y + 0.5f, 0});
        return engine->scenes.Current()->camera.WorldToScreen(world, engine->ScreenSize());
    }
    Vec2 ScreenOf(const Node* canvasNode) {
        const Vec3 c = canvasNode->WorldPosition();
        return CanvasToScreen({c.x, c.y}, engine->ScreenSize());
    }

    // A mouse event, or with `finger` the finger event of the same kind (window pixels).
    void Push(Uint32 type, Vec2 at, bool finger = false) {
        SDL_Event e{};
        if (finger) {
            e.type = type == SDL_MOUSEMOTION       ? SDL_FINGERMOTION
                     : type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN
                                                   : SDL_FINGERUP;
            const Vec2 size = engine->ScreenSize();
            e.tfinger.fingerId = 1;
            e.tfinger.x = at.x / size.x;
            e.tfinger.y = at.y / size.y;
            SDL_PushEvent(&e);
            return;
        }
        PushMouse(type, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    void Frame() { engine->RunFrame(kFrame); }

    // Presses at `from` and moves to `to` in a few steps, a frame after each; the button (or
    // finger) is still down.
    void PressAndMove(Vec2 from, Vec2 to, bool finger = false) {
        if (!finger) Push(SDL_MOUSEMOTION, from);
        Push(SDL_MOUSEBUTTONDOWN, from, finger);
        Frame();
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            Push(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                 finger);
            Frame();
        }
    }
    void Release(Vec2 at, bool finger = false) {
        Push(SDL_MOUSEBUTTONUP, at, finger);
        Frame();
    }
    void DragAndDrop(Vec2 from, Vec2 to, bool finger = false) {
        PressAndMove(from, to, finger);
        Release(to, finger);
    }
    // A press and release with a jitter below the drag threshold between them.
    void Tap(Vec2 at) {
        Push(SDL_MOUSEMOTION, at);
        Push(SDL_MOUSEBUTTONDOWN, at);
        Frame();
        Push(SDL_MOUSEMOTION, {at.x + 3, at.y - 2});
        Frame();
        Push(SDL_MOUSEBUTTONUP, {at.x + 3, at.y - 2});
        Frame();
    }
    void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            engine->RunFrame(0.05);
    }

    // A piece of the side to move with a target, and that target.
    struct Move {
        Piece* piece = nullptr;
        Vec2i to{-1, -1};
    };
    static Move AMove(GameManager& game, int side) {
        for (Piece* piece : game.GetMovablePieces(side)) {
            if (game.GetPiece(game.Live().SquareOf(piece)) != piece) continue;  // not a top
            const std::vector<Vec2i> targets = game.CalculateMoves(piece);
            if (!targets.empty()) return {piece, targets.front()};
        }
        return {};
    }
    // An empty square that is none of the targets.
    static Vec2i NotATarget(GameManager& game, const std::vector<Vec2i>& targets) {
        for (int x = 3; x < game.Tiles(); ++x)
            for (int y = 0; y < game.Tiles(); ++y)
                if (game.GetPiece({x, y}) == nullptr &&
                    std::find(targets.begin(), targets.end(), Vec2i{x, y}) == targets.end())
                    return {x, y};
        return {-1, -1};
    }
    // A generated formation fills the side's table (no drops): one of its lone pieces, not a
    // king nor `keep`, is taken off as if captured.
    static void MakeRoomForADrop(GameManager& game, int side, const Piece* keep = nullptr) {
        for (Piece* piece : game.BoardPieces()) {
            if (piece->owner != side || piece->type == KING || piece == keep) continue;
            if (game.GetStack(game.Live().SquareOf(piece)).size() != 1) continue;
            GameManagerTestAccess::TakeOffTable(game, piece);
            return;
        }
    }
    // The first reserve button of the side with a piece left, and a square its kind may be
    // dropped on now.
    struct Drop {
        Node* button = nullptr;
        int type = 0;
        Vec2i to{-1, -1};
    };
    Drop ADrop(GameManager& game, int side) {
        MENU_PieceSpawner& menu = Reserve(side);
        for (int type = PAWN; type <= menu.ButtonCount(); ++type) {
            Node* button = menu.Button(type);
            Piece* piece = game.PeekReservePiece(side, type);
            if (button == nullptr || !button->active || piece == nullptr) continue;
            for (Vec2i s : game.CalculateSpawnPositions(piece))
                if (s.x >= 0) return {button, type, s};
        }
        return {};
    }
    static size_t UsedMarkers(const Table& table) { return table.MARKER_moves.usedMarkers.size(); }
};

TEST_F(DragDropTest, ABoardPieceIsDraggedToATargetOrBackToItsPlace) {
    if (!engine) return;
    GameManager& game = StartGame(false);
    ASSERT_EQ(game.State(), FREE_MOVES);
    Table& table = GameTable();
    const Move move = AMove(game, game.Player());
    ASSERT_NE(move.piece, nullptr);
    const Vec2i from = game.Live().SquareOf(move.piece);
    const Vec2i elsewhere = NotATarget(game, game.CalculateMoves(move.piece));
    ASSERT_NE(elsewhere.x, -1);
    const size_t turns = game.Turns().size();

    // While held, the piece is drawn under the pointer, above the board and the HUD, and its
    // targets are marked.
    PressAndMove(ScreenOf(from), ScreenOf(elsewhere));
    EXPECT_TRUE(table.IsDragging());
    EXPECT_EQ(table.selected, move.piece);
    EXPECT_GT(UsedMarkers(table), 0u);
    EXPECT_EQ(Pictures().Held(), move.piece);
    const Node* picture = Pictures().NodeOf(move.piece);
    ASSERT_NE(picture, nullptr);
    const Vec2 drawn = engine->scenes.Current()->camera.WorldToScreen(picture->WorldPosition(),
                                                                      engine->ScreenSize());
    EXPECT_NEAR(drawn.x, ScreenOf(elsewhere).x, 2);
    EXPECT_NEAR(drawn.y, ScreenOf(elsewhere).y, 2);
    EXPECT_EQ(picture->sortingOrder, PieceNodes::HELD_ORDER);

    // Dropped on a square that is not a target, or outside the board (on the HUD below it):
    // the piece goes back and stays selected with its targets; nothing was played.
    for (const Vec2 offTarget : {ScreenOf(elsewhere), Vec2{270, 950}}) {
        SCOPED_TRACE(offTarget.y);
        if (!table.IsDragging()) PressAndMove(ScreenOf(from), offTarget);
        Release(offTarget);
        Frames(1);
        EXPECT_FALSE(table.IsDragging());
        EXPECT_EQ(Pictures().Held(), nullptr);
        EXPECT_EQ(game.Live().SquareOf(move.piece), from);
        EXPECT_EQ(game.Turns().size(), turns);
        EXPECT_EQ(table.selected, move.piece);
        EXPECT_GT(UsedMarkers(table), 0u);
        const Vec3 back = WorldToBoard(picture->WorldPosition());
        EXPECT_EQ(SquareOf(back), from) << "the picture is back on its square";
    }

    // A release that never came (let go outside the window): the next press puts the piece
    // back; released without moving on the selected piece, that press deselects it.
    PressAndMove(ScreenOf(from), ScreenOf(elsewhere));
    Push(SDL_MOUSEBUTTONDOWN, ScreenOf(from));
    Frame();
    EXPECT_EQ(Pictures().Held(), nullptr);
    Release(ScreenOf(from));
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(game.Turns().size(), turns);

    // The menu opened while the piece is held: the release on a target plays nothing under it.
    PressAndMove(ScreenOf(from), ScreenOf(move.to));
    game.ShowMenu(true);
    Release(ScreenOf(move.to));
    EXPECT_EQ(game.Turns().size(), turns);
    EXPECT_EQ(game.Live().SquareOf(move.piece), from);
    EXPECT_EQ(Pictures().Held(), nullptr);
    game.ShowMenu(false);
    Frame();

    // Dropped on a target (by a finger this time): the move is played as a tap on it would.
    DragAndDrop(ScreenOf(from), ScreenOf(move.to), true);
    EXPECT_EQ(game.Turns().size(), turns + 1);
    EXPECT_EQ(game.Live().SquareOf(move.piece), move.to);
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_NE(game.Player(), move.piece->owner);

    // A press and release without a drag stays a tap: the piece is selected, a second tap
    // deselects it, and tap-tap moves the other side.
    const Move answer = AMove(game, game.Player());
    ASSERT_NE(answer.piece, nullptr);
    const Vec2 answerAt = ScreenOf(game.Live().SquareOf(answer.piece));
    Tap(answerAt);
    EXPECT_EQ(table.selected, answer.piece);
    EXPECT_FALSE(table.IsDragging());
    Tap(answerAt);
    EXPECT_EQ(table.selected, nullptr);
    EXPECT_EQ(UsedMarkers(table), 0u);
    Tap(answerAt);
    EXPECT_EQ(table.selected, answer.piece);
    Tap(ScreenOf(answer.to));
    EXPECT_EQ(game.Turns().size(), turns + 2);
    EXPECT_EQ(game.Live().SquareOf(answer.piece), answer.to);
}

TEST_F(DragDropTest, AReservePieceIsDraggedOntoADropSquare) {
    if (!engine) return;
    GameManager& game = StartGame(false);
    ASSERT_EQ(game.State(), FREE_MOVES);
    Table& table = GameTable();
    const int side = game.Player();
    MakeRoomForADrop(game, side);
    ASSERT_TRUE(game.CanSpawn(side));
    const Drop drop = ADrop(game, side);
    ASSERT_NE(drop.button, nullptr) << "the side has a reserve piece to drop";
    const int before = game.Reserve(side).PiecesLeft(drop.type);
    const size_t turns = game.Turns().size();

    // Dropped outside the board: back in the reserve's hand, still picked as a tap picks it.
    PressAndMove(ScreenOf(drop.button), {270, 950});
    EXPECT_TRUE(table.IsDragging());
    ASSERT_NE(Pictures().Held(), nullptr);
    EXPECT_EQ(Pictures().Held()->type, drop.type);
    Release({270, 950});
    EXPECT_EQ(game.Turns().size(), turns);
    ASSERT_NE(table.selected, nullptr);
    EXPECT_EQ(table.selected->type, drop.type);
    EXPECT_TRUE(table.selectedFromReserve);
    EXPECT_EQ(Pictures().Held(), nullptr);

    // Dragged again from its slot onto a drop square: the drop is played.
    DragAndDrop(ScreenOf(drop.button), ScreenOf(drop.to));
    ASSERT_EQ(game.Turns().size(), turns + 1);
    EXPECT_EQ(game.Turns().back().type, NEW_PIECE);
    const Piece* dropped = game.GetPiece(drop.to);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->type, drop.type);
    EXPECT_EQ(dropped->owner, side);
    EXPECT_EQ(game.Reserve(side).PiecesLeft(drop.type), before - 1);
    EXPECT_EQ(table.selected, nullptr);
}

// The next side drags while the other side's move is animated: the move (a board move or a
// drop from the reserve) is kept and played when the animation ends; one that is no longer
// legal then (its piece was taken) is not played, and the player is told.
TEST_F(DragDropTest, ADragDuringTheAnimationIsKeptAndPlayedWhenItEnds) {
    if (!engine) return;
    const struct {
        const char* name;
        bool fromReserve;
        bool byTaps;  // entered by two taps instead of a drag
        bool pieceLost;
        bool heldPastTheEnd;       // the drag is released after the animation has ended
        bool firstByDrag = false;  // the move being animated was itself dropped
    } cases[] = {{"board move", false, false, false, false},
                 {"drop", true, false, false, false},
                 {"drop by taps", true, true, false, false},
                 {"lost", false, false, true, false},
                 {"held past the end", false, false, false, true},
                 {"taps after a dropped move", false, true, false, false, true},
                 {"drag after a dropped move", false, false, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& game = StartGame(true);
        ASSERT_EQ(game.State(), FREE_MOVES);
        const Move first = AMove(game, game.Player());
        ASSERT_NE(first.piece, nullptr);
        const int next = OtherPlayer(first.piece->owner);
        if (c.fromReserve) MakeRoomForADrop(game, next);
        const size_t turns = game.Turns().size();
        if (c.firstByDrag) {
            DragAndDrop(ScreenOf(game.Live().SquareOf(first.piece)), ScreenOf(first.to));
        } else {
            Tap(ScreenOf(game.Live().SquareOf(first.piece)));
            Tap(ScreenOf(first.to));
        }
        ASSERT_EQ(game.Turns().size(), turns + 1);
        ASSERT_TRUE(game.IsAnimating()) << "the first move is being animated";

        Vec2 from;
        Vec2i target;
        Piece* kept = nullptr;
        if (c.fromReserve) {
            const Drop drop = ADrop(game, next);
            ASSERT_NE(drop.button, nullptr);
            from = ScreenOf(drop.button);
            target = drop.to;
            kept = game.PeekReservePiece(next, drop.type);
        } else {
            const Move answer = AMove(game, next);
            ASSERT_NE(answer.piece, nullptr);
            from = ScreenOf(game.Live().SquareOf(answer.piece));
            target = answer.to;
            kept = answer.piece;
        }
        const Vec2 to = ScreenOf(target);
        if (c.byTaps) {
            Tap(from);
            EXPECT_EQ(GameTable().movesPreview, kept) << "its drop squares are shown";
            EXPECT_GT(UsedMarkers(GameTable()), 0u);
            Tap(to);
        } else {
            PressAndMove(from, to);
            EXPECT_TRUE(GameTable().IsDragging());
            EXPECT_EQ(Pictures().Held(), kept);
            if (c.heldPastTheEnd) {
                // Released after the hand-over: the move is played at once.
                Frames(4);
                ASSERT_FALSE(game.IsAnimating());
                EXPECT_EQ(game.Player(), next);
                Release(to);
                ASSERT_EQ(game.Turns().size(), turns + 2);
                EXPECT_EQ(game.Turns().back().piece, kept);
                continue;
            }
            Release(to);
            // The dragged piece waits on its target until its move is played.
            const Node* picture = Pictures().NodeOf(kept);
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->active);
            EXPECT_EQ(SquareOf(WorldToBoard(picture->WorldPosition())), target);
        }
        ASSERT_TRUE(game.IsAnimating()) << "still animating";
        EXPECT_EQ(game.KeptMove().piece, kept);
        EXPECT_EQ(game.KeptMove().drop, c.fromReserve);
        EXPECT_EQ(game.Turns().size(), turns + 1);
        if (c.pieceLost) GameManagerTestAccess::TakeOffTable(game, kept);

        Frames(4);
        EXPECT_FALSE(game.IsAnimating());
        const Node* info = engine->scenes.Current()->root.Find("INFO");
        ASSERT_NE(info, nullptr);
        if (c.pieceLost) {
            EXPECT_EQ(game.Turns().size(), turns + 1) << "nothing more was played";
            EXPECT_EQ(game.Player(), next);
            EXPECT_EQ(GameTable().selected, nullptr);
            EXPECT_EQ(info->label->text, Language::Message(Language::KEPT_MOVE_REFUSED));
            continue;
        }
        ASSERT_EQ(game.Turns().size(), turns + 2) << "the kept move was played";
        EXPECT_EQ(game.Turns().back().piece->owner, next);
        EXPECT_EQ(game.Turns().back().type == NEW_PIECE, c.fromReserve);
        EXPECT_NE(info->label->text, Language::Message(Language::KEPT_MOVE_REFUSED));
    }
}

// The answer's piece tapped while the move is animated and its target tapped after the
// animation has ended: the move is played, whether the animated move was dropped or tapped.
TEST_F(DragDropTest, AnAnswerTappedAcrossTheEndOfTheAnimationIsPlayed) {
    if (!engine) return;
    for (bool firstByDrag : {false, true}) {
        SCOPED_TRACE(firstByDrag ? "dropped" : "tapped");
        GameManager& game = StartGame(true);
        const Move first = AMove(game, game.Player());
        ASSERT_NE(first.piece, nullptr);
        const int next = OtherPlayer(first.piece->owner);
        const size_t turns = game.Turns().size();
        const Vec2 from = ScreenOf(game.Live().SquareOf(first.piece)), to = ScreenOf(first.to);
        if (firstByDrag) {
            DragAndDrop(from, to);
        } else {
            Tap(from);
            Tap(to);
        }
        ASSERT_TRUE(game.IsAnimating());
        const Move answer = AMove(game, next);
        ASSERT_NE(answer.piece, nullptr);
        Tap(ScreenOf(game.Live().SquareOf(answer.piece)));
        Frames(4);
        ASSERT_FALSE(game.IsAnimating());
        ASSERT_EQ(game.Player(), next);
        Tap(ScreenOf(answer.to));
        ASSERT_EQ(game.Turns().size(), turns + 2) << "the answer's target tap was lost";
        EXPECT_EQ(game.Turns().back().piece, answer.piece);
    }
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
