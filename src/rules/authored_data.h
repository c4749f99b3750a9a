#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/piece_set.h"
#include "rules/piece_type.h"

namespace stackmate {

// The game's authored data files, relative to the data root folder.
inline constexpr std::string_view STANDARD_PATTERNS_FILE = "patterns/standard.txt";
inline constexpr std::string_view REVISED_PATTERNS_FILE = "patterns/revised.txt";
inline constexpr std::string_view PIECE_SET_FILE = "pieces/set.txt";

// Loaders of the game's own files under `dataRoot` (platform::TextResources::DefaultRoot() or
// the engine's text resources' Root()), so that the game and the command-line tool read the
// same data. On failure `error` names the file, the line and the fault; `out` is untouched.
bool LoadStandardPatterns(const std::filesystem::path& dataRoot, PatternTable& out,
                          std::string& error);
bool LoadRevisedPatterns(const std::filesystem::path& dataRoot, PatternTable& out,
                         std::string& error);
// The table in force for a rule format: the revised table in format 2, the standard one else.
bool LoadPatternsForFormat(const std::filesystem::path& dataRoot, int formatType, PatternTable& out,
                           std::string& error);
bool LoadPieceSetFile(const std::filesystem::path& dataRoot, PieceSet& out, std::string& error);
// Both pattern tables and the piece set: what a game controller of its own plays with (the
// server's referees, the review of a replay).
struct AuthoredRules {
    PatternTable standard{};
    PatternTable revised{};
    PieceSet set{};
};
// Nothing, with `error` naming the file, when the data cannot be read.
std::optional<AuthoredRules> LoadAuthoredRules(const std::filesystem::path& dataRoot,
                                               std::string& error);
// Reads both pattern tables and the piece set, as a game needs them, and checks the 8 by 8
// board's fixed formation against the set; false with the first refusal in `error`. Programs call
// it before they start so that they never run on a refused file.
bool CheckAuthoredData(const std::filesystem::path& dataRoot, std::string& error);

// The bounds of an authored data file (a pattern table, the piece set): its size, checked
// before it is read, and the length of a line, checked before its fields are taken. The game's
// own files are far below both.
inline constexpr size_t AUTHORED_FILE_LIMIT = 1024 * 1024;
inline constexpr size_t AUTHORED_LINE_LIMIT = 4096;

// The line rules shared by the authored text formats: a leading byte-order mark is skipped, '#'
// starts a comment that runs to the end of the line, blank lines are ignored, a carriage return
// at a line's end is accepted, and the fields of a record are separated by blanks or tabs.
struct AuthoredRecord {
    int line = 0;  // 1-based line number in the file
    std::vector<std::string_view> fields;
};
// Hands each record of `text` to `take` in order, one at a time, so that a refusal stops the
// reading before the records after it are looked at. False when `take` returns false, or when a
// line (its comment included) is longer than AUTHORED_LINE_LIMIT, with `error` =
// "FILE:LINE: the line is longer than N bytes"; `take` sets `error` itself.
bool ForEachAuthoredRecord(std::string_view text, std::string_view fileName,
                           const std::function<bool(const AuthoredRecord&)>& take,
                           std::string& error);

// A whole decimal integer with an optional sign; false for anything else or outside int's range.
bool ParseAuthoredInt(std::string_view field, int& value);

// Every field as an integer; false with `error` = "FILE:LINE: what 'field'" naming the first
// field that is not one.
bool ParseAuthoredInts(const std::vector<std::string_view>& fields, std::string_view fileName,
                       int line, std::string_view what, std::vector<int>& values,
                       std::string& error);

// A field as shown in messages: 'field', with every byte that does not print escaped (\x00)
// and a long field cut (platform::EscapeForMessage).
std::string QuoteField(std::string_view field);

// "FILE:LINE: what", or "FILE: what" when line is 0 (a fault of the file as a whole); the file
// name is escaped and cut as a field is (at platform::MESSAGE_PATH_LIMIT).
std::string AuthoredError(std::string_view fileName, int line, std::string_view what);

// Reads a whole file; on failure `error` says which file could not be read, or that it is
// larger than `limit` bytes (refused before it is read).
bool ReadAuthoredFile(const std::filesystem::path& file, std::string& text, std::string& error,
                      size_t limit = SIZE_MAX);

}  // namespace stackmate
