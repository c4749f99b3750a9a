/*
 * Loads the pattern tables and the piece set from under a data root, and supplies the helpers for
 * reading line-based text files. ForEachAuthoredRecord cuts a text into fields, ParseAuthoredInt
 * and ParseAuthoredInts turn fields into numbers, and AuthoredError gives messages one common
 * form. The combined loaders stop at the first file that fails and keep its message in `error`.
 */
#include "rules/authored_data.h"

#include "rules/rules_constants.h"

#include <charconv>

#include "platform/file_io.h"
#include "platform/plain_text.h"
#include "rules/pattern_file.h"
#include "rules/small_board_formation.h"

namespace stackmate {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool LoadStandardPatterns(const std::filesystem::path& dataRoot, PatternTable& out,
                          std::string& error) {
    return LoadPatternTable(dataRoot / STANDARD_PATTERNS_FILE, out, error);
}

bool LoadRevisedPatterns(const std::filesystem::path& dataRoot, PatternTable& out,
                         std::string& error) {
    return LoadPatternTable(dataRoot / REVISED_PATTERNS_FILE, out, error);
}

bool LoadPatternsForFormat(const std::filesystem::path& dataRoot, int formatType, PatternTable& out,
                           std::string& error) {
    return formatType == REVISED_FORMAT ? LoadRevisedPatterns(dataRoot, out, error)
                                        : LoadStandardPatterns(dataRoot, out, error);
}

bool LoadPieceSetFile(const std::filesystem::path& dataRoot, PieceSet& out, std::string& error) {
    return LoadPieceSet(dataRoot / PIECE_SET_FILE, out, error);
}

// Stops at the first line that is too long or that `take` refuses; in the second case `error` is
// whatever `take` left there. The fields are views into `text` and the record is reused, so `take`
// must copy what it keeps. For example, "a  b # c" gives the two fields a and b.
bool ForEachAuthoredRecord(std::string_view text, std::string_view fileName,
                           const std::function<bool(const AuthoredRecord&)>& take,
                           std::string& error) {
    AuthoredRecord record;
    int lineNumber = 0;
    text = platform::SkipByteOrderMark(text);
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still processed; the rest then becomes empty and ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Measured after the carriage return is cut but before the comment is, so a long comment
        // counts too.
        if (line.size() > AUTHORED_LINE_LIMIT) {
            error = AuthoredError(
                fileName, lineNumber,
                "the line is longer than " + std::to_string(AUTHORED_LINE_LIMIT) + " bytes");
            return false;
        }
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        record.line = lineNumber;
        record.fields.clear();
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && IsBlank(line[i]))
                ++i;
            const size_t start = i;
            while (i < line.size() && !IsBlank(line[i]))
                ++i;
            if (i > start) record.fields.push_back(line.substr(start, i - start));
        }
        // Blank and comment-only lines do not reach `take`, yet they were counted above, so line
        // numbers match the file.
        if (!record.fields.empty() && !take(record)) return false;
    }
    return true;
}

// std::from_chars takes a minus but no plus, so one leading plus is cut by hand: "+7" gives 7,
// while "+" and "+-7" are refused. `value` is written only on success.
bool ParseAuthoredInt(std::string_view field, int& value) {
    const bool plus = !field.empty() && field.front() == '+';
    if (plus) field.remove_prefix(1);
    if (field.empty() || (plus && field.front() == '-')) return false;
    int parsed = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), parsed);
    // The end test refuses trailing characters, as in "12x"; ec reports a missing number or one
    // that does not fit an int.
    if (ec != std::errc() || end != field.data() + field.size()) return false;
    value = parsed;
    return true;
}

bool ParseAuthoredInts(const std::vector<std::string_view>& fields, std::string_view fileName,
                       int line, std::string_view what, std::vector<int>& values,
                       std::string& error) {
    values.clear();
    for (const std::string_view f : fields) {
        int v = 0;
        if (!ParseAuthoredInt(f, v)) {
            // On failure `values` still holds the numbers before the bad field.
            error = AuthoredError(fileName, line, std::string(what) + ": " + QuoteField(f));
            return false;
        }
        values.push_back(v);
    }
    return true;
}

std::string QuoteField(std::string_view field) {
    std::string quoted = "'";
    quoted += platform::EscapeForMessage(field);
    quoted += '\'';
    return quoted;
}

std::string AuthoredError(std::string_view fileName, int line, std::string_view what) {
    // The name may come from a command line or a peer: shown escaped, as a field is.
    std::string message = platform::EscapeForMessage(fileName, platform::MESSAGE_PATH_LIMIT);
    if (line > 0) {
        message += ':';
        message += std::to_string(line);
    }
    message += ": ";
    message += what;
    return message;
}

bool ReadAuthoredFile(const std::filesystem::path& file, std::string& text, std::string& error,
                      size_t limit) {
    uintmax_t size = 0;
    std::optional<std::string> contents = platform::ReadWholeFile(file, limit, size);
    if (!contents) {
        // The size filled in by ReadWholeFile tells a file over the limit from one that cannot be
        // read.
        error = AuthoredError(file.string(), 0,
                              size > limit ? "the file is larger than " + std::to_string(limit) +
                                                 " bytes (" + std::to_string(size) + ")"
                                           : std::string("cannot be read"));
        return false;
    }
    text = std::move(*contents);
    return true;
}

std::optional<AuthoredRules> LoadAuthoredRules(const std::filesystem::path& dataRoot,
                                               std::string& error) {
    AuthoredRules rules;
    if (!LoadStandardPatterns(dataRoot, rules.standard, error) ||
        !LoadRevisedPatterns(dataRoot, rules.revised, error) ||
        !LoadPieceSetFile(dataRoot, rules.set, error))
        return std::nullopt;
    return rules;
}

bool CheckAuthoredData(const std::filesystem::path& dataRoot, std::string& error) {
    PatternTable table;
    PieceSet set{};
    // The table serves both pattern files in turn and is then dropped, but the set must be loaded
    // before the formation check, which takes it.
    return LoadStandardPatterns(dataRoot, table, error) &&
           LoadRevisedPatterns(dataRoot, table, error) && LoadPieceSetFile(dataRoot, set, error) &&
           CheckSmallBoardFormationFile(dataRoot, set, error);
}

}  // namespace stackmate
