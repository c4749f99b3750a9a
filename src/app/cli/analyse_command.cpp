// `stackmate-cli analyse POSITION`: the Master search on one position, with an info line per
// finished depth and the best move.
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "ai/master/search.h"
#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "app/cli/search_session.h"

namespace stackmate::cli {

namespace {

// Searches one position from a file and prints what the Master search finds. AddAnalyseCommand
// declares the options and their allowed ranges, and its callback hands the parsed values to
// RunAnalyse. That function loads the rules and the position, sets up a board for the side to
// move, turns the options into search limits and leaves the printing to SearchAndReport. The exit
// code goes back to the caller through the status reference.
struct AnalyseOptions {
    std::string position;
    int format = 0;
    int side = -1;  // -1: the file's
    int movetime = master::TimeControl::DEFAULT_MS;
    int depth = 0;  // 0: no depth limit
    int threads = 1;
    int lines = 1;
};

int RunAnalyse(const AnalyseOptions& options) {
    std::string error;
    auto position = std::make_unique<CliPosition>();
    // The rules go into the position object before the file is read into it. The || stops at the
    // first failure, so error holds the message of the step that failed.
    if (!LoadRules(options.format, "", *position, error) ||
        !LoadPositionFile(options.position, options.format, *position, error)) {
        std::cerr << "stackmate-cli analyse: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // Must come after loading, which supplies the file's side, and before Reset, which takes the
    // side.
    if (options.side >= 0) position->side = options.side;
    master::SearchBoard board;
    board.Reset(position->view, position->side, position->placement, {});
    master::SearchLimits limits;
    limits.movetimeMs = options.movetime;
    // With 0 the limit keeps the default depth that SearchLimits gives itself.
    if (options.depth > 0) limits.maxDepth = options.depth;
    limits.threads = options.threads;
    limits.multiPV = options.lines;
    auto search = std::make_unique<master::Search>();
    std::mutex lock;
    SearchAndReport(board, limits, *search, std::cout, lock);
    return 0;
}

}  // namespace

void AddAnalyseCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<AnalyseOptions>();
    CLI::App* analyse = app.add_subcommand(
        "analyse", "Search a puzzle-format position with the Master player and print its line");
    analyse->add_option("POSITION", options->position, "position file (puzzle format)")->required();
    analyse->add_option("--format", options->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    analyse->add_option("--side", options->side, "the side to move (default: the file's)")
        ->check(CLI::IsMember({0, 1}));
    analyse
        ->add_option("--movetime", options->movetime,
                     "thinking time in milliseconds (default 1000)")
        ->check(CLI::Range(1, 3600000));
    analyse
        ->add_option("--depth", options->depth,
                     "stop after this depth (with --movetime: whichever comes first)")
        ->check(CLI::Range(1, 64));
    analyse
        ->add_option("--threads", options->threads,
                     "search threads sharing the transposition table (default 1)")
        ->check(CLI::Range(1, master::Search::MAX_THREADS));
    analyse
        ->add_option("--multipv", options->lines,
                     "the number of best lines, each printed as 'info multipv K ...' (default 1)")
        ->check(CLI::Range(1, 64));
    // The lambda holds its own shared_ptr, so the options outlive this function; status is a
    // reference and must still exist when parsing runs the callback.
    analyse->callback([options, &status] { status = RunAnalyse(*options); });
}

}  // namespace stackmate::cli
