// `stackmate-cli mine --out DIR`: plays games (or reads replays), examines every position of
// their free moves with the Master search and the exact mate search, and writes each puzzle
// found as DIR/NAME.txt (NAME the hash of its position), listed in DIR/Mined_List.txt.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/master/search.h"
#include "ai/master/search_text.h"
#include "app/cli/commands.h"
#include "app/cli/headless_game.h"
#include "app/cli/mined_positions.h"
#include "app/cli/puzzle_play.h"
#include "game/game_manager.h"
#include "game/mined_puzzle_list.h"
#include "game/puzzle_file.h"
#include "mining/puzzle_finder.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/standard_output.h"
#include "rules/authored_data.h"

namespace stackmate::cli {

namespace {

constexpr const char* LIST_FILE = "Mined_List.txt";
constexpr const char* PUZZLE_EXTENSION = ".txt";
constexpr const char* REPLAY_EXTENSION = ".rpl";
constexpr int MINING_MAX_PLIES = 400;
// Stands for no --format given: GameOfSeed then takes the format from the seed.
constexpr int ALL_FORMATS = -1;

// The parser fills these fields through the references bound in AddMineCommand; RunMine and Miner
// only read them.
struct MineOptions {
    std::string out;
    int games = -1;    // -1: 1 without --replays, 0 with
    int movetime = 0;  // 0: the players play by node budget
    // The base of the other budgets: GameOfSeed scales it for the Master players and BudgetsOf for
    // the finder.
    uint64_t nodes = 20000;
    uint64_t seed = 1;
    int format = ALL_FORMATS;
    std::string replays;
    int threads = 1;
    std::string rejected;  // a folder for the positions of rejected candidates, or empty
};

// A move of the side to move drawn from the shared random source (which the game's seed set):
// among the moves of its movable pieces, no drop. False when it has none.
bool PlayRandomMove(GameManager& game) {
    // One entry for each pair of piece and target, so every move is equally likely and a piece
    // with more targets is drawn more often.
    std::vector<std::pair<Piece*, Vec2i>> moves;
    for (Piece* piece : game.GetMovablePieces(game.Player()))
        for (const Vec2i to : game.Live().CalculateMoves(piece))
            moves.emplace_back(piece, to);
    // Also keeps the draw below from being asked for an index into an empty list.
    if (moves.empty()) return false;
    const auto& [piece, to] = moves[static_cast<size_t>(
        platform::Random::Shared().Range(0, static_cast<int>(moves.size())))];
    return game.MovePiece(piece, to, false);
}

// The game of one seed: its format, its players and opening, all read from the seed so that
// the same seed always plays the same game (with node budgets).
BattleOptions GameOfSeed(uint64_t seed, const MineOptions& options) {
    // The seed is read digit by digit: seed % 3 is the format, seed / 3 the pairing, seed / 9 the
    // opening length and seed / 27 the placement. With the defaults, seed 16 gives format 1, two
    // Masters (16 / 3 = 5, 5 % 3 = 2), no hand placement and 2 opening turns (16 / 9 = 1).
    BattleOptions game;
    game.format = options.format == ALL_FORMATS ? static_cast<int>(seed % 3) : options.format;
    game.maxPlies = MINING_MAX_PLIES;
    game.movetimeMs = options.movetime;
    // Varies the strength between a half and one and a half times the budget, in five steps: with
    // 20000 nodes, step 16 gives 16 % 5 = 1 and 20000 * 3 / 4 = 15000. Multiplying before dividing
    // keeps the quarters.
    auto master = [&](uint64_t step) {
        BattlePlayer p{BattlePlayer::Kind::MASTER, 0};
        if (options.movetime > 0)
            p.movetimeMs = static_cast<int>(options.movetime * (2 + step % 5) / 4);
        else
            p.nodes = std::max<uint64_t>(1, options.nodes * (2 + step % 5) / 4);
        return p;
    };
    const BattlePlayer ai3{BattlePlayer::Kind::AI3, 3};
    switch ((seed / 3) % 3) {
        case 0:
            game.white = master(seed);
            game.black = ai3;
            break;
        case 1:
            game.white = ai3;
            game.black = master(seed);
            break;
        default:
            game.white = master(seed);
            // Dividing by 5 reads another digit than White's seed % 5, so the two Masters' budgets
            // vary independently: seed 16 gives White 15000 nodes and Black, with step 3, 25000.
            game.black = master(seed / 5);
            break;
    }
    // Format 1 is never placed by hand; for the others, blocks of 27 seeds alternate, 0 to 26 from
    // formations and 27 to 53 by placement.
    game.handPlacement = game.format != 1 && (seed / 27) % 2 == 1;
    // A game from formations opens with 0, 1 or 2 random moves of each side (a placed game's
    // first turns are its placements).
    if (!game.handPlacement) {
        game.openingTurns = 2 * static_cast<int>((seed / 9) % 3);
        game.playOpeningTurn = [](GameManager& g, int) { return PlayRandomMove(g); };
    }
    return game;
}

// Of the positions, those neither examined nor repeated were skipped after a puzzle. A puzzle the
// finder returns ends up in one of found, unsteady or failedCheck, unless writing its file fails.
struct Tally {
    int games = 0, replays = 0, positions = 0, examined = 0, found = 0, repeated = 0,
        failedCheck = 0, unsteady = 0;
    // The verdicts on the candidates of each kind.
    std::map<std::pair<mining::MinedPuzzle::Kind, mining::Verdict>, int> verdicts;
    // Adds up what Examine reports; the deeper search of a tactic's key in Keep is not included.
    uint64_t nodes = 0;
};

// Carries the state of one run across its games: the positions already seen, the puzzle list and
// the counts. LoadList must come before the first MineGame, since Keep rewrites the list file from
// memory and would otherwise drop the entries of earlier runs. The options and the engine are held
// by reference and must outlive it.
class Miner {
  public:
    Miner(const MineOptions& options, const mining::MiningRules& rules,
          platform::HeadlessEngine& engine)
        : options_(options), engine_(engine), finder_(rules, BudgetsOf(options)) {}

