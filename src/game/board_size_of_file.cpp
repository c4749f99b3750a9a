/*
 * Finds the size of the next board by parsing the puzzle or replay that the settings name and
 * keeping only its size. A file given by path is tried first; without one, a puzzle is looked up
 * among the text resources and then in the data folder, a replay in the data folder alone. A load
 * or parse that fails is not reported: control falls through to the settings' tiles.
 */
#include "game/board_size_of_file.h"

#include <optional>
#include <string>

#include "game/data_file_name.h"
#include "game/position_file.h"
#include "game/replay_file.h"
#include "platform/engine.h"
#include "rules/authored_data.h"
#include "settings/game_modes.h"
#include "settings/game_settings.h"

namespace stackmate {

namespace {

std::optional<std::string> ReadData(std::string_view folder, const std::string& name,
                                    std::string_view extension) {
    const std::optional<std::string> file = DataFileName(folder, name, extension);
    if (!file || platform::Engine::Get().data == nullptr) return std::nullopt;
    return platform::Engine::Get().data->Read(*file);
}

}  // namespace

int BoardSizeOfNextGame(const GameSettings& settings) {
    if (!platform::Engine::HasCurrent()) return settings.tiles;
    const std::string& name = settings.formationFile;
    std::string error;
    // A file given by its path (a game opened for study).
    std::optional<std::string> own;
    if (std::string text;
        !settings.sourcePath.empty() && ReadAuthoredFile(settings.sourcePath, text, error))
        own = std::move(text);
    if (settings.gamemode == PUZZLE) {
        std::optional<std::string> text = own;
        if (!text && platform::Engine::Get().text != nullptr)
            text = platform::Engine::Get().text->Load("Puzzles/" + name);
        // A file read by its path already fills text, so if that one does not parse, the named
        // puzzle is not tried in its place.
        if (!text) text = ReadData("Puzzles", name, "pzl");
        PositionFile position;
        if (text && ParsePositionFile(*text, name, position, error))
            return position.format == SMALL_BOARD_FORMAT ? SMALL_BOARD_TILES : 9;
    } else if (settings.gamemode == REPLAY) {
        // A save slot is parsed as a replay too; only the folder differs.
        const std::optional<std::string> text =
            own ? own : ReadData(settings.resumed ? "Save" : "Replays", name, "rpl");
        ReplayFile replay;
        if (text && ParseReplayFile(*text, name, replay, error)) return replay.tiles;
    }
    return settings.tiles;
}

}  // namespace stackmate
