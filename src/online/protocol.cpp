/*
 * Turns the text frames between client and server into message structs and back. A frame is a
 * message number followed by fields set apart by single blanks, with line feeds where a name,
 * password or move list needs them. The two decoders split a frame, read its number and check what
 * that message needs, giving nullopt when the shape is wrong. Numbers belong to a direction: 0 is
 * a client's hello but a server's found match. Encoders and decoders must change together, as each
 * field's position is fixed on both sides. The name helpers work on UTF-8 code points, and no
 * function keeps state between calls.
 */
#include "online/protocol.h"

#include <charconv>

#include "online/name_characters.h"

namespace stackmate::online {

namespace {

bool ValidVariant(int v) {
    return v >= 0 && v < VARIANTS;
}

// The length is counted in bytes. A blank cannot occur in a secret taken from a frame, because the
// split at blanks would have cut it there.
bool ValidSecret(std::string_view s) {
    return !s.empty() && s.size() <= MAX_SECRET_LENGTH;
}

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to keep and gives an empty view.
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The text after the first `n` fields (and their blanks); empty when there is none.
std::string_view After(std::string_view text, int n) {
    // Each step passes one blank, just as SplitFields cuts. For "0 5 Ann Lee" and n = 2, the
    // position goes from 0 to 2 to 4, leaving "Ann Lee" with its inner blank.
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = text.find(' ', at);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    return text.substr(at);
}

// One UTF-8 code point from `s` at `i`: its value, or -1 for an invalid sequence (one byte
// is then skipped). `i` moves past what was read.
long NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's top bits tell the length: 0xC3 shifted right by 5 is 6, so two bytes. A
    // continuation byte (0x80 to 0xBF) cannot lead and gets 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // Also catches a sequence cut off by the end of the text, before the loop below would read
    // past it.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return -1;
    }
    // The mask strips the length bits from the lead byte, and each further byte adds six bits. For
    // 0xC3 0xA9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
    long cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value that needs each length. A longer form than needed is invalid: 0xC0 0x80
    // decodes to 0, below the 0x80 required of two bytes.
    static constexpr long MIN_OF_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
    const size_t start = i;
    i += length;
    if (cp < MIN_OF_LENGTH[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // Only the lead byte is skipped, so the bytes after it are tried again as starts of their
        // own.
        i = start + 1;
        return -1;
    }
    return cp;
}

// Puts one blank between fields and escapes nothing. The first field must not be empty, or the
// blank after it would be left out; an empty field further on keeps its place as two blanks in a
// row.
std::string Join(std::initializer_list<std::string_view> fields) {
    std::string out;
    for (std::string_view f : fields) {
        if (!out.empty()) out += ' ';
        out += f;
    }
    return out;
}

}  // namespace

// The result has at least one field, even for empty text, so callers may read f[0] unchecked.
// Neighbouring or trailing separators give empty fields. The views point into `text`, which must
// outlive them.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The whole field must be one number in the range of int: "12x" stops early, an empty field has no
// digits, and a number too large sets an error, all giving nullopt. from_chars does not skip
// blanks, hence `trim`.
std::optional<int> ParseInt(std::string_view field, bool trim) {
    if (trim) field = Trim(field);
    int value = 0;
    const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || ptr != field.data() + field.size())
        return std::nullopt;
    return value;
}

