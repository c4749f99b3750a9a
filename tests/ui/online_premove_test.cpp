// Premoves and the watcher count of an online game, through the real stackmate-server (a drop
// is premoved on the standard board, after both sides have placed their pieces).
#include <algorithm>

#include "online/remote_turn.h"
#include "online/turn_payload.h"
#include "online_game_fixture.h"
#include "rules/rules_constants.h"
#include "scene/piece_spawner.h"

namespace stackmate::test {
namespace {

class OnlinePremove : public OnlineWindowGame {
  protected:
    // The placement of 52 pieces is played faster than any person sends.
    OnlinePremove() { serverArguments = {"--rate-limit", "200"}; }

    // ----- on the 9 by 9 board -----
    static Vec2i Own9(int side, int rank, int file) { return {side == 0 ? rank : 8 - rank, file}; }
    static std::string DropPayload(int type, Vec2i to) {
        return "0 " + std::to_string(type) + " " + std::to_string(to.x) + " " +
               std::to_string(to.y);
    }
    // The side to move's first legal placement or drop: the kinds in order (the king first),
    // the squares from its front rank back (the king from its back rank), file by file.
    std::string FirstLegalDrop(int side) {
        if (side == local) table->ReleaseReservePiece();  // the scene holds one out for a person
        for (int type = KING; type < RESERVE_KINDS; ++type) {
            const auto& queue = game->Reserve(side).unassigned[type];
            if (queue.empty()) continue;
            for (int i = 0; i < 3; ++i)
                for (int file = 0; file < 9; ++file) {
                    const Vec2i to = Own9(side, type == KING ? i : 2 - i, file);
                    if (game->IsLegalNow(queue.front(), to)) return DropPayload(type, to);
                }
        }
        return "";
    }
    // The first legal move of the side to move's top pieces, a capture if `capture` (else
    // one onto an empty square); "" when it has none.
    std::string FirstLegalMove(bool capture) {
        const int side = game->Player();
        for (int fx = 0; fx < 9; ++fx)
            for (int fy = 0; fy < 9; ++fy) {
                Piece* piece = game->GetPiece(Vec2i{fx, fy});
                if (piece == nullptr || piece->owner != side) continue;
                for (int tx = 0; tx < 9; ++tx)
                    for (int ty = 0; ty < 9; ++ty) {
                        const Piece* there = game->GetPiece(Vec2i{tx, ty});
                        const bool takes = there != nullptr && there->owner != side;
                        if (takes == capture && (capture || there == nullptr) &&
                            game->IsLegalNow(piece, {tx, ty}))
                            return Payload({fx, fy}, {tx, ty});
                    }
            }
        return "";
    }
    // The side to move plays `payload`: the opponent's through the wire, the local side's in
    // the game, relayed to the opponent.
    void Plays(const std::string& payload) {
        ASSERT_FALSE(payload.empty())
            << "no turn for side " << game->Player() << " at turn " << game->Turns().size();
        const size_t turns = game->Turns().size();
        if (game->Player() == local) {
            const size_t count = sent.size();
            table->ReleaseReservePiece();  // the scene's piece in hand goes back first
            ASSERT_TRUE(PlayLegalTurn(*game, *ParseTurnPayload(payload))) << payload;
            ASSERT_TRUE(StepUntil([&] { return sent.size() > count; }));
            ASSERT_EQ(opponent->Receive(), "1 " + payload) << "turn " << turns;
        } else {
            opponent->Send("2 " + payload);
            ASSERT_TRUE(StepUntil([&] { return game->Turns().size() > turns; })) << payload;
        }
    }
};

TEST_F(OnlinePremove, APremoveIsPlayedTheMomentTheOpponentsTurnArrives) {
    ASSERT_TRUE(Pair("played"));
    AwaitOpponent();
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);  // the h-pawn one rank up
    const Piece* pawn = game->GetPiece(from);
    Premove(from, to);
    EXPECT_EQ(Info().rfind("Premove <sprite=", 0), 0u) << Info();
    EXPECT_TRUE(game->Turns().empty() || game->Turns().back().piece->owner == local);

