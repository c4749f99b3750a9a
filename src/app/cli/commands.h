#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

// The commands of stackmate-cli. Each command lives in one file of this folder, adds its
// subcommand to the app and, when it runs, stores the process exit status in `status`.
// A new command: its file, one declaration here and one registration line in cli_main.cpp.
namespace stackmate::cli {

using AddCommand = void (*)(CLI::App& app, int& status);

// Exit status of a refused input (a bad position, table, data folder or argument).
inline constexpr int EXIT_BAD_INPUT = 2;

// The data folder the commands read ($STACKMATE_DATA_DIR or the built-in one); nothing, with
// "stackmate-cli COMMAND: why" on standard error, when it is refused.
std::optional<std::filesystem::path> CommandDataRoot(std::string_view command);

// A computer player as BattlePlayer::Parse reads it: battle's --white and --black, bots' --level.
const CLI::Validator& BattlePlayerValidator();
// A seed of the game's random source: a whole number from 0 to 2^64 - 1 in decimal digits.
const CLI::Validator& SeedValidator();

void AddLegalCommand(CLI::App& app, int& status);
void AddBattleCommand(CLI::App& app, int& status);
void AddBotsCommand(CLI::App& app, int& status);
void AddScoresCommand(CLI::App& app, int& status);
void AddAnalyseCommand(CLI::App& app, int& status);
void AddEngineCommand(CLI::App& app, int& status);
void AddReplayCommand(CLI::App& app, int& status);
void AddPuzzleCommand(CLI::App& app, int& status);
void AddLoadCommand(CLI::App& app, int& status);
void AddHeuristicCommand(CLI::App& app, int& status);
void AddMineCommand(CLI::App& app, int& status);
void AddOpeningsCommand(CLI::App& app, int& status);
void AddReviewCommand(CLI::App& app, int& status);
void AddWhyCommand(CLI::App& app, int& status);
void AddPiecePicturesCommand(CLI::App& app, int& status);

}  // namespace stackmate::cli
