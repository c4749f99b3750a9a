// The scene's computer player in the game: answering the person, hints, and seeded battles.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ai/master/time_control.h"
#include "game/battle_runner.h"
#include "game/computer_players_setup.h"
#include "platform/log.h"
#include "scenarios/game_fixture.h"
#include "scene/user_interface.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::test {
namespace {

class ComputerPlayerGame : public GameFixture {
  protected:
    // A game against the computer from generated formations, the person playing side 0, with
    // the scene's computer player installed as the scene builder installs it.
    void StartAgainstComputer(int difficulty, bool hints) {
        // The options below leave computer false, so StartGame neither writes settings.player nor
        // creates an AI of its own; the person's side is therefore stored here, before the game
        // starts.
        GameSettings::instance->player = 0;
        GameSettings::instance->difficulty = difficulty;
        engine.preferences->SetInt(Preferences::KEY_TUTOR, hints ? 1 : 0);
        Options options;
        options.mode = VERSUS_AI;
        options.formationType = 1;
        options.animate = false;
        // Called from inside StartGame once the controller is attached and connected but before it
        // starts, so game can be dereferenced by then.
        options.beforeStart = [this] { players = &InstallComputerPlayers(*game, scene.root); };
        StartGame(options);
    }

    // The person's first legal move, by touches.
    void PersonMoves() {
        ASSERT_EQ(game->Player(), 0);
        ASSERT_FALSE(game->MovablePieces().empty());
        Piece* piece = game->MovablePieces().front();
        const Vec3i from = game->Live().PositionOf(piece);
        const std::vector<Vec2i> targets = game->CalculateMoves(piece);
        ASSERT_FALSE(targets.empty());
        // The count is taken before the touches, because both together must add exactly one turn.
        // No time is advanced, so the move has to be recorded at once and the computer's answer
        // stays pending when this returns.
        const size_t before = game->Turns().size();
        Touch({from.x, from.y});
        Touch(targets.front());
        ASSERT_EQ(game->Turns().size(), before + 1);
    }

    // An empty result stands for a missing node, a node without a label and a blank label alike.
    std::string InfoLine() const {
        const platform::Node* info = parts.ui->INFO;
        return info != nullptr && info->label ? info->label->text : std::string();
    }

    ComputerPlayers* players = nullptr;
};

TEST_F(ComputerPlayerGame, ComputerAnswersOneSecondAfterThePersonAndUndoCancelsTheAnswer) {
    StartAgainstComputer(2, false);
    ASSERT_EQ(game->Computer(1), players);
    ASSERT_EQ(game->Computer(0), nullptr);

    PersonMoves();
    // 0.9 s stays short of the one-second delay and the next 0.2 s bring the total to 1.1 s, so
    // the answer has to fall between the two checks.
    engine.Advance(0.9);
    EXPECT_EQ(game->Turns().size(), 1u) << "the computer answered before its delay";
    engine.Advance(0.2);
    ASSERT_EQ(game->Turns().size(), 2u);
    EXPECT_EQ(game->Turns().back().piece->owner, 1);
    EXPECT_EQ(game->Player(), 0);
    ExpectConsistent();

    // A take-back while the answer is pending: the answer never comes.
    PersonMoves();
    // Two turns from the first exchange plus this move make three, and Undo takes back one. An
    // answer that survived would arrive well within the 3 s and raise the count to three again.
    ASSERT_EQ(game->Turns().size(), 3u);
    game->Undo();
    engine.Advance(3.0);
    EXPECT_EQ(game->Turns().size(), 2u);
    EXPECT_EQ(game->Player(), 0);
    ExpectConsistent();
}

TEST_F(ComputerPlayerGame, EachDifficultyAnswersAndLogsItsThinkingAtDebugLevelOnly) {
    // The first generation's timing line carries level 999; the search's the level asked;
    // Master thinks on its own thread and reports when the frames find it done.
    const struct {
        // The search cases log one level more than their difficulty: 1 gives level 2 and 2 gives
        // level 3. The blank ending each text keeps level 2 from also matching a level such as 20.
        int difficulty;
        const char* line;
    } cases[] = {{0, "AI level 999 "},
                 {1, "AI level 2 "},
                 {2, "AI level 3 "},
                 {GameSettings::MASTER_DIFFICULTY, "Master thought "}};
    // The shortest permitted thinking time keeps the real-time wait for Master in the loop below
    // small.
    GameSettings::instance->masterMoveTime = master::TimeControl::MIN_MS;
    StartAgainstComputer(0, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The same computer player stays installed and only its difficulty changes; the restart
        // then gives each case a game of its own, so the turn count starts afresh.
        game->SetComputerPlayer(1, game->Computer(1), c.difficulty);
        game->Restart(false);
        platform::LogCapture log;
        PersonMoves();
        // Real time for Master's thread, game time for the answer's delay.
        for (int i = 0; i < 400 && game->Turns().size() < 2; ++i) {
            // At most 400 rounds give Master's thread at least 4 s of real time and the game 20 s
            // of its own; the loop ends as soon as the second turn appears.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.Advance(0.05);
        }
        EXPECT_EQ(game->Turns().size(), 2u);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, c.line));
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << "routine lines are not errors";
    }
}