// Decodes a client's frame, checking its size before any splitting. Text is copied into the
// message, so the result does not depend on the frame's lifetime.
std::optional<ClientMessage> DecodeClientMessage(std::string_view frame) {
    if (frame.empty() || frame.size() > MAX_FRAME_BYTES) return std::nullopt;
    const auto f = SplitFields(frame);
    const auto id = ParseInt(f[0]);
    if (!id) return std::nullopt;
    ClientMessage m;
    m.id = static_cast<ClientMessageId>(*id);
    switch (*id) {
        case SM_NAME: {
            // More than two fields are allowed because the name may contain blanks. Without a
            // name, After gives an empty text. The name is passed on as sent; cleaning it is
            // CleanPlayerName's work.
            const auto version = f.size() >= 2 ? ParseInt(f[1]) : std::nullopt;
            if (!version) return std::nullopt;
            m.version = *version;
            m.name = std::string(After(frame, 2));
            return m;
        }
        case SM_JOIN_PUBLIC:
        case SM_JOIN_PRIVATE: {
            // The count must match exactly, so a secret with a blank in it is refused rather than
            // cut short.
            const size_t fields = *id == SM_JOIN_PUBLIC ? 2 : 3;
            if (f.size() != fields) return std::nullopt;
            const auto variant = ParseInt(f[1]);
            if (!variant || !ValidVariant(*variant)) return std::nullopt;
            m.variant = *variant;
            if (*id == SM_JOIN_PRIVATE) {
                if (!ValidSecret(f[2])) return std::nullopt;
                m.secret = std::string(f[2]);
            }
            return m;
        }
        case SM_GAME:
            // The payload is taken whole, inner blanks included, but it must not be empty or begin
            // with a blank, since either leaves field 1 empty.
            if (f.size() < 2 || f[1].empty()) return std::nullopt;
            m.payload = std::string(After(frame, 1));
            return m;
        case SM_RECONNECT:
        case SM_RECONNECT_SEAT: {
            // Both forms share the first four fields; the seat form adds a credential, whose
            // format is checked before anything is copied.
            const size_t fields = *id == SM_RECONNECT ? 4 : 5;
            if (f.size() != fields || f[1].empty() || !ValidSecret(f[2])) return std::nullopt;
            const auto turns = ParseInt(f[3]);
            if (!turns || *turns < 0) return std::nullopt;
            if (*id == SM_RECONNECT_SEAT && !IsSeatCredential(f[4])) return std::nullopt;
            m.roomid = std::string(f[1]);
            m.secret = std::string(f[2]);
            m.count = *turns;
            if (*id == SM_RECONNECT_SEAT) m.credential = std::string(f[4]);
            return m;
        }
        case SM_SPECTATE:
            if (f.size() != 2 || !ValidSecret(f[1])) return std::nullopt;
            m.secret = std::string(f[1]);
            return m;
        case SM_SPEC_PROGRESS: {
            const auto count = f.size() == 2 ? ParseInt(f[1]) : std::nullopt;
            if (!count || *count < 0) return std::nullopt;
            m.count = *count;
            return m;
        }
        case SM_RESTART:
            // Sent as "7 " (the trailing blank is the client's); a bare "7" is taken too.
            if (f.size() > 2 || (f.size() == 2 && !f[1].empty())) return std::nullopt;
            return m;
        case SM_CREDENTIAL_KEPT:
        case SM_SIGN_OUT:
            if (f.size() != 1) return std::nullopt;
            return m;
        case SM_REGISTER:
        case SM_SIGN_IN: {
            // "10 NAME\nPASSWORD": the name up to the first line feed, the password after it.
            const std::string_view rest = After(frame, 1);
            const size_t feed = rest.find('\n');
            if (f.size() < 2 || feed == std::string_view::npos) return std::nullopt;
            m.name = std::string(rest.substr(0, feed));
            // Only the first line feed divides the two, so the password may contain blanks and
            // further line feeds.
            m.password = std::string(rest.substr(feed + 1));
            return m;
        }
        case SM_RESUME_SESSION:
            if (f.size() != 2 || f[1].empty()) return std::nullopt;
            m.token = std::string(f[1]);
            return m;
        case SM_JOIN_RATED: {
            const auto variant = f.size() == 2 ? ParseInt(f[1]) : std::nullopt;
            if (!variant || !ValidVariant(*variant)) return std::nullopt;
            m.variant = *variant;
            return m;
        }
        default:
            return std::nullopt;
    }
}

