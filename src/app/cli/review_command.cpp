// `stackmate-cli review REPLAY`: every turn of a replay file searched by the Master player, with
// the better turn, the loss in expected score and its class, and each side's accuracy.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "ai/master/review.h"
#include "ai/master/search.h"
#include "ai/master/search_text.h"
#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "game/replay_file.h"
#include "platform/log.h"
#include "platform/standard_output.h"
#include "review/review_game.h"
#include "rules/authored_data.h"
#include "rules/turn_lines.h"

namespace stackmate::cli {

namespace {

// nodes stays 0 unless --nodes is given, and that option accepts nothing below 1, so 0 means no
// budget was asked for.
struct ReviewOptions {
    std::string replay;
    int movetime = master::TimeControl::DEFAULT_MS;
    uint64_t nodes = 0;
    int threads = 1;
};

// The played turn arrives as ready text from the replay's notation, while the best turn and the
// line after "pv" are formatted here for the side that moved. The loss is rounded to three
// decimals, so 0.12345 prints as 0.123.
std::string TurnLine(const master::TurnReview& t, const std::string& playedText) {
    char loss[32];
    std::snprintf(loss, sizeof loss, "%.3f", t.loss);
    return "turn " + std::to_string(t.turn) + " side " + std::to_string(t.side) + " played " +
           playedText + " score " + master::FormatScore(t.score) + " best " +
           master::PlainTurn(t.best, t.side) + " best_score " + master::FormatScore(t.bestScore) +
           " loss " + loss + " class " + std::string(master::TurnClassName(t.turnClass)) + " pv " +
           master::PlainLine(t.pv, t.side);
}

// Accuracy is rounded to one decimal: 87.26 prints as 87.3.
std::string SummaryLine(int side, const master::SideSummary& s) {
    char accuracy[32];
    std::snprintf(accuracy, sizeof accuracy, "%.1f", s.accuracy);
    return "summary side " + std::to_string(side) + " accuracy " + accuracy + " blunders " +
           std::to_string(s.blunders) + " mistakes " + std::to_string(s.mistakes) +
           " inaccuracies " + std::to_string(s.inaccuracies);
}

// Rules and replay text are read and parsed before the engine is prepared, so bad input ends the
// command before a game is set up or a search begins.
int RunReview(const ReviewOptions& options) {
    const std::optional<std::filesystem::path> root = CommandDataRoot("review");
    if (!root) return EXIT_BAD_INPUT;
    std::string text, error;
    const std::optional<AuthoredRules> rules = LoadAuthoredRules(*root, error);
    if (!rules) {
        std::cerr << "stackmate-cli review: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    ReplayFile file;
    if (!ReadAuthoredFile(options.replay, text, error) ||
        !ParseReplayFile(text, options.replay, file, error)) {
        std::cerr << error << "\n";
        return EXIT_BAD_INPUT;
    }

    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    ReviewGame game;
    {
        // The controller's diagnostics are shown only when the replay cannot be played.
        platform::LogCapture log;
        // The log capture ends with this block, so messages logged during the search are not held
        // back by it.
        if (!LoadReviewGame(file, options.replay, *rules, game, error)) {
            std::cerr << error << "\n";
            return EXIT_BAD_INPUT;
        }
    }
    master::ReviewLimits limits;
    limits.movetimeMs = options.movetime;
    limits.nodes = options.nodes;
    limits.threads = options.threads;
    std::vector<master::TurnReview> turns;
    auto review = std::make_unique<master::GameReview>();
    // Each turn is printed and flushed as soon as it is judged, so a long review shows its
    // progress. Turn numbers start at 1 and the notation list at 0: turn 1 takes notation[0], and
    // the list needs an entry for every turn reported.
    review->Run(game.input, limits, [&](const master::TurnReview& t) {
        std::cout << TurnLine(t, PlainNotation(game.notation[t.turn - 1])) << "\n" << std::flush;
        turns.push_back(t);
    });
    // The summaries need the whole list of turns, so they can only follow the finished run.
    for (int side = 0; side < 2; ++side)
        std::cout << SummaryLine(side, master::Summarise(turns, side)) << "\n";
    std::string reason;
    // A failed write to standard output makes the command fail even when the review itself ran to
    // its end.
    return platform::StandardOutputWritten(reason) ? 0 : EXIT_FAILURE;
}

}  // namespace

// The options are shared with the callback because parsing fills them and runs it after this
// function has returned.
void AddReviewCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ReviewOptions>();
    CLI::App* review = app.add_subcommand(
        "review",
        "Search every turn of a replay with the Master player: the better turn, the loss and "
        "its class, and each side's accuracy");
    review->add_option("REPLAY", options->replay, "replay file (.rpl)")->required();
    // The option is kept in a variable so that --nodes can name it as the one it cannot be
    // combined with.
    auto* movetime = review
                         ->add_option("--movetime", options->movetime,
                                      "thinking time per position in milliseconds (default 1000)")
                         ->check(CLI::Range(1, 3600000));
    // The upper bound is 2 to the power 40, or 1099511627776. The cast makes the shift a 64-bit
    // one; shifting a plain 32-bit int by 40 would be undefined.
    review
        ->add_option("--nodes", options->nodes,
                     "a node budget per position instead of a time: the same review on every run "
                     "and machine")
        ->check(CLI::Range(static_cast<uint64_t>(1), static_cast<uint64_t>(1) << 40))
        ->excludes(movetime);
    review
        ->add_option("--threads", options->threads,
                     "search threads sharing the transposition table (default 1; with more the "
                     "review may differ from run to run)")
        ->check(CLI::Range(1, master::Search::MAX_THREADS));
    review->callback([options, &status] { status = RunReview(*options); });
}

}  // namespace stackmate::cli