TEST_F(ComputerPlayerGame, HintShowsInTheInfoLineAndTwiceInATurnWithoutSearchingAgain) {
    StartAgainstComputer(2, true);
    ASSERT_EQ(game->Tutor(), players);

    platform::LogCapture log;
    game->TutorTips();
    const std::string hint = InfoLine();
    EXPECT_FALSE(hint.empty());
    ASSERT_TRUE(players->ai.tipMove.has_value());
    EXPECT_EQ(players->ai.tipMove->piece->owner, 0) << "a hint for the person's side";
    EXPECT_EQ(log.Count(platform::LogLevel::Debug, "AI level "), 1u) << "one search";
    EXPECT_TRUE(game->Turns().empty()) << "a hint is not a move";

    // The line is blanked so that finding the same text again proves the second call wrote it,
    // while the unchanged log count shows that it reused the first search's result.
    parts.ui->ShowMessage("");
    game->TutorTips();
    EXPECT_EQ(InfoLine(), hint);
    EXPECT_EQ(log.Count(platform::LogLevel::Debug, "AI level "), 1u)
        << "the second hint searched again";
    engine.Advance(2.0);
    EXPECT_TRUE(game->Turns().empty()) << "the tutor played its hint";

    // On the computer's turn there is no hint.
    PersonMoves();
    // PersonMoves advances no time, so the answer is still pending and it is the computer's turn
    // here.
    parts.ui->ShowMessage("");
    game->TutorTips();
    EXPECT_EQ(InfoLine(), "");
}

class SeededBattle : public HeadlessTest {
  protected:
    SeededBattle() {
        Preferences::Init();
        Language::Create().LoadLanguage(0);
        GameSettings::Create();
    }

    BattleResult Play(const BattleOptions& options, uint64_t seed) {
        const std::optional<BattleResult> result = PlayBattleGame(
            engine, [](platform::Scene& s) { return BuildGameScene(s); }, options, seed);
        EXPECT_TRUE(result.has_value());
        // A battle without a result has already failed the check above; the default lets the
        // caller go on without reading an empty optional.
        return result.value_or(BattleResult{});
    }
};

TEST_F(SeededBattle, SameSeedSameGameAndTheCutOffIsExact) {
    BattleOptions options;
    options.white = *BattlePlayer::Parse("ai3");
    options.black = *BattlePlayer::Parse("2");
    options.maxPlies = 80;
    const BattleResult first = Play(options, 7);
    const BattleResult again = Play(options, 7);
    const BattleResult other = Play(options, 8);
    // Two games without turns would compare equal, so this keeps the comparison below from passing
    // on nothing.
    ASSERT_FALSE(first.turns.empty());
    EXPECT_EQ(first.turns, again.turns);
    EXPECT_EQ(first.winner, again.winner);
    EXPECT_EQ(first.end, again.end);
    EXPECT_NE(first.turns, other.turns);
    EXPECT_NE(first.end, BattleEnd::STALLED);
    // A game may end by itself before 80 plies; only one stopped by the limit must have exactly
    // that many.
    if (first.end == BattleEnd::MAXPLIES) {
        EXPECT_EQ(first.plies, 80);
    }
    EXPECT_EQ(first.plies, static_cast<int>(first.turns.size()));
}

// A match of Master at 400 ms against Master at 100 ms plays 100 ms: the battle's times are
// used as given, while the player's setting keeps to 200 ms .. 10 s.
TEST_F(ComputerPlayerGame, MastersTimeIsTheBattlesAsGivenAndTheSettingsWithinItsRange) {
    StartAgainstComputer(GameSettings::MASTER_DIFFICULTY, false);
    struct Case {
        const char* text;
        int battleMovetimeMs;
        int expectedMs;
        int threads = 1;
    };
    // A time in the text wins over the battle's: master:100 in a 1000 ms battle gives 100. Without
    // one the battle's applies, as 50 does in the second row. The t3 suffix sets three threads,
    // and rows without it expect the default of one.
    const Case cases[] = {{"master:100", 1000, 100},
                          {"master", 50, 50},
                          {"master:20000", 1000, 20000},
                          {"master", 1000, 1000},
                          {"master:300:t3", 1000, 300, 3}};
    GameManagerAIHost host(*game);
    for (const Case& c : cases) {
        const auto player =
            MakeBattlePlayer(*BattlePlayer::Parse(c.text), host, c.battleMovetimeMs);
        const auto* master = dynamic_cast<const master::MasterPlayer*>(player.get());
        ASSERT_NE(master, nullptr) << c.text;
        EXPECT_EQ(master->MoveTime(), c.expectedMs) << c.text;
        EXPECT_EQ(master->Threads(), c.threads) << c.text;
    }
    for (const auto& [setting, expectedMs] : {std::pair{100, 200}, {20000, 10000}, {700, 700}}) {
        GameSettings::instance->masterMoveTime = setting;
        // The setting is picked up when a move is started, so each round starts one and stops it
        // at once; what the search finds does not matter. 100 becomes 200, 20000 becomes 10000 and
        // 700 stays.
        players->MakeMove(1, false, false, GameSettings::MASTER_DIFFICULTY + 1);
        players->StopMove();
        EXPECT_EQ(players->master.MoveTime(), expectedMs) << setting;
    }
    // The window's Master searches on the stored number of threads.
    engine.preferences->SetInt(Preferences::KEY_MASTER_THREADS, 2);
    players->MakeMove(1, false, false, GameSettings::MASTER_DIFFICULTY + 1);
    players->StopMove();
    EXPECT_EQ(players->master.Threads(), 2);
}

