// What the players of an online game see and may do, through the real stackmate-server.
#include "game/message_dialog.h"
#include "online_game_fixture.h"
#include "settings/format.h"

namespace stackmate::test {
namespace {

class OnlineGame : public OnlineWindowGame {};

std::string Text(const platform::Node* node) {
    return node != nullptr && node->label ? node->label->text : "";
}
bool Shown(const platform::Node* node) {
    return node != nullptr && node->ActiveInHierarchy();
}

TEST_F(OnlineGame, ALocalTurnIsSentTheMomentItIsMade) {
    ASSERT_TRUE(Pair("at-once"));
    if (local == 1) OpponentPlays(Own(0, 1, 0), Own(0, 2, 0));
    const size_t count = sent.size();
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);
    Touch(from);
    Touch(to);
    // No frame has run since the touch: nothing waits for a timer.
    ASSERT_EQ(sent.size(), count + 1);
    EXPECT_EQ(opponent->Receive(), "1 " + Payload(from, to));
}

TEST_F(OnlineGame, OffersNoUndoOrHintAndItsMenuSaysTheGameGoesOn) {
    ASSERT_TRUE(Pair("no-undo"));
    for (const platform::Node* button : {ui->BUTTON_Undo, ui->BUTTON_Hint, ui->BUTTON_Tips})
        EXPECT_FALSE(Shown(button)) << button->Name();
    if (local == 1) OpponentPlays(Own(0, 1, 0), Own(0, 2, 0));
    LocalPlays(Own(local, 1, 7), Own(local, 2, 7));
    const size_t turns = game->Turns().size();
    // Neither the button's action nor its key takes the sent turn back.
    game->UndoButton();
    engine.keys.Press(platform::KeyCommand::Undo);
    engine.Step();
    EXPECT_EQ(game->Turns().size(), turns);
    ui->ShowMenu(true);
    EXPECT_EQ(Text(ui->TEXT_MenuTitle), Language::Message(Language::MENU_WHILE_PLAYING));
    EXPECT_EQ(Text(ui->TEXT_MenuDescription), Language::Message(Language::GAME_GOES_ON));
}

TEST_F(OnlineGame, ARestartedProgramRetakesItsSeatAndTheOpponentSeesItWait) {
    ASSERT_TRUE(Pair("come-back"));
    opponent->Send("20");  // the opponent hears of drops and returns
    if (local == 1) OpponentPlays(Own(0, 1, 0), Own(0, 2, 0));
    LocalPlays(Own(local, 1, 7), Own(local, 2, 7));
    const size_t turns = game->Turns().size();
    const int seat = local;
    // The seat's credential, which comes after the match, is kept before the program stops (a
    // person takes longer than this test to play a turn).
    ASSERT_TRUE(StepUntil([] { return !Multiplayer::instance->seatCredential.empty(); }));
    // The program stops: its objects go, its connection with them.
    engine.scenes.UnloadAll();
    EXPECT_EQ(opponent->Receive(), "22 300") << "the seat is held five minutes";

    // Started again on the same preferences, and sent to the same room.
    platform::HeadlessOptions options;
    options.preferenceFile = PreferenceFile();
    options.dataRoot = DataRoot();
    platform::HeadlessEngine again(options);
    again.MakeCurrent();
    StartProgram(again, {});
    ASSERT_NE(StartMenu::instance, nullptr);
    Multiplayer::Create().serverAddress = server->Url();
    StartMenu::instance->INPUTTEXT_Room->SetText("come-back");
    StartMenu::instance->QuickMatch(true);
    const auto stepUntil = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            again.Step();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    // Its seat, with every turn played before, both sides' included.
    ASSERT_TRUE(stepUntil([&] {
        return GameManager::instance != nullptr && GameManager::instance->Turns().size() == turns;
    }));
    GameManager& back = *GameManager::instance;
    EXPECT_EQ(back.MultiplayerId(), seat);
    EXPECT_EQ(back.Player(), 1 - seat);
    EXPECT_EQ(opponent->Receive(), "23") << "the opponent hears it is back";
    // The game goes on: the opponent's next turn reaches it.
    opponent->Send("2 " + Payload(Own(1 - seat, 1, 7), Own(1 - seat, 2, 7)));
    EXPECT_TRUE(stepUntil([&] { return back.Turns().size() == turns + 1; }));
}

TEST_F(OnlineGame, TheOpponentSeesHowLongADroppedPlayersSeatIsHeld) {
    ASSERT_TRUE(Pair("waiting"));
    // The wire client drops; the local player reads the hold's time in the info line.
    opponent.reset();
    const std::string left = Format(Language::Message(Language::OPPONENT_AWAY), {"5:00"});
    ASSERT_TRUE(StepUntil([&] { return Info() == left; })) << Info();
    engine.Advance(1.5);  // a second and a half of the game's clock
    EXPECT_EQ(Info(), Format(Language::Message(Language::OPPONENT_AWAY), {"4:59"}));
}

TEST_F(OnlineGame, AResignationIsAskedFirstAndEndsTheGameForBoth) {
    ASSERT_TRUE(Pair("resign"));
    MessageDialog& dialog = *game->GetMessageDialog();
    ui->ShowMenu(true);
    EXPECT_TRUE(Shown(ui->BUTTON_Resign) && Shown(ui->BUTTON_OfferDraw) &&
                Shown(ui->BUTTON_TakeBack));
    EXPECT_EQ(Text(ui->BUTTON_RestartSame->Find("160_text")), Language::Message(Language::CONCEDE1))
        << "online the formations' restart is the rematch";
    game->ResignButton();
    ASSERT_EQ(dialog.DialogID(), DIALOG_CONFIRM_RESIGN);
    dialog.Response(false);  // not now
    EXPECT_NE(game->State(), ENDED);
    game->ResignButton();
    dialog.Response(true);
    EXPECT_EQ(game->State(), ENDED);
    EXPECT_EQ(Text(ui->TEXT_MenuTitle), Language::Message(Language::RESIGNED_TITLE));
    EXPECT_EQ(Text(ui->TEXT_MenuDescription), Language::Message(Language::GAME_CONCLUDED1) +
                                                  "Bob " + Language::Message(Language::HAS_WON));
    EXPECT_FALSE(Shown(ui->BUTTON_Resign)) << "nothing to resign any more";
    EXPECT_EQ(opponent->Receive(), "7 " + std::to_string(1 - local) + " resign");
}

TEST_F(OnlineGame, TheOpponentsDrawOfferIsAnsweredInADialog) {
    ASSERT_TRUE(Pair("draw"));
    MessageDialog& dialog = *game->GetMessageDialog();
    opponent->Send("22");
    ASSERT_TRUE(StepUntil([&] { return dialog.DialogID() == DIALOG_DRAW_OFFERED; }));
    dialog.Response(false);
    EXPECT_EQ(opponent->Receive(), "25 0");
    opponent->Send("22");
    ASSERT_TRUE(StepUntil([&] { return dialog.DialogID() == DIALOG_DRAW_OFFERED; }));
    dialog.Response(true);
    EXPECT_EQ(opponent->Receive(), "7 -1 agreement");
    ASSERT_TRUE(StepUntil([&] { return game->State() == ENDED; }));
    EXPECT_EQ(Text(ui->TEXT_MenuTitle), Language::Message(Language::DRAW));
    EXPECT_NE(Text(ui->TEXT_MenuDescription).find(Language::Message(Language::DRAW_AGREED)),
              std::string::npos)
        << Text(ui->TEXT_MenuDescription);
}

TEST_F(OnlineGame, ATakebackTheOpponentAgreesToTakesTheTurnBackOnBothBoards) {
    ASSERT_TRUE(Pair("takeback"));
    if (local == 1) OpponentPlays(Own(0, 1, 0), Own(0, 2, 0));
    const Vec2i from = Own(local, 1, 7), to = Own(local, 2, 7);
    LocalPlays(from, to);
    const size_t turns = game->Turns().size();
    game->TakeBackButton();
    EXPECT_EQ(Info(), Language::Message(Language::REQUEST_SENT));
    EXPECT_EQ(opponent->Receive(), "26");
    opponent->Send("25 0");
    ASSERT_TRUE(StepUntil([&] { return Info() == Language::Message(Language::OFFER_DECLINED); }));
    EXPECT_EQ(game->Turns().size(), turns);
    game->TakeBackButton();
    EXPECT_EQ(opponent->Receive(), "26");
    opponent->Send("25 1");
    EXPECT_EQ(opponent->Receive(), "27 1");
    ASSERT_TRUE(StepUntil([&] { return game->Turns().size() == turns - 1; }));
    EXPECT_EQ(game->Player(), local) << "its side moves again";
    EXPECT_NE(game->GetPiece(from), nullptr);
    // The turn taken back is played again, which the server now takes.
    LocalPlays(from, to);
}

// The side to move lets the server's move clock run out, in the placement (the 9 by 9 variant,
// player 1 to place first) and in the free moves (8 by 8, player 0 to move first).
class OnlineMoveClock : public OnlineWindowGame, public testing::WithParamInterface<int> {};

TEST_P(OnlineMoveClock, CountsTheServersLimitOnTheMoversPanelAndEndsAsTheServerSays) {
    serverArguments = {"--move-limit", "1"};
    const int variant = GetParam();
    ASSERT_TRUE(Pair(Pairing{"", variant}));
    const int mover = variant == 1 ? 0 : 1;
    ASSERT_EQ(game->Player(), mover);
    // The server's second ("0 : 00.7"), not 60 ("0 : 59"), and only on the panel of the side
    // to move.
    ASSERT_TRUE(StepUntil([&] { return !Text(ui->TEXT_PlayerTimer[mover]).empty(); }));
    EXPECT_EQ(Text(ui->TEXT_PlayerTimer[mover]).rfind("0 : 0", 0), 0u)
        << Text(ui->TEXT_PlayerTimer[mover]);
    EXPECT_TRUE(Shown(ui->TEXT_PlayerTimer[mover]));
    EXPECT_FALSE(Shown(ui->TEXT_PlayerTimer[1 - mover]));
    // Nobody moves: the server ends the game after its grace, and the end says why and who won.
    ASSERT_TRUE(StepUntil([&] { return game->State() == ENDED; }, 9s));
    EXPECT_EQ(Text(ui->TEXT_MenuTitle), Language::Message(Language::TIMER_ENDED));
    const std::string winner = mover == local ? "Bob" : "Ann";
    EXPECT_EQ(Text(ui->TEXT_MenuDescription), Language::Message(Language::GAME_CONCLUDED1) +
                                                  winner + " " +
                                                  Language::Message(Language::HAS_WON));
    // The server closes the room: the end stays as it was.
    StepFor(300ms);
    EXPECT_EQ(Text(ui->TEXT_MenuTitle), Language::Message(Language::TIMER_ENDED));
}

INSTANTIATE_TEST_SUITE_P(Variants, OnlineMoveClock, testing::Values(0, 1));

TEST_F(OnlineGame, EachSideShowsItsOwnNameAsTheServerShowsIt) {
    // Both go by the same name; the second to come, here the local player, is numbered.
    ASSERT_TRUE(Pair(Pairing{"", 1, "Player1", "Player1", true}));
    ASSERT_TRUE(StepUntil([&] { return Text(ui->TEXT_PlayerName[local]) == "Player1 2"; }));
    EXPECT_EQ(Text(ui->TEXT_PlayerName[1 - local]), "Player1");
}

}  // namespace
}  // namespace stackmate::test
