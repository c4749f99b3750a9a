// stackmate-cli: the headless tool.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/cli/commands.h"
#include "platform/log.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
    CLI::App app{"stackmate-cli: the headless Stackmate tool"};
    app.set_version_flag("--version", std::string("stackmate-cli ") + STACKMATE_VERSION);
    // Zero commands are allowed so that a bare call gets the help text at the end instead of a
    // parse error.
    app.require_subcommand(0, 1);
    // Given before or after the command's own arguments.
    app.fallthrough();
    // Triggering during the parse turns verbose logging on as soon as the flag is met, rather than
    // when the other callbacks are run.
    app.add_flag_callback(
           "--verbose", [] { stackmate::platform::SetVerboseLog(true); },
           "Also log routine diagnostics (debug level, such as the computer players' timing) "
           "on stderr")
        ->trigger_on_parse();

    // One line per command.
    // clang-format off
    const stackmate::cli::AddCommand commands[] = {
        &stackmate::cli::AddLegalCommand,
        &stackmate::cli::AddWhyCommand,
        &stackmate::cli::AddBattleCommand,
        &stackmate::cli::AddScoresCommand,
        &stackmate::cli::AddHeuristicCommand,
        &stackmate::cli::AddMineCommand,
        &stackmate::cli::AddAnalyseCommand,
        &stackmate::cli::AddBotsCommand,
        &stackmate::cli::AddEngineCommand,
        &stackmate::cli::AddReplayCommand,
        &stackmate::cli::AddPuzzleCommand,
        &stackmate::cli::AddLoadCommand,
        &stackmate::cli::AddOpeningsCommand,
        &stackmate::cli::AddReviewCommand,
        &stackmate::cli::AddPiecePicturesCommand,
    };
    // clang-format on
    int status = 0;
    // Every command gets a reference to the same status. At most one command is accepted per run,
    // so their results cannot overwrite each other.
    for (const stackmate::cli::AddCommand add : commands)
        add(app, status);

    constexpr std::string_view PROGRAM = "stackmate-cli";
    try {
        // The chosen command runs inside this call, through its callback, so status already holds
        // its result when parse returns.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with status 0; a wrong argument is a refused input.
        const int code = app.exit(e) == 0 ? 0 : stackmate::cli::EXIT_BAD_INPUT;
        return stackmate::platform::FinishStandardOutput(PROGRAM, code);
    }
    // With no command given, status is still 0 and the help text is the whole output.
    if (app.get_subcommands().empty()) std::cout << app.help();
    // Both ways out of main pass their status through FinishStandardOutput, so a new return should
    // do the same.
    return stackmate::platform::FinishStandardOutput(PROGRAM, status);
}