// Builds a name fit to show from what a client sent: unwanted code points are dropped, outer
// spaces removed and the length limited. If nothing remains, the default name is given.
std::string CleanPlayerName(std::string_view name) {
    // The code points kept, each with its bytes.
    std::vector<std::pair<long, std::string_view>> kept;
    // Marks kept since the last kept character that is not a mark.
    int marksOnBase = 0;
    // The limit counts kept code points, so dropped ones do not use up the name's length.
    for (size_t i = 0; i < name.size() && kept.size() < MAX_NAME_CODE_POINTS;) {
        const size_t start = i;
        // Invalid bytes come back as -1, which falls under the test for controls below and is
        // dropped.
        const long cp = NextCodePoint(name, i);
        // Controls, invisible format characters, separators and markup brackets are dropped.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IsInvisibleFormat(cp) || cp == '<' ||
            cp == '>')
            continue;
        if (IsSpaceSeparator(cp) && kept.empty()) continue;  // leading spaces
        if (IsCombiningMark(cp)) {
            // A mark needs a character to sit on, and no more than two on one.
            if (kept.empty() || IsSpaceSeparator(kept.back().first) || marksOnBase >= 2) continue;
            // A dropped mark leaves the count as it is, so a third and a fourth mark on one
            // character are both refused.
            ++marksOnBase;
        } else {
            marksOnBase = 0;
        }
        kept.emplace_back(cp, name.substr(start, i - start));
    }
    // Trailing spaces are removed after the loop, because the length limit may also cut the name
    // just behind a space.
    while (!kept.empty() && IsSpaceSeparator(kept.back().first))
        kept.pop_back();
    if (kept.empty()) return DEFAULT_PLAYER_NAME;
    std::string out;
    for (const auto& [cp, bytes] : kept)
        out.append(bytes);
    return out;
}

// Returns `name` unchanged unless it equals `other` with the letters A to Z taken as lower case;
// then a suffix is added. "Ann" beside "ANN" becomes "Ann 2". Letters outside ASCII are compared
// byte for byte.
std::string DistinctPlayerName(const std::string& name, const std::string& other) {
    const auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    if (lower(name) != lower(other)) return name;
    // Cut whole code points so that the suffix fits within the limit.
    const std::string suffix = " 2";
    std::string cut;
    size_t points = 0;
    // The suffix is two ASCII characters, so its size in bytes is also its count of code points.
    // The loop keeps at most MAX_NAME_CODE_POINTS - 2 points, and never splits a valid sequence.
    for (size_t i = 0; i < name.size() && points + suffix.size() < MAX_NAME_CODE_POINTS;) {
        const size_t start = i;
        NextCodePoint(name, i);
        cut.append(name, start, i - start);
        ++points;
    }
    return cut + suffix;
}

