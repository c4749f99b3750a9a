// `stackmate-cli puzzle FILE|NAME`: loads a puzzle or the tutorial as the game does and plays
// every case from the start through the game controller, the person's entries and the
// script's replies alike, checking each entry against the rules when it is played.
#include <iostream>
#include <memory>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "app/cli/puzzle_play.h"

namespace stackmate::cli {

namespace {

int RunPuzzle(const std::string& name, bool trace) {
    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    std::string error;
    // Each case's line as soon as it is played.
    const std::optional<PuzzleRunResult> result =
        PlayPuzzle(engine, name, trace, error, [](size_t k, const PuzzleCaseResult& r) {
            std::cout << "case " << k + 1 << " entries " << r.entries << " legal "
                      << (r.legal ? "yes" : "no") << " end " << r.end << " mate "
                      << (r.mate ? "yes" : "no") << "\n"
                      << std::flush;
        });
    if (!result) {
        std::cerr << error << "\n";
        return EXIT_BAD_INPUT;
    }
    if (result->freeGame) {
        std::cout << "puzzle free\n";
        return 0;
    }
    const int solved = result->Solved();
    std::cout << "puzzle cases " << result->cases.size() << " solved " << solved << "\n";
    return solved == static_cast<int>(result->cases.size()) ? 0 : 1;
}

}  // namespace

// The callback runs during parsing, after this function has returned. The shared pointers keep the
// option values alive until then, while status is held by reference and must outlive the app's
// parsing.
void AddPuzzleCommand(CLI::App& app, int& status) {
    auto name = std::make_shared<std::string>();
    auto trace = std::make_shared<bool>(false);
    CLI::App* puzzle = app.add_subcommand(
        "puzzle", "Play every case of a puzzle (or the tutorial) through the game controller");
    puzzle
        ->add_option("FILE|NAME", *name,
                     "a puzzle file, or a resource name such as Puzzles/Puzzle_1 or "
                     "Tutorial/Tutorial")
        ->required();
    puzzle->add_flag("--trace", *trace,
                     "list every entry as it is played, and whether it was legal (on stderr)");
    puzzle->callback([name, trace, &status] { status = RunPuzzle(*name, *trace); });
}

}  // namespace stackmate::cli
