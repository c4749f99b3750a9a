/*
 * Reads and writes the puzzle trainer's record as lines of text, each opened by a word that says
 * which fact follows. Parsing fills a local record line by line and hands it over only when the
 * whole text was accepted; formatting writes the same words and field order, so its lines match
 * the shapes the parser expects.
 */
#include "game/trainer_record.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/number_text.h"
#include "rules/authored_data.h"

namespace stackmate {

namespace {

// Infinities and NaN are refused even if they parse as numbers, and value is written only on
// success.
bool ParseReal(std::string_view field, double& value) {
    const std::optional<double> read = platform::ParseWholeDouble(field);
    if (!read || !std::isfinite(*read)) return false;
    value = *read;
    return true;
}

// "RATING DEVIATION VOLATILITY" from fields[first ..].
bool ParseRating(const std::vector<std::string_view>& fields, size_t first,
                 rating::Glicko2Rating& out) {
    // Reads three fields without checking that they exist, so callers test the field count first.
    // On failure out may be partly overwritten.
    return ParseReal(fields[first], out.rating) && ParseReal(fields[first + 1], out.deviation) &&
           ParseReal(fields[first + 2], out.volatility) && out.deviation > 0 && out.volatility > 0;
}

std::string RatingText(const rating::Glicko2Rating& r) {
    // Fixed decimals round the stored numbers: 1500, 350 and 0.06 become "1500.00 350.00
    // 0.060000".
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f %.6f", r.rating, r.deviation, r.volatility);
    return text;
}

}  // namespace

bool ParseTrainerRecord(std::string_view text, std::string_view fileName, TrainerRecord& out,
                        std::string& error) {
    TrainerRecord record;
    const bool read = ForEachAuthoredRecord(
        text, fileName,
        [&](const AuthoredRecord& line) {
            const auto& f = line.fields;
            auto refuse = [&](const std::string& what) {
                error = AuthoredError(fileName, line.line, what);
                return false;
            };
            // The size of 3 includes the opening word. Both numbers are written before the sign
            // test, which is harmless because the record is dropped on refusal.
            auto counts = [&](int& a, int& b) {
                return f.size() == 3 && ParseAuthoredInt(f[1], a) && ParseAuthoredInt(f[2], b) &&
                       a >= 0 && b >= 0;
            };
            if (f[0] == "player") {
                if (f.size() != 4 || !ParseRating(f, 1, record.player))
                    return refuse("expected \"player RATING DEVIATION VOLATILITY\"");
            } else if (f[0] == "streak") {
                if (!counts(record.streak, record.bestStreak))
                    return refuse("expected \"streak CURRENT BEST\"");
            } else if (f[0] == "tries") {
                if (!counts(record.tries, record.solved))
                    return refuse("expected \"tries TRIES SOLVED\"");
            } else if (f[0] == "puzzle") {
                rating::Glicko2Rating r;
                if (f.size() != 5 || !ParseRating(f, 2, r))
                    return refuse("expected \"puzzle NAME RATING DEVIATION VOLATILITY\"");
                // A name that appears twice keeps its last rating. The key is copied into a string
                // of its own, independent of the text being parsed.
                record.puzzles[std::string(f[1])] = r;
            } else {
                return refuse("unknown record " + QuoteField(f[0]));
            }
            return true;
        },
        error);
    if (!read) return false;
    out = std::move(record);
    return true;
}

std::string FormatTrainerRecord(const TrainerRecord& record) {
    std::string text = "player " + RatingText(record.player) + "\n";
    text +=
        "streak " + std::to_string(record.streak) + " " + std::to_string(record.bestStreak) + "\n";
    text += "tries " + std::to_string(record.tries) + " " + std::to_string(record.solved) + "\n";
    // The map is ordered by name, so equal records give the same text.
    for (const auto& [name, r] : record.puzzles)
        text += "puzzle " + name + " " + RatingText(r) + "\n";
    return text;
}

}  // namespace stackmate
