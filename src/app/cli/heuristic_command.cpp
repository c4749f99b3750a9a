// `stackmate-cli heuristic POSITION`: the first generation's free-move choice in a position,
// candidate record by candidate record, with the acceptance rule that settled each.
#include <iostream>
#include <memory>
#include <string>

#include "ai/ai.h"
#include "app/cli/commands.h"
#include "app/cli/search_position.h"
#include "game/ai_players.h"
#include "game/game_manager.h"
#include "game/live_legal.h"
#include "game/position_file.h"
#include "platform/headless/headless_engine.h"
#include "platform/random.h"
#include "rules/authored_data.h"

namespace stackmate::cli {

namespace {

constexpr const char* COMMAND = "stackmate-cli heuristic";

struct HeuristicOptions {
    std::string position;
    int format = 0;
    int side = -1;  // -1: the side of the position's header
    int difficulty = 5;
    std::string patterns;
    // A fixed default makes repeated runs on the same position draw the same numbers.
    uint64_t seed = 1;
};

// REJECT leaves the switch and shares the final return, which also serves a value that has no
// case.
const char* VerdictName(CandidateVerdict verdict) {
    switch (verdict) {
        case CandidateVerdict::FIRST:
            return "first";
        case CandidateVerdict::ACCEPT:
            return "accept";
        case CandidateVerdict::PIECE:
            return "piece";
        case CandidateVerdict::REJECT:
            break;
    }
    return "reject";
}

// Prints one line per candidate record as the choice scores it.
class RecordPrinter : public HeuristicObserver {
  public:
    // Called while the choice is still running, so the lines appear in the order in which the
    // records are judged. A drop has no starting square and prints the piece's kind instead of
    // origin.
    void OnCandidate(const PlannedMove& c, Vec2i origin, CandidateDecision decision) override {
        std::cout << "cand " << ++count_ << " ";
        if (c.moveType == PlannedMove::RESERVE)
            std::cout << "drop " << c.piece->type;
        else
            std::cout << "move " << origin.x << " " << origin.y;
        std::cout << " " << c.position.x << " " << c.position.y << " safeZones " << c.safeZones
                  << " dangerZones " << c.dangerZones << " attacked " << c.attackedPieces
                  << " enemy " << c.attackedEnemyPieces << " protected " << c.protectedPieces
                  << " moveType " << c.moveType << " safe " << (c.safeMove ? 1 : 0) << " verdict "
                  << VerdictName(decision.verdict) << " rule " << decision.rule << "\n";
    }