    // A turn made now would wait an hour of game time before it is sent (the time to take it
    // back); a premove is sent at once.
    game->SetOnlineSendDelay(3600);
    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 0), Own(1 - local, 2, 0));
    // Played as soon as the turn came, and relayed like any local move.
    EXPECT_EQ(game->Turns().back().piece, pawn);
    EXPECT_EQ(game->GetPiece(to), pawn);
    EXPECT_EQ(game->Player(), 1 - local);
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());
    ASSERT_TRUE(StepUntil([&] { return sent.size() > count; }));
    EXPECT_EQ(opponent->Receive(), "1 " + Payload(from, to));
}

TEST_F(OnlinePremove, APremoveTheOpponentsTurnMadeIllegalIsDroppedWithItsReason) {
    ASSERT_TRUE(Pair("dropped"));
    AwaitOpponent();
    // The cannon on top of the c-pawn keeps a ray two ranks up the file; the opponent's cannon
    // comes down the same file to the square between.
    const Vec2i cannon = Own(local, 1, 2), target = Own(local, 3, 2);
    Premove(cannon, target);
    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 2), Own(local, 2, 2));

    EXPECT_EQ(game->Player(), local) << "nothing was played";
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    const std::string mine = std::to_string(CANNON + 14 * local);
    const std::string theirs = std::to_string(CANNON + 14 * (1 - local));
    EXPECT_EQ(Info(), "<sprite=" + mine + "> " + SquareName(cannon) + "/2 cannot reach " +
                          SquareName(target) + ": <sprite=" + theirs + "> " +
                          SquareName(Own(local, 2, 2)) + "/1 is in the way.");
    StepFor(400ms);
    EXPECT_EQ(sent.size(), count) << "nothing was sent";
}

TEST_F(OnlinePremove, ATouchOnAnEmptySquareOrEscapeCancelsAPremove) {
    ASSERT_TRUE(Pair("cancelled"));
    AwaitOpponent();
    const std::string cancelled = Language::Message(Language::PREMOVE_CANCELLED);
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    Touch(Own(local, 4, 4));  // an empty square no target
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());
    EXPECT_FALSE(table->MARKER_select->active);
    EXPECT_EQ(Info(), cancelled);

    // Escape cancels too, and opens no menu while it does.
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_FALSE(ui->menuActive);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());
    EXPECT_FALSE(table->MARKER_select->active) << "the touched target is no longer marked";
    EXPECT_EQ(Info(), cancelled);

    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 0), Own(1 - local, 2, 0));
    StepFor(400ms);
    EXPECT_EQ(game->Player(), local) << "the local side is to move: nothing was kept";
    EXPECT_EQ(sent.size(), count);
}

