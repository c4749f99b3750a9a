#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "game/data_file_name.h"
#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/plain_text.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

namespace {

constexpr std::string_view FORMATION_FOLDER = "Formations";
constexpr int FORMATION_FIELDS = 4;

// One field: a decimal integer with an optional sign, white space other than the blank (a
// carriage return, a tab) around it accepted.
std::optional<int> ParseField(std::string_view field) {
    constexpr std::string_view SPACE = "\t\r\v\f";
    const size_t first = field.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(SPACE) - first + 1);
    if (field.front() == '+') field.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// The four fields of a formation line (type, x, y, tier), split at single blanks; nothing for
// any other number of fields, and nothing when a field is not an integer (such a line is
// skipped like a line of the wrong shape, so a damaged file never places a half-read piece).
std::optional<std::array<int, FORMATION_FIELDS>> ParseFormationLine(std::string_view line) {
    std::array<int, FORMATION_FIELDS> fields{};
    int count = 0;
    size_t start = 0;
    while (true) {
        const size_t blank = line.find(' ', start);
        const std::string_view field = line.substr(start, blank - start);
        if (count == FORMATION_FIELDS) return std::nullopt;
        const std::optional<int> value = ParseField(field);
        if (!value) return std::nullopt;
        fields[count++] = *value;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (count != FORMATION_FIELDS) return std::nullopt;
    return fields;
}

}  // namespace

bool GameManager::CanSaveFormation(int formation) const {
    if (formation < 0 || formation > 1 || Tiles() != 9) return false;
    return state_.playerTurns.size() > 51 || !state_.startingFormation[formation].empty();
}

bool GameManager::FormationExists(int currentPlayer) const {
    const GameChoices* settings = Settings();
    return Mode() != REPLAY && settings != nullptr && settings->formationType == 2 &&
           !HasComputer(currentPlayer);
}

bool GameManager::SaveFormation(int currentPlayer, const std::string& name) {
    lastWriteError_.clear();
    if (currentPlayer < 0 || currentPlayer > 1) return false;
    const std::optional<std::string> file = DataFileName(FORMATION_FOLDER, name, "gsf");
    if (!file) {
        platform::LogError("formation name refused: " + name);
        return false;
    }
    platform::DataFolder& data = *platform::Engine::Get().data;
    data.CreateFolder(FORMATION_FOLDER);
    if (data.Exists(*file)) return false;  // a saved formation is never overwritten

    // The starting formation when the game began from one; else the side's placements, which
    // are its first turns of a game placed by hand.
    std::vector<const PlayerTurns*> source;
    if (!state_.startingFormation[currentPlayer].empty()) {
        for (const PlayerTurns& entry : state_.startingFormation[currentPlayer])
            source.push_back(&entry);
    } else if (state_.playerTurns.size() > 51) {
        for (const PlayerTurns& turn : state_.playerTurns)
            if (turn.piece != nullptr && turn.piece->owner == currentPlayer)
                source.push_back(&turn);
    }
    // Nothing to write (the placement is not complete) is a failure, not an empty file.
    if (source.empty()) return false;

    std::string content;
    for (size_t i = 0; i < source.size() && i < static_cast<size_t>(MAX_PLACED_PIECES); ++i) {
        const PlayerTurns& turn = *source[i];
        content += std::to_string(turn.piece->type) + " " + std::to_string(turn.originalPos.x) +
                   " " + std::to_string(turn.originalPos.y) + " " +
                   std::to_string(turn.originalPos.z) + "\n";
    }
    return WriteDataFile(*file, content);
}

bool GameManager::ReadFormation(int currentPlayer, const std::string& file) {
    if (currentPlayer < 0 || currentPlayer > 1) return false;
    state_.startingFormation[currentPlayer].clear();
    const std::optional<std::string> name = DataFileName(FORMATION_FOLDER, file, "gsf");
    if (!name) {
        platform::LogError("formation name refused: " + file);
        return false;
    }
    const std::optional<std::string> text = platform::Engine::Get().data->Read(*name);
    if (!text) {
        const auto path = platform::Engine::Get().data->Resolve(*name);
        platform::LogError("file " + (path ? path->string() : *name) + " not found");
        return false;
    }
    return ReadFormationText(currentPlayer, *text, file);
}

bool GameManager::MULTIPLAYER_ReadFormation(int currentPlayer, const std::string& name) {
    if (currentPlayer < 0 || currentPlayer > 1) return false;
    state_.startingFormation[currentPlayer].clear();
    const std::string resource = std::string(FORMATION_FOLDER) + "/" + name;
    const std::optional<std::string> text =
        platform::Engine::HasCurrent() && platform::Engine::Get().text != nullptr
            ? platform::Engine::Get().text->Load(resource)
            : std::nullopt;
    if (!text) {
        platform::LogError("formation resource " + resource + " not found");
        return false;
    }
    return ReadFormationText(currentPlayer, *text, resource);
}

bool GameManager::ReadFormationText(int currentPlayer, std::string_view text,
                                    const std::string& source) {
    text = platform::SkipByteOrderMark(text);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        ParseGSF(text.substr(start, end - start), currentPlayer);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A formation without the side's king cannot be played: the pieces go back to the reserve
    // and the caller sets the side up another way.
    for (const PlayerTurns& entry : state_.startingFormation[currentPlayer])
        if (entry.piece->type == KING) return true;
    platform::LogError("formation " + source + " has no king");
    ReturnFormationPieces(currentPlayer);
    return false;
}

bool GameManager::ParseGSF(std::string_view line, int currentPlayer) {
    if (line.empty() || currentPlayer < 0 || currentPlayer > 1) return false;
    const auto fields = ParseFormationLine(line);
    if (!fields) return false;
    const auto [type, row, column, tier] = *fields;
    if (state_.startingFormation[currentPlayer].size() >= static_cast<size_t>(MAX_PLACED_PIECES))
        return false;
    // Every number is checked before it is used: a row off the board is skipped before it is
    // turned.
    if (type < 0 || type > GENERAL || row < 0 || row >= Tiles()) return false;
    // The rows may be written from either side's view: a line on the other half is turned.
    Vec3i square{row, column, tier};
    if ((currentPlayer == 0 && row > 3) || (currentPlayer == 1 && row <= 2))
        square.x = Tiles() - 1 - row;
    if (!CanStandInFormation(type, square)) return false;
    Piece* piece = state_.unassignedPieces[currentPlayer].GetByType(type);
    if (piece == nullptr) return false;  // the reserve has run out of that type
    const bool turned = PieceTurnedForDevice() || (piece->owner == 1 && view_type == MIRROR);
    PutFormationPiece(piece, square, turned);
    return true;
}

bool GameManager::CanStandInFormation(int type, Vec3i square) const {
    if (square.x < 0 || square.y < 0 || square.x >= Tiles() || square.y >= Tiles() ||
        square.z < 0 || square.z >= 3)
        return false;
    // The king and the fortress stand on the ground; every other piece on a free tier of a
    // tower whose top is not a king. The formation's pieces are in the board container only.
    if (square.z > 0 && (type == KING || type == FORTRESS)) return false;
    const Piece* below = nullptr;
    for (const Piece* piece : state_.pieces) {
        const Vec3i at = state_.live.PositionOf(piece);
        if (at.x != square.x || at.y != square.y) continue;
        if (at.z == square.z) return false;
        if (at.z == square.z - 1) below = piece;
    }
    return square.z == 0 || (below != nullptr && below->type != KING);
}

void GameManager::TellFormationRefused(const std::string& name) {
    if (messageDialog == nullptr) return;
    messageDialog->ShowDialog(DIALOG_INFO,
                              stackmate::Format(Language::Message(Language::FORMATION_REFUSED),
                                                {platform::EscapeForMessage(name)}),
                              Language::Message(Language::OK), std::string(), false, false);
}

void GameManager::PutFormationPiece(Piece* piece, Vec3i square, bool turned) {
    MoveToContainer(piece, PieceContainer::BOARD);
    state_.live.SetCell(square, piece);
    SetPieceRotation(piece, turned ? 180.0f : 0.0f);
    state_.startingFormation[piece->owner].emplace_back(NEW_PIECE, piece, square, Vec3i{0, 0, 0},
                                                        nullptr, nullptr);
}

void GameManager::ReturnFormationPieces(int side) {
    for (const PlayerTurns& entry : state_.startingFormation[side]) {
        Piece* piece = entry.piece;
        if (ContainerOf(piece) != PieceContainer::BOARD) continue;
        if (const std::optional<Vec3i> at = state_.live.Find(piece))
            state_.live.SetCell(*at, nullptr);
        MoveToContainer(piece, PieceContainer::UNPLACED);
        state_.unassignedPieces[side].Add(piece);
    }
    state_.startingFormation[side].clear();
}

}  // namespace stackmate