  private:
    // Raised before printing, so the first record is "cand 1".
    int count_ = 0;
};

// True when the file holds a piece. A position without any is one the game starts with the
// placement phase (each side places its king first), which this command does not cover.
bool HasPiecesOnBoard(const std::string& file, std::string& error) {
    // False has two sources, a file that cannot be read or parsed and a file without pieces, and
    // error is filled for both. The parsed copy is used for this test alone; LoadPositionFile is
    // given the file again.
    std::string text;
    PositionFile parsed;
    if (!ReadAuthoredFile(file, text, error) || !ParsePositionFile(text, file, parsed, error))
        return false;
    if (!parsed.pieces.empty()) return true;
    error = file +
            ": no piece on the board: the game starts this position with the placement "
            "phase, and this command shows the free move only";
    return false;
}

int RunHeuristic(const HeuristicOptions& options) {
    std::string error;
    CliPosition position;
    // The steps stop at the first failure, so error describes that one. The check for pieces runs
    // before the position is loaded, which keeps a placement position away from the live table
    // below.
    if (!LoadRules(options.format, options.patterns, position, error) ||
        !HasPiecesOnBoard(options.position, error) ||
        !LoadPositionFile(options.position, options.format, position, error)) {
        std::cerr << COMMAND << ": " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // Side 0 is a valid choice, so the test is >= 0 and only the default -1 falls back to the side
    // in the file.
    const int side = options.side >= 0 ? options.side : position.side;
    const int other = OtherPlayer(side);

    // The live table, set up as the live listing of legal turns sets it up.
    platform::HeadlessEngine engine;
    engine.MakeCurrent();
    // A game already registered as the global instance would conflict with the one created below.
    // The status is EXIT_FAILURE, not EXIT_BAD_INPUT, because the input is not the cause.
    if (GameManager::instance != nullptr) {
        std::cerr << COMMAND << ": the live rules could not be set up\n";
        return EXIT_FAILURE;
    }
    GameManager game;
    game.SetUpPosition(LivePositionOf(position.file, position.view, position.patterns.Table(),
                                      options.format, side));

    // The host is built on game and the AI holds a pointer to the host. Locals are destroyed in
    // reverse order, so this order of declarations keeps each object alive as long as its user.
    GameManagerAIHost host(game);
    AI ai(&host);
    ai.difficulty = options.difficulty;
    ai.SetTiles(FormatTiles(options.format));
    // What the controller gives a computer player before its move, in its order.
    ai.SetAttackedPieces(game.GetAttackedPieces(side));
    // From here the lists come in pairs, one for the side to move and one for its opponent;
    // swapping side and other would make the AI judge the position from the wrong end. The king
    // squares are passed by side number, 0 then 1, whichever side moves.
    ai.SetPlayer(side);
    ai.SetMovablePieces(game.GetMovablePieces(side));
    ai.SetMovableEnemyPieces(game.GetMovablePieces(other));
    ai.SetAttackedEnemyPieces(game.GetAttackedPieces(other));
    ai.SetTrades(game.GetAttackTrades(side));
    ai.SetKingsPosition(game.Live().KingSquare(0), game.Live().KingSquare(1));

    RecordPrinter printer;
    // The observer has to be in place before the choice starts, or the records would go by
    // unprinted.
    ai.SetHeuristicObserver(&printer);
    // Seeded right before the choice, so random numbers drawn during the setup cannot shift the
    // result for a given seed.
    platform::Random::Shared().Seed(options.seed);
    // The game's computer player asks the first generation with level 999.
    if (!ai.ChooseFreeMove(999)) {
        // Finding no free move is a valid result of the command, so the exit status is 0.
        std::cout << "planned none\n";
        return 0;
    }
    // Read only after ChooseFreeMove has returned true.
    const PlannedMove& planned = *ai.plannedMove;
    if (planned.moveType == PlannedMove::RESERVE) {
        std::cout << "planned drop " << planned.piece->type;
    } else {
        // The starting square is looked up through the host from the piece, while the target comes
        // from the plan. A piece on 1 4 that is to go to 3 4 prints "planned move 1 4 3 4".
        const Vec2i from = host.SquareOf(planned.piece);
        std::cout << "planned move " << from.x << " " << from.y;
    }
    std::cout << " " << planned.position.x << " " << planned.position.y << "\n";
    return 0;
}

}  // namespace

void AddHeuristicCommand(CLI::App& app, int& status) {
    // Shared because the parser writes into these fields and the callback reads them after this
    // function has returned; the callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<HeuristicOptions>();
    CLI::App* heuristic = app.add_subcommand(
        "heuristic",
        "Show how the first-generation computer player chooses its free move in a puzzle-format "
        "position: every candidate record in its order, and the acceptance rule that settled it");
    heuristic->footer(
        "Output: one line per candidate record, \"cand N move FX FY TX TY ...\" or \"cand N drop "
        "KIND X Y ...\" (KIND the kind's number as in the position file) followed by \"safeZones "
        "A dangerZones B attacked C enemy D protected E moveType T safe 0|1 verdict V rule R\"; "
        "V is first, accept, reject or piece (the best took this piece only), R the deciding "
        "acceptance rule 1..18 (0 for the first record and for drops). Then \"planned move FX "
        "FY TX TY\", \"planned drop KIND X Y\" or \"planned none\". Squares as legal prints "
        "them. A position without pieces (the placement phase) is refused. The rules: "
        "docs/heuristic.md.");
    heuristic->add_option("POSITION", options->position, "position file (puzzle format)")
        ->required();
    // The checks on the options run during parsing, so RunHeuristic can rely on a format of 0 to
    // 2, a side of 0, 1 or the default -1, and a difficulty of 2 to 5.
    heuristic->add_option("--format", options->format, "rule format: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    heuristic
        ->add_option("--side", options->side,
                     "the side to move, 0 or 1 (default: the side in the position's first line)")
        ->check(CLI::IsMember({0, 1}));
    heuristic
        ->add_option("--difficulty", options->difficulty,
                     "the first generation's behaviour level, 2 to 5 (default 5, the game's)")
        ->check(CLI::Range(2, 5));
    heuristic->add_option("--patterns", options->patterns,
                          "a pattern table file replacing the table in force");
    heuristic
        ->add_option("--seed", options->seed,
                     "seed of the game's random source for the last rule's draw, 0 to 2^64-1 "
                     "(default 1)")
        ->check(SeedValidator());
    heuristic->callback([options, &status] { status = RunHeuristic(*options); });
}

}  // namespace stackmate::cli
