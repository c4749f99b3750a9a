// Plays puzzles through the game controller as the game loads them (see puzzle_play.h).
#include "app/cli/puzzle_play.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "game/game_manager.h"
#include "game/puzzle.h"
#include "game/puzzle_file.h"
#include "platform/log.h"
#include "platform/text_resources.h"
#include "rules/authored_data.h"
#include "rules/piece_kind.h"
#include "settings/game_settings.h"
#include "ui/game_scene_builder.h"

namespace stackmate::cli {

namespace {

constexpr std::string_view PUZZLE_PREFIX = "Puzzles/";
constexpr std::string_view TUTORIAL_PREFIX = "Tutorial/";
// Every entry is played within a few script delays; a case that makes no progress for that
// long has stalled.
constexpr int STALL_STEPS = 4;
constexpr double SCRIPT_STEP = 1.05;

struct Source {
    std::string path;      // a file given by path, else empty
    std::string resource;  // a resource name, else empty
    bool tutorial = false;
};

// A puzzle ends by mate, a draw or the clock; anything else prints as no end.
const char* EndName(GAME_ENDED reason) {
    return reason == MATE || reason == REPETITION || reason == OUT_OF_TIME ? GameEndedName(reason)
                                                                           : "NONE";
}

// The scene of one run of the puzzle: the settings made for it and the script found.
struct PuzzleGame {
    std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>();
    GameManager* game = nullptr;
    Puzzle* script = nullptr;
};

PuzzleGame StartPuzzle(const Source& source, int format) {
    GameSettings& settings = *GameSettings::instance;
    settings.gamemode = source.tutorial ? TUTORIAL : PUZZLE;
    settings.formationType = 0;
    settings.gameType = format;
    settings.tiles = format == 1 ? 8 : 9;
    settings.gameTimer = 0;
    settings.resumed = false;
    settings.formationFile = source.resource.size() > PUZZLE_PREFIX.size() &&
                                     source.resource.rfind(PUZZLE_PREFIX, 0) == 0
                                 ? source.resource.substr(PUZZLE_PREFIX.size())
                                 : "";
    PuzzleGame run;
    run.game = BuildGameScene(*run.scene, [&](GameManager& g) {
        run.script = dynamic_cast<Puzzle*>(g.GetPuzzle());
        if (run.script != nullptr) run.script->sourcePath = source.path;
    });
    return run;
}

PuzzleCaseResult PlayCase(platform::HeadlessEngine& engine, PuzzleGame& run, size_t index,
                          bool trace) {
    PuzzleCaseResult result;
    GameManager& game = *run.game;
    Puzzle& script = *run.script;
    const int person = script.humanPlayer;
    // Only this case's line is played: the script keeps it alone.
    script.moves = {script.moves[index]};
    game.WatchMoves([&](Piece* piece, Vec2i target) {
        const bool legal = game.IsLegalNow(piece, target);
        if (!legal) result.legal = false;
        if (!trace) return;
        const Vec3i at = game.Live().PositionOf(piece);
        std::cerr << "  entry " << game.Turns().size() + 1 << " side " << piece->owner << " "
                  << (game.IsOnBoard(piece)
                          ? "move " + std::to_string(at.x) + " " + std::to_string(at.y)
                          : "drop " + std::string(PieceTypeName(piece->type)))
                  << " to " << target.x << " " << target.y << (legal ? "" : "  ILLEGAL") << "\n";
    });

    int idle = 0;
    while (game.State() != ENDED && idle < STALL_STEPS) {
        const size_t before = game.Turns().size();
        const Puzzle::Moves* entry = script.NextEntry(game.Player());
        if (game.Player() == person && entry != nullptr) {
            if (!script.AllowsMove()) engine.Advance(SCRIPT_STEP);  // a tip is on its way
            Piece* piece = entry->type >= 0 ? game.ReservePiece(person, entry->type)
                                            : game.GetPiece(entry->originalPos);
            const Vec2i target = entry->type >= 0 ? entry->originalPos : entry->destinationPos;
            if (!game.MovePiece(piece, target, false)) break;  // refused: the case stops
        } else {
            engine.Advance(SCRIPT_STEP);
        }
        result.entries += static_cast<int>(game.Turns().size() - before);
        idle = game.Turns().size() == before ? idle + 1 : 0;
    }
    game.WatchMoves(nullptr);

    if (game.State() == ENDED) {
        if (game.EndReason())
            result.end = EndName(*game.EndReason());
        else if (script.ended && script.solved)
            result.end = "COMPLETE";
    }
    const int computer = OtherPlayer(person);
    result.mate =
        game.Player() == computer && game.Live().KingAttacks(computer) > 0 && !game.SideCanPlay();
    const bool personWon = OtherPlayer(game.Player()) == person;
    result.solved =
        result.legal && (result.end == "COMPLETE" || (result.end == "MATE" && personWon));
    game.CancelPendingTimers();
    return result;
}

// The puzzle's text, and where it comes from.
bool ReadSource(const std::string& name, Source& source, std::string& text, std::string& error) {
    if (std::filesystem::is_regular_file(name)) {
        source.path = name;
        source.tutorial = std::filesystem::path(name).stem() == "Tutorial";
        return ReadAuthoredFile(name, text, error);
    }
    source.resource = name;
    source.tutorial = name.rfind(TUTORIAL_PREFIX, 0) == 0;
    const std::optional<std::string> resource = platform::TextResources().Load(name);
    if (!resource) {
        error = "stackmate-cli puzzle: " + name + " is neither a file nor a puzzle resource";
        return false;
    }
    text = *resource;
    return true;
}

}  // namespace

int PuzzleRunResult::Solved() const {
    int solved = 0;
    for (const PuzzleCaseResult& r : cases)
        solved += r.solved ? 1 : 0;
    return solved;
}

std::optional<PuzzleRunResult> PlayPuzzle(platform::HeadlessEngine& engine, const std::string& name,
                                          bool trace, std::string& error) {
    Source source;
    std::string text;
    PuzzleFile file;
    if (!ReadSource(name, source, text, error) || !ParsePuzzleFile(text, name, file, error))
        return std::nullopt;

    platform::LogCapture log;
    auto started = [&](const PuzzleGame& run) {
        if (run.game != nullptr && run.script != nullptr && run.script->loadError.empty())
            return true;
        error = run.script != nullptr && !run.script->loadError.empty()
                    ? run.script->loadError
                    : "stackmate-cli puzzle: the game could not be set up";
        return false;
    };

    PuzzleRunResult result;
    if (file.IsFreeGame()) {
        PuzzleGame run = StartPuzzle(source, file.position.format);
        if (!started(run)) return std::nullopt;
        run.game->CancelPendingTimers();
        result.freeGame = true;
        return result;
    }
    for (size_t k = 0; k < file.cases.size(); ++k) {
        PuzzleGame run = StartPuzzle(source, file.position.format);
        if (!started(run)) return std::nullopt;
        result.cases.push_back(PlayCase(engine, run, k, trace));
    }
    return result;
}

}  // namespace stackmate::cli