TEST(BattlePlayerText, ParsesEveryKindAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
        BattlePlayer::Kind kind;
        int movetimeMs;
        uint64_t nodes;
        int threads = 1;
    };
    using K = BattlePlayer::Kind;
    // The thread suffix comes last and only once: t64 parses, t0 and t65 do not, nor does t4
    // before a time. A zero time or node count in a valid Master row means that none was given.
    // Refused rows are checked only for the refusal, so their other columns have no effect.
    const Case cases[] = {
        {"random", true, K::RANDOM, 0, 0},
        {"ai3", true, K::AI3, 0, 0},
        {"master", true, K::MASTER, 0, 0},
        {"master:400", true, K::MASTER, 400, 0},
        {"master:n20000", true, K::MASTER, 0, 20000},
        {"master:400:t4", true, K::MASTER, 400, 0, 4},
        {"master:n20000:t2", true, K::MASTER, 0, 20000, 2},
        {"master:t64", true, K::MASTER, 0, 0, 64},
        {"master:400:t0", false, K::MASTER, 0, 0},
        {"master:400:t65", false, K::MASTER, 0, 0},
        {"master:400:t", false, K::MASTER, 0, 0},
        {"master:t4:400", false, K::MASTER, 0, 0},
        {"master:n5:t2x", false, K::MASTER, 0, 0},
        {"master:400:t4:t4", false, K::MASTER, 0, 0},
        {"3", true, K::SEARCH, 0, 0},
        {"master:", false, K::MASTER, 0, 0},
        {"master:n", false, K::MASTER, 0, 0},
        {"master:n0", false, K::MASTER, 0, 0},
        {"master:n12x", false, K::MASTER, 0, 0},
        {"master:-5", false, K::MASTER, 0, 0},
        {"master:n2000000000", false, K::MASTER, 0, 0},
        {"0", false, K::SEARCH, 0, 0},
        {"Master", false, K::MASTER, 0, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = BattlePlayer::Parse(c.text);
        // A wrong verdict ends the test here, so the checks below never look into an empty result.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(parsed->kind, c.kind) << c.text;
        EXPECT_EQ(parsed->movetimeMs, c.movetimeMs) << c.text;
        EXPECT_EQ(parsed->nodes, c.nodes) << c.text;
        EXPECT_EQ(parsed->threads, c.threads) << c.text;
    }
}

TEST_F(SeededBattle, MasterWithANodeBudgetPlaysTheSameGameTwice) {
    // A node budget instead of a time makes Master's games repeatable, whatever the load.
    BattleOptions options;
    options.white = *BattlePlayer::Parse("master:n3000");
    options.black = *BattlePlayer::Parse("ai3");
    options.maxPlies = 16;
    const BattleResult first = Play(options, 5);
    const BattleResult again = Play(options, 5);
    // Requiring the full 16 plies rules out two games that broke off early and matched with little
    // or nothing played.
    ASSERT_EQ(first.plies, 16);
    EXPECT_EQ(first.turns, again.turns);
}

TEST_F(SeededBattle, HandPlacementPlacesBothSidesThroughTheControllerAndPlaysOn) {
    // Both kinds of placement: the stacking plan with the search, and random drops.
    BattleOptions options;
    options.white = *BattlePlayer::Parse("3");
    options.black = *BattlePlayer::Parse("random");
    options.handPlacement = true;
    options.maxPlies = 60;
    const BattleResult result = Play(options, 3);
    EXPECT_EQ(result.end, BattleEnd::MAXPLIES);
    // 60 plies are 52 drops and 8 free moves. This has to hold before the count below, whose range
    // ends 52 entries into the turns.
    ASSERT_EQ(result.plies, 60);
    // 26 drops a side (written "<piece> *<square>"), then free moves.
    const auto drops =
        std::count_if(result.turns.begin(), result.turns.begin() + 52,
                      [](const std::string& t) { return t.find(" *") != std::string::npos; });
    EXPECT_EQ(drops, 52);
}

}  // namespace
}  // namespace stackmate::test
