/*
 * Turns searched moves and scores into text and reads a turn back from it. FormatTurn and
 * ParseTurn share one coordinate form, which FormatInfo also uses for its principal variation. The
 * notation for people takes a separate path: TurnLogNotation builds the tagged log text, PlainTurn
 * strips it, and PlainLine joins such turns while switching sides. Nothing here keeps state
 * between calls.
 */
#include "ai/master/search_text.h"

#include <charconv>
#include <cstdio>

#include "rules/player_turns.h"
#include "rules/turn_lines.h"
#include "settings/turn_notation.h"

namespace stackmate::master {

namespace {
// Reads an int and the separator after it (none at the end).
bool ReadInt(std::string_view& text, int& value, char separator) {
    // On failure the text may already be shortened and the value written, so callers give up on
    // the whole turn. A separator of 0 demands that the text ends here, which rejects trailing
    // characters.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(ptr - text.data()));
    if (separator == 0) return text.empty();
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}
bool Fits(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
}  // namespace

std::string FormatTurn(const Move& m) {
    char text[64];
    if (m.IsDrop())
        std::snprintf(text, sizeof text, "drop:%s@%d,%d,%d",
                      std::string(PieceTypeName(m.dropKind)).c_str(), m.toX, m.toY, m.landingTier);
    else
        std::snprintf(text, sizeof text, "move:%d,%d,%d-%d,%d,%d", m.fromX, m.fromY, m.fromTier,
                      m.toX, m.toY, m.landingTier);
    return text;
}

// Fills a local move and copies it out only at the end, so a failed parse leaves the caller's move
// untouched. The text names neither the moving nor the captured piece, so those fields keep their
// defaults.
bool ParseTurn(std::string_view text, Move& move) {
    Move m;
    int x = 0, y = 0, t = 0;
    if (text.starts_with("move:")) {
        text.remove_prefix(5);
        int fx = 0, fy = 0, ft = 0;
        if (!ReadInt(text, fx, ',') || !ReadInt(text, fy, ',') || !ReadInt(text, ft, '-') ||
            !ReadInt(text, x, ',') || !ReadInt(text, y, ',') || !ReadInt(text, t, 0))
            return false;
        // The range test comes before the narrowing casts: 256 would otherwise wrap to 0 and pass
        // as a valid square.
        if (!Fits(fx, 0, 8) || !Fits(fy, 0, 8) || !Fits(ft, 0, 2)) return false;
        m.fromX = static_cast<int8_t>(fx);
        m.fromY = static_cast<int8_t>(fy);
        m.fromTier = static_cast<int8_t>(ft);
    } else if (text.starts_with("drop:")) {
        text.remove_prefix(5);
        const size_t at = text.find('@');
        if (at == std::string_view::npos) return false;
        const PIECE_TYPE kind = PieceTypeFromName(text.substr(0, at));
        // Only kinds strictly between KING and PROMOTED_PAWN can be dropped.
        if (kind <= KING || kind >= PROMOTED_PAWN) return false;
        text.remove_prefix(at + 1);
        if (!ReadInt(text, x, ',') || !ReadInt(text, y, ',') || !ReadInt(text, t, 0)) return false;
        m.dropKind = static_cast<int8_t>(kind);
    } else {
        return false;
    }
    if (!Fits(x, 0, 8) || !Fits(y, 0, 8) || !Fits(t, 0, 2)) return false;
    m.toX = static_cast<int8_t>(x);
    m.toY = static_cast<int8_t>(y);
    m.landingTier = static_cast<int8_t>(t);
    move = m;
    return true;
}

std::string FormatScore(int score) {
    int turns = 0;
    if (MateDistance(score, turns)) return "mate " + std::to_string(turns);
    return std::to_string(score);
}

std::string TurnLogNotation(const Move& m, int side) {
    // Picture numbers run through all kinds of side 0, then those of side 1: with 10 kinds, kind 3
    // of side 1 is 13.
    const long long picture = (m.IsDrop() ? m.dropKind : m.mover) + GetPiecesTypes() * side;
    const Vec3i to{m.toX, m.toY, m.landingTier};
    if (m.IsDrop()) return TurnNotation(NEW_PIECE, picture, to, {}, -1);
    // The captured piece belongs to the opponent, hence the other side's offset; -1 stands for no
    // capture.
    const long long taken = m.IsCapture() ? m.captured + GetPiecesTypes() * OtherPlayer(side) : -1;
    return TurnNotation(m.IsCapture() ? CAPTURE : MOVE, picture, {m.fromX, m.fromY, m.fromTier}, to,
                        taken);
}

std::string PlainTurn(const Move& move, int side) {
    return PlainNotation(TurnLogNotation(move, side));
}

std::string PlainLine(const std::vector<Move>& line, int side) {
    std::string text;
    for (const Move& m : line) {
        if (!text.empty()) text += ' ';
        text += PlainTurn(m, side);
        side = OtherPlayer(side);
    }
    return text;
}

std::string FormatInfo(const SearchInfo& info) {
    const double seconds = info.elapsedMs / 1000.0;
    // Zero elapsed time gives 0 instead of a division by zero; 5000 nodes in 250 ms give 20000.
    const auto nps =
        static_cast<long long>(seconds > 0 ? static_cast<double>(info.nodes) / seconds : 0);
    std::string line = "info ";
    if (info.multipv > 0) line += "multipv " + std::to_string(info.multipv) + " ";
    line += "depth " + std::to_string(info.depth) + " score " + FormatScore(info.score) +
            " nodes " + std::to_string(info.nodes) + " nps " + std::to_string(nps) + " pv";
    for (const Move& m : info.pv)
        line += ' ' + FormatTurn(m);
    return line;
}

}  // namespace stackmate::master