TEST_F(OnlinePremove, APremovedDropIsPlayedTheMomentTheOpponentsTurnArrives) {
    Pairing pairing{"dropping"};
    pairing.variant = 0;
    ASSERT_TRUE(Pair(pairing));
    game->SetOnlineSendDelay(0);
    // Both sides place their 26 pieces; then the opponent takes one of the local side's, so
    // that it may drop again.
    while (game->State() == PLACE_KINGS || game->State() == PLACE_PIECES) {
        ASSERT_NO_FATAL_FAILURE(Plays(FirstLegalDrop(game->Player())));
    }
    ASSERT_EQ(game->State(), FREE_MOVES);
    if (game->Player() == local) {
        ASSERT_NO_FATAL_FAILURE(Plays(FirstLegalMove(false)));
    }
    ASSERT_NO_FATAL_FAILURE(Plays(FirstLegalMove(true)));
    ASSERT_NO_FATAL_FAILURE(Plays(FirstLegalMove(false)));
    ASSERT_EQ(game->Player(), 1 - local);

    // While the opponent thinks, a reserve piece is picked and a square of its drop touched.
    int type = PAWN;
    while (type < RESERVE_KINDS && game->Reserve(local).unassigned[type].empty())
        ++type;
    ASSERT_LT(type, RESERVE_KINDS);
    MENU_PieceSpawner& reserve = *engine.scenes.Current()
                                      ->root.Find("MENU_Spawner" + std::to_string(local))
                                      ->Get<MENU_PieceSpawner>();
    reserve.ClickEvt(reserve.ElementOfButton(type));
    ASSERT_NE(table->movesPreview, nullptr) << "its drop squares are previewed";
    const auto listed = [&](Vec2i square) {
        const auto& p = table->positions;
        return std::find(p.begin(), p.end(), square) != p.end();
    };
    Vec2i to{-1, -1};
    for (int file = 0; file < 9 && to.x < 0; ++file) {
        const Vec2i square = Own9(local, 0, file);  // the back rank, far from the opponent
        if (game->GetPiece(square) == nullptr && listed(square) != listed({-1, -1})) to = square;
    }
    ASSERT_GE(to.x, 0);
    Touch(to);
    const Piece* dropped = game->KeptMove().piece;
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->type, type);
    EXPECT_EQ(game->KeptMove().square, to);
    EXPECT_EQ(game->GetPiece(to), nullptr) << "nothing is dropped yet";
    EXPECT_EQ(table->MARKER_kept.usedMarkers.size(), 1u) << "its square shown as pending";
    EXPECT_EQ(Info().rfind("Premove <sprite=", 0), 0u) << Info();

    const size_t count = sent.size();
    ASSERT_NO_FATAL_FAILURE(Plays(FirstLegalMove(false)));
    // Dropped as soon as the turn came, and relayed like any local drop.
    ASSERT_NE(game->GetPiece(to), nullptr);
    EXPECT_EQ(game->GetPiece(to)->type, type);
    EXPECT_EQ(game->GetPiece(to)->owner, local);
    EXPECT_EQ(game->Turns().back().type, NEW_PIECE);
    EXPECT_EQ(game->Player(), 1 - local);
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());
    ASSERT_TRUE(StepUntil([&] { return sent.size() > count; }));
    EXPECT_EQ(opponent->Receive(), "1 " + DropPayload(type, to));
}

TEST_F(OnlinePremove, PlayersAndWatchersSeeHowManyWatchAsTheyComeAndGo) {
    ASSERT_TRUE(Pair("watched"));
    EXPECT_EQ(ui->TEXT_Watchers->label->text, "");
    auto watcher = std::make_unique<WireClient>(server->Port());
    watcher->Send("5 watched");
    EXPECT_EQ(watcher->Receive().value_or("").rfind("6 1 ", 0), 0u) << "the snapshot";
    EXPECT_EQ(watcher->Receive(), "20 1");
    EXPECT_EQ(opponent->Receive(), "20 1");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text == "Watching: 1"; }));
    auto second = std::make_unique<WireClient>(server->Port());
    second->Send("5 watched");
    EXPECT_EQ(second->Receive().value_or("").rfind("6 1 ", 0), 0u);
    EXPECT_EQ(watcher->Receive(), "20 2");
    EXPECT_EQ(opponent->Receive(), "20 2");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text == "Watching: 2"; }));
    // In the player's language.
    Language::instance->LoadLanguage(5);
    ui->ShowWatchers(2);
    EXPECT_EQ(ui->TEXT_Watchers->label->text, "Zuschauer: 2");
    Language::instance->LoadLanguage(0);
    second->Close();
    watcher->Close();
    EXPECT_EQ(opponent->Receive(), "20 1");
    EXPECT_EQ(opponent->Receive(), "20 0");
    EXPECT_TRUE(StepUntil([&] { return ui->TEXT_Watchers->label->text.empty(); }));
}

}  // namespace
}  // namespace stackmate::test
