// Premoves and the watcher count of an online game, through the real stackmate-server.
#include "online_game_fixture.h"

namespace stackmate::test {
namespace {

class OnlinePremove : public OnlineWindowGame {};

TEST_F(OnlinePremove, APremoveIsPlayedTheMomentTheOpponentsTurnArrives) {
    ASSERT_TRUE(Pair("played"));
    AwaitOpponent();
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);  // the h-pawn one rank up
    const Piece* pawn = game->GetPiece(from);
    Premove(from, to);
    EXPECT_EQ(Info().rfind("Premove <sprite=", 0), 0u) << Info();
    EXPECT_TRUE(game->Turns().empty() || game->Turns().back().piece->owner == local);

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
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    Touch(Own(local, 4, 4));  // an empty square no target
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_TRUE(table->MARKER_kept.usedMarkers.empty());

    // Escape cancels too, and opens no menu while it does.
    Premove(Own(local, 1, 7), Own(local, 2, 7));
    engine.Device().PressBack();
    engine.Step();
    EXPECT_EQ(game->KeptMove().piece, nullptr);
    EXPECT_FALSE(ui->menuActive);

    const size_t count = sent.size();
    OpponentPlays(Own(1 - local, 1, 0), Own(1 - local, 2, 0));
    StepFor(400ms);
    EXPECT_EQ(game->Player(), local) << "the local side is to move: nothing was kept";
    EXPECT_EQ(sent.size(), count);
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
