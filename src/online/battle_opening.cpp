/*
 * Converts match openings to and from their one-line text form. ParseOpenings splits a text into
 * lines, skips blank and comment lines and hands each of the others to ParseLine, which reads the
 * head and then the turns through the turn codec. Reading stops at the first bad line, and the
 * caller's list is replaced only once the whole text has been read. FormatOpening writes the same
 * layout back.
 */
#include "online/battle_opening.h"

#include <charconv>

#include "game/text_lines.h"

namespace stackmate {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole field has to be the number: "12" passes, while "12x", an empty field or a value too
// large for Number fails.
template <typename Number>
bool ReadNumber(std::string_view field, Number& out) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out);
    return !field.empty() && error == std::errc() && end == field.data() + field.size();
}

// One line's opening; an empty `why` when it is one.
BattleOpening ParseLine(std::string_view line, std::string& why) {
    BattleOpening opening;
    // Without a bar this is npos, so the head is the whole line and an opening with no turns is
    // accepted.
    size_t bar = line.find('|');
    const std::vector<std::string_view> head = SplitFields(line.substr(0, bar));
    if (head.size() != 2 || !ReadNumber(head[0], opening.format) || opening.format < 0 ||
        opening.format > 2 || !ReadNumber(head[1], opening.seed)) {
        why = "expected 'FORMAT SEED' (a format 0, 1 or 2 and a seed) before the turns";
        return opening;
    }
    while (bar != std::string_view::npos) {
        // For the last turn next is npos; substr clamps the oversized length to the end of the
        // line, and the loop then stops.
        const size_t next = line.find('|', bar + 1);
        const std::string_view text = Trim(line.substr(bar + 1, next - bar - 1));
        const auto turn = ParseTurnPayload(text);
        if (!turn) {
            // Turns are counted from one: after two good turns the message names turn 3.
            why = "turn " + std::to_string(opening.turns.size() + 1) + " '" + std::string(text) +
                  "' is not '1 FX FY TX TY' or '0 TYPE X Y'";
            return opening;
        }
        opening.turns.push_back(*turn);
        bar = next;
    }
    return opening;
}

}  // namespace

std::string FormatOpening(const BattleOpening& opening) {
    std::string line = std::to_string(opening.format) + " " + std::to_string(opening.seed);
    for (const TurnPayload& turn : opening.turns)
        line += " | " + FormatTurnPayload(turn);
    return line;
}

bool ParseOpenings(std::string_view text, std::string_view fileName,
                   std::vector<BattleOpening>& out, std::string& error) {
    std::vector<BattleOpening> openings;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        BattleOpening opening = ParseLine(line, why);
        if (!why.empty()) {
            // i counts the skipped lines too, so the number is the line's place in the file.
            error = std::string(fileName) + ":" + std::to_string(i + 1) + ": " + why;
            return false;
        }
        openings.push_back(std::move(opening));
    }
    if (openings.empty()) {
        error = std::string(fileName) + ": no opening in the file";
        return false;
    }
    out = std::move(openings);
    return true;
}

}  // namespace stackmate