    bool LoadList(std::string& error);
    // Examines the positions of one game; false when the output cannot be written.
    bool MineGame(const GamePositions& game, std::string& error);
    const Tally& Counts() const { return tally_; }

  private:
    // Runs in the constructor's initialiser list, before the later members exist, so it may read
    // nothing but its argument.
    static mining::FinderBudgets BudgetsOf(const MineOptions& options);
    // False only when a file cannot be written, which ends the run; a puzzle left out by a check
    // still returns true.
    bool Keep(const mining::MinedPuzzle& puzzle, std::string& error);
    // The puzzle file plays through the game as it must: every case legal and solved, and
    // each case of a mate ends in mate.
    bool PassesPuzzleCheck(const std::string& path, const mining::MinedPuzzle& puzzle);
    void KeepRejected(const PositionFile& position, mining::Verdict verdict);

    const MineOptions& options_;
    platform::HeadlessEngine& engine_;
    mining::PuzzleFinder finder_;
    std::set<std::string> seen_;  // positions examined in this run
    // Must stay sorted by name: Keep finds its place by binary search.
    std::vector<MinedPuzzleEntry> list_;
    Tally tally_;
};

// With the default 20000 nodes this gives 20000 to screen, 80000 to verify, 400000 to confirm, 2
// million to prove and 12 million for a whole position. Changing --nodes scales them all together.
mining::FinderBudgets Miner::BudgetsOf(const MineOptions& options) {
    mining::FinderBudgets budgets;
    budgets.screenNodes = options.nodes;
    budgets.verifyNodes = 4 * options.nodes;
    budgets.proofNodes = 100 * options.nodes;
    budgets.positionNodes = 600 * options.nodes;
    budgets.confirmNodes = 20 * options.nodes;
    budgets.threads = options.threads;
    return budgets;
}

// A missing list is an empty one, as in a new folder; a list that exists but cannot be read or
// parsed is an error, so that it is not overwritten.
bool Miner::LoadList(std::string& error) {
    const std::filesystem::path path = std::filesystem::path(options_.out) / LIST_FILE;
    if (!std::filesystem::exists(path)) return true;
    std::string text;
    return ReadAuthoredFile(path, text, error) &&
           ParseMinedPuzzleList(text, path.string(), list_, error);
}

bool Miner::PassesPuzzleCheck(const std::string& path, const mining::MinedPuzzle& puzzle) {
    std::string error;
    // The reason for a failure stays in this local string: a puzzle that cannot be played simply
    // counts as not passing.
    const std::optional<PuzzleRunResult> run = PlayPuzzle(engine_, path, false, error);
    // Each line of the puzzle is one case of the file, so a differing count means that some line
    // was lost or added, which the loop below would not notice.
    if (!run || run->cases.size() != puzzle.lines.size()) return false;
    for (const PuzzleCaseResult& r : run->cases)
        if (!r.legal || !r.solved || (puzzle.kind == mining::MinedPuzzle::Kind::MATE && !r.mate))
            return false;
    return true;
}

void Miner::KeepRejected(const PositionFile& position, mining::Verdict verdict) {
    // Positions that never held a candidate are not rejections, and writing them would flood the
    // folder.
    if (options_.rejected.empty() || verdict == mining::Verdict::NO_CANDIDATE) return;
    const std::string text = FormatPositionFile(position);
    // The hash comes from the text written, so the same position with the same verdict always
    // lands in the same file.
    const std::filesystem::path path = std::filesystem::path(options_.rejected) /
                                       (std::string(mining::VerdictName(verdict)) + "-" +
                                        mining::ContentHash(text) + PUZZLE_EXTENSION);
    platform::WriteFileAtomically(path, text);
}

// Takes a puzzle through its checks in a fixed order: the deeper search, the file, the playthrough
// of that file, then the list. The list comes last, so an entry is added only for a puzzle whose
// file was written and passed.
bool Miner::Keep(const mining::MinedPuzzle& puzzle, std::string& error) {
    const std::string name = puzzle.Name();
    // A tactic whose key a deeper search no longer sees as the one winning turn is left out
    // (the positions after it are skipped all the same, so the rest of the run does not change).
    if (puzzle.kind == mining::MinedPuzzle::Kind::TACTIC &&
        !finder_.KeyHoldsDeeper(puzzle.position, mining::EntryOf(puzzle.lines.front().front()))) {
        ++tally_.unsteady;
        return true;
    }
    // The file has to exist before the check, which plays it from disk as the game would read it.
    const std::filesystem::path path =
        std::filesystem::path(options_.out) / (name + PUZZLE_EXTENSION);
    if (!platform::WriteFileAtomically(path, FormatPuzzleFile(puzzle.ToPuzzleFile()), error))
        return false;
    if (!PassesPuzzleCheck(path.string(), puzzle)) {
        // The game itself disagrees with the miner: the puzzle is not shipped.
        std::filesystem::remove(path);
        ++tally_.failedCheck;
        std::cerr << "stackmate-cli mine: " << name
                  << " did not pass the puzzle check and was left out\n";
        return true;
    }
    ++tally_.found;
    // Only the first line is printed as the solution; the file holds the others too.
    std::string solution;
    for (const master::Move& m : puzzle.lines.front())
        solution += " " + master::FormatTurn(m);
    std::cout << "puzzle " << path.string() << " format " << puzzle.position.format << " theme "
              << puzzle.ThemeList() << " length " << puzzle.length << " solution" << solution
              << "\n"
              << std::flush;
    MinedPuzzleEntry entry{name, puzzle.position.format, puzzle.themes, puzzle.length,
                           puzzle.rating};
    // Finds the first entry whose name is not below this one: either the same puzzle or the place
    // that keeps the order.
    const auto at = std::lower_bound(
        list_.begin(), list_.end(), name,
        [](const MinedPuzzleEntry& e, const std::string& n) { return e.name < n; });
    // A puzzle found again in a later run replaces its entry, so mining twice into one folder
    // makes no duplicates.
    if (at != list_.end() && at->name == name)
        *at = entry;
    else
        list_.insert(at, entry);
    // The whole list is written after each puzzle, so a run stopped halfway keeps what it had
    // found.
    return platform::WriteFileAtomically(std::filesystem::path(options_.out) / LIST_FILE,
                                         FormatMinedPuzzleList(list_), error);
}

bool Miner::MineGame(const GamePositions& game, std::string& error) {
    tally_.positions += static_cast<int>(game.positions.size());
    // Positions right after a puzzle's start mostly replay its own line: they are skipped.
    size_t skipUntil = 0;
    for (size_t i = 0; i < game.positions.size(); ++i) {
        const PositionFile& position = game.positions[i];
        if (i < skipUntil) continue;
        // The hash of the formatted position is its identity: equal positions from different games
        // or replays count as one.
        const std::string name = mining::ContentHash(FormatPositionFile(position));
        // Skipped positions never get here, so they are not marked as seen and can still be
        // examined when another game reaches them.
        if (!seen_.insert(name).second) {
            ++tally_.repeated;
            continue;
        }
        ++tally_.examined;
        const mining::Finding finding = finder_.Examine(position);
        tally_.nodes += finding.nodes;
        // Counted before Keep runs, so a puzzle that Keep leaves out is still in these numbers.
        if (finding.candidate) ++tally_.verdicts[{*finding.candidate, finding.verdict}];
        if (platform::IsVerboseLog())
            std::cerr << "position " << i << " " << mining::VerdictName(finding.verdict)
                      << " nodes " << finding.nodes << " " << name << "\n";
        if (!finding.puzzle) {
            KeepRejected(position, finding.verdict);
            continue;
        }
        if (!Keep(*finding.puzzle, error)) return false;
        // Two positions for each unit of length: a puzzle of length 3 at position 10 sets 16, so
        // 11 to 15 are skipped. This holds for a puzzle that Keep left out as well.
        skipUntil = i + 2 * static_cast<size_t>(finding.puzzle->length);
    }
    return true;
}

// The replay files of the folder, sorted by name.
std::vector<std::string> ReplayFiles(const std::string& folder) {
    // The folder's own order is unspecified; sorting makes runs repeatable, since the first game
    // to reach a position is the one that has it examined. Subfolders are not searched.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == REPLAY_EXTENSION)
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

int RunMine(const MineOptions& options) {
    auto fail = [](const std::string& why) {
        std::cerr << "stackmate-cli mine: " << why << "\n";
        return EXIT_BAD_INPUT;
    };
    // Checked up front because listing a folder that does not exist would throw.
    if (!options.replays.empty() && !std::filesystem::is_directory(options.replays))
        return fail("--replays: " + options.replays + " is not a folder");
    const std::optional<std::filesystem::path> root = CommandDataRoot("mine");
    if (!root) return EXIT_BAD_INPUT;
    std::string error;
    mining::MiningRules rules;
    if (!CheckAuthoredData(*root, error) || !rules.Load(*root, error)) return fail(error);
    for (const std::string& folder : {options.out, options.rejected}) {
        if (folder.empty()) continue;
        // With an error code the call does not throw. Its result is not used, as it is also false
        // for a folder that already exists; the test after it decides.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder)) return fail("cannot make the folder " + folder);
    }

    platform::HeadlessEngine engine;
    PrepareHeadlessGame(engine);
    Miner miner(options, rules, engine);
    if (!miner.LoadList(error)) return fail(error);
    const auto start = std::chrono::steady_clock::now();
    // Only its games and replays fields are used; the other counts are kept by the miner.
    Tally replays;
    if (!options.replays.empty())
        for (const std::string& file : ReplayFiles(options.replays)) {
            const std::optional<GamePositions> game = PositionsOfReplay(file, error);
            if (!game) return fail(error);
            if (!miner.MineGame(*game, error)) return fail(error);
            ++replays.replays;
        }
    // The unset -1 becomes 1 game alone or 0 with --replays; a number given is taken as it is, so
    // replays and new games can be mined in one run.
    const int games = options.games >= 0 ? options.games : options.replays.empty() ? 1 : 0;
    for (int g = 0; g < games; ++g) {
        // A game depends on its own seed and not on its place in the run: the third game of --seed
        // 3 is the first of --seed 5.
        const uint64_t seed = options.seed + static_cast<uint64_t>(g);
        const std::optional<GamePositions> game =
            PositionsOfBattle(engine, GameOfSeed(seed, options), seed, error);
        if (!game) return fail(error);
        if (platform::IsVerboseLog())
            std::cerr << "game seed " << seed << ": " << game->result << ", "
                      << game->positions.size() << " positions\n";
        if (!miner.MineGame(*game, error)) return fail(error);
        ++replays.games;
        std::string reason;
        // Asked after each game, so a long run stops early once its output can no longer be
        // written.
        if (!platform::StandardOutputWritten(reason)) return EXIT_FAILURE;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const Tally& t = miner.Counts();
    std::cout << "summary games " << replays.games << " replays " << replays.replays
              << " positions " << t.positions << " examined " << t.examined << " puzzles "
              << t.found;
    // Per kind: the candidates, then how many of them each verdict took.
    using Kind = mining::MinedPuzzle::Kind;
    // The map's key holds both kind and verdict, so the candidates of a kind are the sum over its
    // verdicts.
    for (const auto& [kind, name] : {std::pair{Kind::MATE, "mate"}, {Kind::TACTIC, "tactic"}}) {
        int candidates = 0;
        for (const auto& [key, n] : t.verdicts)
            if (key.first == kind) candidates += n;
        std::cout << " " << name << "-candidates " << candidates;
        for (const auto& [key, n] : t.verdicts)
            if (key.first == kind)
                std::cout << " " << name << "-" << mining::VerdictName(key.second) << " " << n;
    }
    // The unsteady and failed puzzles are not taken off the verdicts above, where they still stand
    // under the finder's own verdict.
    std::cout << " tactic-unsteady " << t.unsteady << " failed-check " << t.failedCheck << " nodes "
              << t.nodes << " seconds " << static_cast<int>(took.count()) << "\n";
    return 0;
}

}  // namespace

void AddMineCommand(CLI::App& app, int& status) {
    // Shared with the callback, which runs during parsing, after this function has returned; a
    // local object would be gone by then. The caller's status must live as long.
    auto options = std::make_shared<MineOptions>();
    CLI::App* mine = app.add_subcommand(
        "mine", "Find puzzles in games between computer players (or in replays) and write them");
    mine->add_option("--out", options->out, "the folder the puzzles and their list are written to")
        ->required();
    // The range applies to a value typed in, so the default of -1 can still mean not given.
    mine->add_option("--games", options->games,
                     "games to play (default 1, or 0 with --replays); game n has seed S + n - 1")
        ->check(CLI::Range(0, 100000));
    mine->add_option("--seed", options->seed, "seed of the first game (default 1)")
        ->check(SeedValidator());
    mine->add_option("--format", options->format,
                     "rule format of every game: 0, 1 (8x8) or 2 (revised); by default game n "
                     "plays format (S + n - 1) mod 3")
        ->check(CLI::IsMember({0, 1, 2}));
    mine->add_option("--nodes", options->nodes,
                     "node budget of the players' moves and of the first search of a position "
                     "(default 20000); the checks search and prove in multiples of it")
        ->check(CLI::Range(uint64_t{100}, uint64_t{100000000}));
    // Replaces the node budget of the players alone; the finder's budgets still follow --nodes.
    mine->add_option("--movetime", options->movetime,
                     "the Master players' time per move in milliseconds instead of their node "
                     "budget (the games then differ from run to run)")
        ->check(CLI::Range(1, BattlePlayer::MAX_MOVETIME_MS));
    mine->add_option("--replays", options->replays,
                     "also examine every .rpl file of this folder, in name order");
    mine->add_option("--threads", options->threads,
                     "the searches' threads (default 1; with more the puzzles found differ from "
                     "run to run)")
        ->check(CLI::Range(1, master::Search::MAX_THREADS));
    mine->add_option("--rejected", options->rejected,
                     "write the position of every rejected candidate to this folder as "
                     "VERDICT-HASH.txt");
    mine->callback([options, &status] { status = RunMine(*options); });
}

}  // namespace stackmate::cli