// Only lower-case hexadecimal digits are accepted, at the exact length; "A" to "F" are refused.
bool IsSeatCredential(std::string_view text) {
    if (text.size() != SEAT_CREDENTIAL_LENGTH) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<ServerMessage> DecodeServerMessage(std::string_view frame) {
    const auto f = SplitFields(frame);
    // An empty frame ends here too: its single field is empty and so is not a number.
    const auto id = ParseInt(f[0]);
    if (!id) return std::nullopt;
    ServerMessage m;
    m.id = static_cast<ServerMessageId>(*id);
    switch (*id) {
        case RM_MATCH_FOUND: {
            const auto player = f.size() >= 4 ? ParseInt(f[1]) : std::nullopt;
            // The room id is the last field, however many blanks the name contains, so a frame
            // ending in a blank has none and is refused.
            if (!player || (*player != 0 && *player != 1) || f.back().empty()) return std::nullopt;
            m.player = *player;
            // The name is everything between the player number and the room id, blanks too.
            const std::string_view rest = After(frame, 2);
            // For "0 1 Ann Lee r7" the rest is "Ann Lee r7", 10 characters. Taking off the 2 of
            // the room id and 1 blank leaves the 7 of "Ann Lee". An empty name works too: " r7"
            // leaves 0.
            m.opponentName = std::string(rest.substr(0, rest.size() - f.back().size() - 1));
            m.roomid = std::string(f.back());
            return m;
        }
        case RM_SEAT_CREDENTIAL:
            if (f.size() != 2 || !IsSeatCredential(f[1])) return std::nullopt;
            m.credential = std::string(f[1]);
            return m;
        case RM_RELAY:
            // The number must be a single digit followed by a blank, and at least one more
            // character. Everything from position 2 on is payload, so leading and inner blanks
            // survive.
            if (frame.size() < 3 || frame[1] != ' ') return std::nullopt;
            m.payload = std::string(frame.substr(2));
            return m;
        case RM_OPPONENT_LEFT:
        case RM_SEND_NEWEST:
        case RM_NO_ROOM:
        case RM_MALFORMED:
        case RM_SIGNED_OUT:
            return m;
        case RM_SIGNED_IN: {
            if (f.size() < 3 || f[1].empty()) return std::nullopt;
            m.token = std::string(f[1]);
            // The name comes last and may contain blanks, so it is taken as the rest of the frame.
            // It is the account's own name, carried in opponentName.
            m.opponentName = std::string(After(frame, 2));
            return m;
        }
        case RM_ACCOUNT_REFUSED: {
            const auto value = f.size() == 2 ? ParseInt(f[1]) : std::nullopt;
            if (!value) return std::nullopt;
            m.value = *value;
            return m;
        }
        case RM_RATINGS:
        case RM_MATCH_RATINGS: {
            // Three numbers a rating: the rating, its deviation, 1 while provisional.
            const size_t count = *id == RM_RATINGS ? VARIANTS : 2;
            if (f.size() != 1 + 3 * count) return std::nullopt;
            for (size_t i = 0; i < count; ++i) {
                const auto rating = ParseInt(f[1 + 3 * i]);
                const auto deviation = ParseInt(f[2 + 3 * i]);
                const auto provisional = ParseInt(f[3 + 3 * i]);
                if (!rating || !deviation || !provisional) return std::nullopt;
                ShownRating& shown = *id == RM_RATINGS ? m.ratings[i] : m.seatRatings[i];
                shown = {*rating, *deviation, *provisional != 0};
            }
            return m;
        }
        case RM_RATING_CHANGE: {
            if (f.size() != 5) return std::nullopt;
            for (size_t seat = 0; seat < 2; ++seat) {
                // Each seat has a pair of before and after: seat 0 in fields 1 and 2, seat 1 in
                // fields 3 and 4.
                const auto before = ParseInt(f[1 + 2 * seat]);
                const auto after = ParseInt(f[2 + 2 * seat]);
                if (!before || !after) return std::nullopt;
                m.seatRatings[seat].rating = *before;
                m.ratingAfter[seat] = *after;
            }
            return m;
        }
        case RM_HELLO:
        case RM_RESULT: {
            // Trimmed because a tab or line break may cling to the number after a split at blanks
            // alone. Fields after it are ignored.
            const auto value = f.size() >= 2 ? ParseInt(f[1], true) : std::nullopt;
            if (!value) return std::nullopt;
            m.value = *value;
            return m;
        }
        case RM_WATCHERS: {
            const auto value = f.size() == 2 ? ParseInt(f[1]) : std::nullopt;
            if (!value || *value < 0) return std::nullopt;
            m.value = *value;
            return m;
        }
        case RM_SNAPSHOT: {
            const auto variant = f.size() >= 2 ? ParseInt(f[1], true) : std::nullopt;
            if (!variant || !ValidVariant(*variant)) return std::nullopt;
            const auto lines = SplitFields(frame, '\n');
            if (lines.size() < 3) return std::nullopt;
            m.variant = *variant;
            for (int side = 0; side < 2; ++side) {
                std::string_view name = lines[side + 1];
                // Only a carriage return is taken off a name, so its blanks stay. Moves are
                // trimmed fully, and blank lines among them are skipped.
                if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
                m.names[side] = std::string(name);
            }
            for (size_t i = 3; i < lines.size(); ++i) {
                const std::string_view line = Trim(lines[i]);
                if (!line.empty()) m.moves.emplace_back(line);
            }
            return m;
        }
        default:
            return std::nullopt;
    }
}

// The client's frames start here. The encoders check nothing: a blank inside a room id, secret or
// token would add a field, and the decoder would refuse the frame.
std::string EncodeHello(std::string_view name) {
    return "0 " + std::to_string(MULTIPLAYER_VERSION) + " " + std::string(name);
}
std::string EncodeJoinPublic(int variant) {
    return "1 " + std::to_string(variant);
}
std::string EncodeRelay(std::string_view payload) {
    return "2 " + std::string(payload);
}
std::string EncodeJoinPrivate(int variant, std::string_view secret) {
    return Join({"3", std::to_string(variant), secret});
}
std::string EncodeReconnect(std::string_view roomid, std::string_view secret, int turns) {
    return Join({"4", roomid, secret, std::to_string(turns)});
}
std::string EncodeSpectate(std::string_view secret) {
    return "5 " + std::string(secret);
}
std::string EncodeSpecProgress(int count) {
    return "6 " + std::to_string(count);
}
std::string EncodeRestart() {
    return "7 ";
}
std::string EncodeReconnectSeat(std::string_view roomid, std::string_view secret, int turns,
                                std::string_view credential) {
    return Join({"8", roomid, secret, std::to_string(turns), credential});
}
std::string EncodeCredentialKept() {
    return "9";
}

// The name must not contain a line feed, as the first one marks where the password begins.
std::string EncodeRegister(std::string_view name, std::string_view password) {
    return "10 " + std::string(name) + "\n" + std::string(password);
}
std::string EncodeSignIn(std::string_view name, std::string_view password) {
    return "11 " + std::string(name) + "\n" + std::string(password);
}
std::string EncodeResumeSession(std::string_view token) {
    return "12 " + std::string(token);
}
std::string EncodeSignOut() {
    return "13";
}
std::string EncodeJoinRated(int variant) {
    return "14 " + std::to_string(variant);
}

// The server's frames start here, with numbers of their own. The room id goes last and must have
// no blank, because the decoder finds the end of the name by it.
std::string EncodeMatchFound(int player, std::string_view opponentName, std::string_view roomid) {
    return Join({"0", std::to_string(player), opponentName, roomid});
}
std::string EncodeRelayed(std::string_view payload) {
    return "1 " + std::string(payload);
}
std::string EncodeOpponentLeft() {
    return "2";
}
std::string EncodeHelloAnswer(HelloAnswer answer) {
    return "3 " + std::to_string(static_cast<int>(answer));
}
std::string EncodeSendNewest() {
    return "4";
}
std::string EncodeNoRoom() {
    return "5";
}
// Names and moves must not contain line feeds, since the decoder tells them apart by line position
// alone; an extra one in a name would push part of it into the moves.
std::string EncodeSnapshot(int variant, const std::array<std::string, 2>& names,
                           const std::vector<std::string>& moves) {
    // A blank before the first line feed: the client reads field 1 after splitting at blanks.
    std::string out = "6 " + std::to_string(variant) + " \n" + names[0] + "\n" + names[1];
    for (const std::string& move : moves)
        out += "\n" + move;
    return out;
}
std::string EncodeResult(int winner) {
    return "7 " + std::to_string(winner);
}
std::string EncodeMalformed() {
    return "8";
}
std::string EncodeWatchers(int watchers) {
    return std::to_string(RM_WATCHERS) + " " + std::to_string(watchers);
}

std::string EncodeSeatCredential(std::string_view credential) {
    return "9 " + std::string(credential);
}

namespace {

// Every number gets a blank before it, so the result can be appended straight to a message number
// or another rating. {1500, 80, true} becomes " 1500 80 1".
std::string RatingFields(const ShownRating& r) {
    std::string out;
    for (int value : {r.rating, r.deviation, r.provisional ? 1 : 0}) {
        out += ' ';
        out += std::to_string(value);
    }
    return out;
}

}  // namespace

std::string EncodeSignedIn(std::string_view token, std::string_view name) {
    return Join({"10", token, name});
}
// Ratings go out in the order of the variants, without an index; the position alone tells the
// client which variant each belongs to.
std::string EncodeRatings(const std::array<ShownRating, VARIANTS>& ratings) {
    std::string out = "11";
    for (const ShownRating& r : ratings)
        out += RatingFields(r);
    return out;
}
std::string EncodeAccountRefused(int reason) {
    return "12 " + std::to_string(reason);
}
std::string EncodeSignedOut() {
    return "13";
}
std::string EncodeMatchRatings(const std::array<ShownRating, 2>& seats) {
    return "14" + RatingFields(seats[0]) + RatingFields(seats[1]);
}
// Interleaves the two arrays by seat, as the decoder reads them: before {1500, 1480} and after
// {1512, 1468} give "15 1500 1512 1480 1468".
std::string EncodeRatingChange(const std::array<int, 2>& before, const std::array<int, 2>& after) {
    return Join({"15", std::to_string(before[0]), std::to_string(after[0]),
                 std::to_string(before[1]), std::to_string(after[1])});
}

}  // namespace stackmate::online
