// `stackmate-cli scores POSITION`: every candidate the searching computer player scores, in the
// order it scores them, with the evaluation's score and flags.
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai2.h"
#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "game/live_legal.h"
#include "rules/turn_lines.h"

namespace stackmate::cli {

namespace {

// A negative side can only be the default, as --side accepts just 0 and 1; RunScores relies on
// that to tell whether the option was given.
struct ScoresOptions {
    std::string position;
    int format = 0;
    int side = -1;  // -1: the side of the position's header
    int level = 3;
    std::string patterns;
    bool place = false;
};

// The live rules' turns of the side, read back from the live listing's lines.
class ListedCandidates : public LiveCandidates {
  public:
    // Turns are stored in the order of the lines, and lines starting with any other word are
    // skipped.
    explicit ListedCandidates(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::string word;
            in >> word;
            // The numbers are from-square, from-tier, to-square, and a trailing tier is left
            // unread. "move 6 4 0 5 4 0" stores 5 4 under the square 6 4; ft is read only to step
            // over it.
            if (word == "move") {
                int fx = 0, fy = 0, ft = 0, tx = 0, ty = 0;
                in >> fx >> fy >> ft >> tx >> ty;
                moves_[{fx, fy}].push_back({tx, ty});
            } else if (word == "drop") {
                std::string kind;
                int x = 0, y = 0;
                in >> kind >> x >> y;
                drops_[kind].push_back({x, y});
            }
        }
    }
    // A kind with no listed drop gives an empty list. The key is the kind's printed name, so the
    // listing and PieceTypeName must spell kinds alike.
    std::vector<Vec2i> Drops(const Piece* piece) const override {
        const auto it = drops_.find(PieceTypeName(piece->type));
        return it == drops_.end() ? std::vector<Vec2i>{} : it->second;
    }
    // The starting square alone decides; the piece passed in is ignored. A square without listed
    // moves gives an empty list.
    std::vector<Vec2i> Moves(const Piece*, Vec2i from) const override {
        const auto it = moves_.find({from.x, from.y});
        return it == moves_.end() ? std::vector<Vec2i>{} : it->second;
    }

  private:
    // The transparent comparator std::less<> lets find() compare the name directly, without first
    // building a std::string key.
    std::map<std::string, std::vector<Vec2i>, std::less<>> drops_;
    std::map<std::pair<int, int>, std::vector<Vec2i>> moves_;
};

// Prints one line per candidate as it arrives.
class CandidatePrinter : public CandidateVisitor {
  public:
    // The target is held as one vector with the tier in z, so it is split into square and tier for
    // the line. The piece is looked at only for a drop; a move is described by its squares.
    void Visit(const SearchCandidate& c) override {
        const PlannedMove& r = c.scored;
        std::cout << (c.drop ? DropLine(c.piece->type, {c.to.x, c.to.y}, c.to.z)
                             : MoveLine(c.from, {c.to.x, c.to.y}, c.to.z))
                  << " score " << r.score << " safe " << r.safeMove << " wasSafe " << r.wasSafe
                  << " capture " << r.capture << " live " << c.live << "\n";
        // Counted here because the walk hands over candidates one at a time and RunScores prints
        // the total afterwards.
        ++count;
    }
    int count = 0;
};

int RunScores(const ScoresOptions& options) {
    std::string error;
    CliPosition position;
    if (!LoadRules(options.format, options.patterns, position, error) ||
        !LoadPositionFile(options.position, options.format, position, error)) {
        std::cerr << "stackmate-cli scores: " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    const int side = options.side >= 0 ? options.side : position.side;
    const BoardView& view = position.view;

    // The live rules' turns, from a controller of their own.
    const ListedCandidates live(LiveLegalTurnLines(
        LivePositionOf(position.file, view, position.patterns.Table(), options.format, side)));

    AI2 ai;
    const AI2::MoveParams params(side, options.level, 0, view, {}, AI2::MAX_SCORE_VALUE,
                                 options.place);
    // The inputs must be prepared from the same view, side and level as params, because the walk
    // uses the two together.
    const DecisionInputs inputs = ai.PrepareInputs(view, side, options.level);
    CandidatePrinter printer;
    // The printer writes during this call, so the candidate lines come out before the "losing" and
    // "candidates" lines.
    ai.WalkCandidates(params, inputs, &live, true, printer);
    std::cout << "losing " << ai.IsLosing(view, side, OtherPlayer(side)) << "\n";
    std::cout << "candidates " << printer.count << "\n";
    return 0;
}

}  // namespace

// The shared options stay alive through the callback, which reads them once parsing has filled
// them in.
void AddScoresCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ScoresOptions>();
    CLI::App* scores = app.add_subcommand(
        "scores",
        "Print every candidate the searching computer player scores in a puzzle-format "
        "position, in its order, with the score and flags of each");
    scores->add_option("POSITION", options->position, "position file (puzzle format)")->required();
    scores->add_option("--format", options->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    scores
        ->add_option("--side", options->side,
                     "the side to move, 0 or 1 (default: the side in the position's first line)")
        ->check(CLI::IsMember({0, 1}));
    scores->add_option("--level", options->level, "the search's level: 2 or 3 (default 3)")
        ->check(CLI::IsMember({2, 3}));
    scores->add_option("--patterns", options->patterns,
                       "a pattern table file replacing the table in force");
    scores->add_flag("--place", options->place, "score the placement phase's drops only");
    scores->callback([options, &status] { status = RunScores(*options); });
}

}  // namespace stackmate::cli
