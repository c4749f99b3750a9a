// Plays puzzles through the game controller as the game loads them (see puzzle_play.h).
#include "app/cli/puzzle_play.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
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

PuzzleGame StartPuzzle(const Source& source, std::shared_ptr<const PuzzleFile> puzzle, int format) {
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
        if (run.script == nullptr) return;
        // Every case is played from the file read at the start, never from the file again.
        run.script->sourcePath = source.path;
        run.script->given = puzzle;
    });
    return run;
}

// An entry the rules forbid where it is due, named with its case.
void TellIllegal(const std::string& message, size_t index) {
    std::cerr << message << " in case " << index + 1 << "\n";
}

PuzzleCaseResult PlayCase(platform::HeadlessEngine& engine, PuzzleGame& run, size_t index,
                          bool trace) {
    PuzzleCaseResult result;
    GameManager& game = *run.game;
    Puzzle& script = *run.script;
    const int person = script.humanPlayer;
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
            if (!game.IsLegalNow(piece, target)) {
                result.legal = false;
                TellIllegal(AuthoredError(script.sourceName, entry->line, "illegal turn"), index);
                break;
            }
            if (!game.MovePiece(piece, target, false)) break;  // refused: the case stops
        } else {
            engine.Advance(SCRIPT_STEP);
        }
        result.entries += static_cast<int>(game.Turns().size() - before);
        idle = game.Turns().size() == before ? idle + 1 : 0;
    }
    game.WatchMoves(nullptr);
    // A turn of the script's own that the rules forbid ended the case.
    if (!script.scriptError.empty()) {
        result.legal = false;
        TellIllegal(script.scriptError, index);
    }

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

std::optional<PuzzleRunResult> PlayPuzzle(
    platform::HeadlessEngine& engine, const std::string& name, bool trace, std::string& error,
    const std::function<void(size_t, const PuzzleCaseResult&)>& onCase) {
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
        PuzzleGame run =
            StartPuzzle(source, std::make_shared<PuzzleFile>(file), file.position.format);
        if (!started(run)) return std::nullopt;
        run.game->CancelPendingTimers();
        result.freeGame = true;
        return result;
    }
    // One scene plays every case: each after the first starts as the puzzle's retry does
    // (the tutorial, which cannot be restarted, gets a scene per case).
    std::optional<PuzzleGame> run;
    for (size_t k = 0; k < file.cases.size(); ++k) {
        // Only this case is played: the script is given it alone.
        auto one = std::make_shared<PuzzleFile>();
        one->position = file.position;
        one->tips = file.tips;
        one->cases = {file.cases[k]};
        if (!run || source.tutorial) {
            run.reset();  // one game scene at a time: a second controller would stay inert
            run = StartPuzzle(source, one, file.position.format);
        } else {
            run->script->given = one;
            run->game->Restart(false);
        }
        if (!started(*run)) return std::nullopt;
        result.cases.push_back(PlayCase(engine, *run, k, trace));
        if (onCase) onCase(k, result.cases.back());
    }
    return result;
}

}  // namespace stackmate::cli
