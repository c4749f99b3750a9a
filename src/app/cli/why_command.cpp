// `stackmate-cli why POSITION TURN`: whether the rules allow one turn in a position, and if not
// why (the reason and the pieces and squares it names).
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "game/live_legal.h"
#include "rules/board_copy_turns.h"
#include "rules/turn_lines.h"

namespace stackmate::cli {

namespace {

// The turn stays a list of words until the position is loaded, because its squares can only be
// checked against a known board size.
struct WhyOptions {
    std::string position;
    std::vector<std::string> turn;
    int format = 0;
    int side = -1;  // -1: the side of the position's header
    std::string patterns;
    std::string form = "live";
    bool place = false;
};

// The whole text must be one number: "12" is read, while "12x", "+1", an empty text and a value
// too large for int all fail. A minus sign is accepted, so callers check the range themselves.
bool ReadNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A square of the turn: two numbers on the board of `tiles` squares a side.
bool ReadSquare(const std::string& x, const std::string& y, int tiles, Vec2i& square,
                std::string& error) {
    if (!ReadNumber(x, square.x) || !ReadNumber(y, square.y)) {
        error = "\"" + x + " " + y + "\" is not a square (two whole numbers)";
        return false;
    }
    // Squares count from 0, so on a board of 9 squares a side 8 is the last valid number and 9 is
    // refused.
    if (square.x < 0 || square.y < 0 || square.x >= tiles || square.y >= tiles) {
        error = "the square " + x + " " + y + " is off the " + std::to_string(tiles) + " by " +
                std::to_string(tiles) + " board";
        return false;
    }
    return true;
}

// A kind by its name as `legal` prints it (PAWN, MAJOR_GENERAL, ...) or by its number.
bool ReadKind(const std::string& text, PIECE_TYPE& kind, std::string& error) {
    // Text that reads as a number is never tried as a name: "-1" is out of range and gives NONE.
    // NONE from either route means the text was not understood.
    int number = -1;
    kind = ReadNumber(text, number)
               ? (number >= 0 && number < GetPiecesTypes() ? static_cast<PIECE_TYPE>(number) : NONE)
               : PieceTypeFromName(text);
    if (kind != NONE) return true;
    error = "\"" + text + "\" is not a kind of piece (KING, PAWN, ... PROMOTED_PAWN, or 0 to 13)";
    return false;
}

// A tier as `legal` prints it after a square: 0 to 2.
bool ReadTier(const std::string& text, std::string& error) {
    // The tier is checked but not handed back, as the turn is built from its squares alone.
    int tier = -1;
    if (ReadNumber(text, tier) && tier >= 0 && tier <= 2) return true;
    error = "\"" + text + "\" is not a tier (0 to 2)";
    return false;
}

// "move FX FY TX TY" or "drop KIND X Y" (the drop from `side`'s reserve); a line as `legal`
// prints it, with the tiers, is read the same way (the tiers are the position's).
bool ReadTurn(const std::vector<std::string>& words, int tiles, int side, TurnQuery& turn,
              std::string& error) {
    // An empty list gives an empty word, which matches neither form and ends at the general
    // message below.
    const std::string kind = words.empty() ? "" : words[0];
    // Five words are a move without tiers and seven a move with them. In "move 6 4 0 5 4 0" the
    // from-tier pushes the target to words 4 and 5; in "move 6 4 5 4" it stands at words 3 and 4.
    if (kind == "move" && (words.size() == 5 || words.size() == 7)) {
        const bool tiers = words.size() == 7;
        const std::string& tx = words[tiers ? 4 : 3];
        const std::string& ty = words[tiers ? 5 : 4];
        Vec2i from, to;
        // The checks stop at the first fault, so error names the earliest one found, and turn is
        // left untouched unless all of them pass.
        if (!ReadSquare(words[1], words[2], tiles, from, error) ||
            !ReadSquare(tx, ty, tiles, to, error) ||
            (tiers && (!ReadTier(words[3], error) || !ReadTier(words[6], error))))
            return false;
        turn = TurnQuery::Move(from, to);
        return true;
    }
    // A drop's optional tier is the last word, so the square stands at words 2 and 3 with or
    // without it.
    if (kind == "drop" && (words.size() == 4 || words.size() == 5)) {
        PIECE_TYPE type = NONE;
        Vec2i to;
        if (!ReadKind(words[1], type, error) || !ReadSquare(words[2], words[3], tiles, to, error) ||
            (words.size() == 5 && !ReadTier(words[4], error)))
            return false;
        turn = TurnQuery::Drop(type, side, to);
        return true;
    }
    error = "the turn must be \"move FX FY TX TY\" or \"drop KIND X Y\"";
    return false;
}

// Refused input and a broken check have different exit statuses, while "legal" and "illegal" both
// return 0; a script has to read the output to tell those two apart.
int RunWhy(const WhyOptions& options) {
    std::string error;
    CliPosition position;
    if (!LoadRules(options.format, options.patterns, position, error) ||
        !LoadPositionFile(options.position, options.format, position, error)) {
        std::cerr << "stackmate-cli why: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    const int side = options.side >= 0 ? options.side : position.side;
    TurnQuery turn;
    // The board size comes from the loaded view, so the position has to be read before the turn.
    if (!ReadTurn(options.turn, position.view.table.tiles, side, turn, error)) {
        std::cerr << "stackmate-cli why: " << error << "\n";
        return EXIT_BAD_INPUT;
    }

    TurnJudgement judgement;
    // The live form restates the position for the game's own rules and needs the placement flag
    // set on it. The copy form passes the flag along with the view, and first lists the turns of
    // the same side and phase to judge against.
    if (options.form == "live") {
        LiveLegalPosition live = LivePositionOf(position.file, position.view,
                                                position.patterns.Table(), options.format, side);
        live.placement = options.place;
        // One turn is asked about, so its judgement is the first and only one in the answer.
        judgement = LiveTurnJudgements(live, {turn}).front();
    } else {
        judgement = JudgeOnBoardCopy(position.view, side, options.place,
                                     BoardCopyTurnLines(position.view, side, options.place), turn);
    }
    // The lists decide; their explanation agrees with them (a disagreement is a fault of ours).
    if (judgement.legal == judgement.refusal.Refused()) {
        std::cerr << "stackmate-cli why: the rules' lists and their explanation disagree on this "
                     "turn\n";
        return EXIT_FAILURE;
    }
    std::cout << (judgement.legal ? std::string("legal") : RefusalLine(judgement.refusal)) << "\n";
    return 0;
}

}  // namespace

// The callback keeps the options alive past this function and reports its result through status,
// which the caller must keep in place until parsing ends.
void AddWhyCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<WhyOptions>();
    CLI::App* why = app.add_subcommand(
        "why", "Say whether the rules allow one move or drop in a position, and if not why");
    why->footer(
        "TURN is \"move FX FY TX TY\" or \"drop KIND X Y\", squares 0-based as `legal` prints "
        "them (x the rank from side 0's edge, y the file). Output: \"legal\", or \"illegal "
        "REASON\" followed by the pieces (\"by KIND X Y TIER\") and squares (\"at X Y TIER\") "
        "the reason names; exit status 0 in both cases, 2 for a bad position or turn. The "
        "reasons are listed in docs/rules.md. `why` says legal exactly for the turns `legal` "
        "lists with the same options.");
    why->add_option("POSITION", options->position, "position file (puzzle format)")->required();
    // Four words are the shortest turn, a drop without a tier, and seven the longest, a move with
    // both tiers. Six words pass here but fit no form, so ReadTurn refuses them.
    why->add_option("TURN", options->turn,
                    "move FX FY TX TY, or drop KIND X Y (a line of `legal`, tiers included, "
                    "is read too)")
        ->required()
        ->expected(4, 7);
    why->add_option("--format", options->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    why->add_option("--side", options->side,
                    "the side to move, 0 or 1 (default: the side in the position's first line)")
        ->check(CLI::IsMember({0, 1}));
    why->add_option("--patterns", options->patterns,
                    "a pattern table file replacing the table in force");
    why->add_option("--form", options->form,
                    "which form of the rules: live (the game's live table, default) or copy "
                    "(the board copy the searching computer player uses)")
        ->check(CLI::IsMember({"copy", "live"}));
    why->add_flag("--place", options->place,
                  "the placement phase: the turn is a placement on the side's home rows");
    why->callback([options, &status] { status = RunWhy(*options); });
}

}  // namespace stackmate::cli
