// `stackmate-cli legal POSITION`: every legal turn of the side to move in a position.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "game/live_legal.h"
#include "game/position_file.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/board_copy_turns.h"
#include "rules/board_view.h"
#include "rules/pattern_file.h"
#include "rules/piece_set.h"

namespace stackmate::cli {

namespace {

// The defaults list the turns of the side named in the file, under format 0 and the live rules.
struct LegalOptions {
    std::string position;
    int format = 0;
    int side = -1;  // -1: the side of the position's header
    std::string patterns;
    std::string form = "live";
    bool place = false;
};

// The live form: the position set up through a game controller's turn cycle (a two-person
// game from formations), with the reserves the copy form built.
int PrintLiveTurns(const PositionFile& position, const BoardView& view,
                   const PatternTable& patterns, const LegalOptions& options, int side) {
    // The view supplies the board and the reserves, while side may differ from the one in the file
    // when --side is given.
    LiveLegalPosition live = LivePositionOf(position, view, patterns, options.format, side);
    live.placement = options.place;
    // The lines are printed as returned; unlike the copy form, this function adds no "check" or
    // "total" line of its own.
    for (const std::string& line : LiveLegalTurnLines(live))
        std::cout << line << "\n";
    return 0;
}

// Loads the pattern table, the piece set and the position in turn, then lists the turns in the
// chosen form. Each refused input ends the command with EXIT_BAD_INPUT before any turn is printed.
int RunLegal(const LegalOptions& options) {
    std::string error;
    const std::optional<std::filesystem::path> root = CommandDataRoot("legal");
    // CommandDataRoot has already written the reason to standard error, so nothing is added here.
    if (!root) return EXIT_BAD_INPUT;
    const std::filesystem::path& dataRoot = *root;

    PatternTable patterns;
    // --patterns replaces the pattern table alone. The data folder is still needed for the piece
    // set.
    const bool patternsLoaded =
        options.patterns.empty() ? LoadPatternsForFormat(dataRoot, options.format, patterns, error)
                                 : LoadPatternTable(options.patterns, patterns, error);
    if (!patternsLoaded) {
        std::cerr << "stackmate-cli legal: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    PieceSet set{};
    if (!LoadPieceSetFile(dataRoot, set, error)) {
        std::cerr << "stackmate-cli legal: " << error << "\n";
        return EXIT_BAD_INPUT;
    }

    std::string text;
    PositionFile position;
    // owned and rules are declared before view because the view is given a pointer to rules and
    // its table is built from the pieces in owned. Locals are destroyed in reverse order, so both
    // outlast it.
    std::vector<std::unique_ptr<Piece>> owned;
    const RulePatterns rules(patterns);
    BoardView view(FormatTiles(options.format), options.format, &rules);
    if (!ReadAuthoredFile(options.position, text, error) ||
        !ParsePositionFile(text, options.position, position, error) ||
        !BuildBoard(position, options.position, view.table, owned, error)) {
        std::cerr << "stackmate-cli legal: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // Comes after BuildBoard, which is given the same owned list, and before the two forms part,
    // because both take their reserves from the view.
    view.spawnablePieces = BuildReserves(set, position, owned);
    const int side = options.side >= 0 ? options.side : position.side;
    if (options.form == "live") return PrintLiveTurns(position, view, patterns, options, side);

    // The copy form reads the attack counts from the view, so they are brought up to date before
    // the turns are listed and the check line is printed.
    view.UpdateBoardStats();

    // The set keeps the lines sorted as text and without duplicates, so "drop" lines come before
    // "move" lines and the total counts distinct lines.
    const std::set<std::string> lines = BoardCopyTurnLines(view, side, options.place);
    for (const std::string& line : lines)
        std::cout << line << "\n";
    const Vec2i king = view.table.kingPos[side];
    // Counts the opponent's attacks on the square of the moving side's king: 0 means no check, 2
    // means that the square is attacked twice.
    std::cout << "check " << view.attacks[OtherPlayer(side)][king.x][king.y].attacks << "\n";
    std::cout << "total " << lines.size() << "\n";
    return 0;
}

}  // namespace

void AddLegalCommand(CLI::App& app, int& status) {
    // The parser fills this object after the function has returned, so it is shared with the
    // callback, not kept as a local.
    auto options = std::make_shared<LegalOptions>();
    CLI::App* legal = app.add_subcommand(
        "legal", "List every legal move and drop of the side to move in a puzzle-format position");
    legal->footer(
        "Squares are written x y: x is the rank, counted from 0 at side 0's edge (side 0 plays "
        "towards larger x), y is the file (0 = A); tiers run from 0 (ground) to 2 (top). Output: "
        "one line per turn, \"move FX FY FTIER TX TY TTIER\" or \"drop KIND X Y TIER\", then "
        "\"check N\" and \"total N\". The position format is in docs/file-formats.md.");
    legal
        ->add_option("POSITION", options->position,
                     "position file (puzzle format: \"count side [mode]\", two reserve lines, "
                     "then \"type owner x y tier\" per piece)")
        ->required();
    legal->add_option("--format", options->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    legal
        ->add_option("--side", options->side,
                     "the side to move, 0 or 1 (default: the side in the position's first line)")
        ->check(CLI::IsMember({0, 1}));
    legal->add_option("--patterns", options->patterns,
                      "a pattern table file replacing the table in force");
    // The check leaves "copy" and "live" as the two possible values, so RunLegal tests for "live"
    // and treats the rest as the copy form.
    legal
        ->add_option("--form", options->form,
                     "which form of the rules: live (the game's live table, the turns a player "
                     "can play; default) or copy (the board copy the searching computer player "
                     "uses, which may list turns the game refuses)")
        ->check(CLI::IsMember({"copy", "live"}));
    // Applies to both forms: the live one takes it through the position's placement field, the
    // copy one as an argument of BoardCopyTurnLines.
    legal->add_flag("--place", options->place,
                    "the placement phase: list the side's placements (on its home rows) instead");
    legal->callback([options, &status] { status = RunLegal(*options); });
}

}  // namespace stackmate::cli
