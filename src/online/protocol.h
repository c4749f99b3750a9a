#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The online match's text protocol: one WebSocket text frame per message, fields separated
// by single blanks, the first field naming the message. Both ends decode through here, and
// every decoder validates the whole frame: a frame that does not fit yields nothing.
namespace stackmate::online {

inline constexpr int MULTIPLAYER_VERSION = 7;
inline constexpr int VARIANTS = 3;               // rule variants 0 .. 2
inline constexpr size_t MAX_FRAME_BYTES = 1024;  // the server refuses longer frames
inline constexpr size_t MAX_SECRET_LENGTH = 32;  // a private room's name
inline constexpr size_t MAX_NAME_CODE_POINTS = 24;
inline constexpr const char* DEFAULT_PLAYER_NAME = "Player";
// The relay payload of a rematch vote.
inline constexpr const char* REMATCH_VOTE = "3";
// A seat credential: 128 random bits in lower-case hex.
inline constexpr size_t SEAT_CREDENTIAL_LENGTH = 32;

// Client to server: the first field.
enum ClientMessageId {
    SM_NAME = 0,
    SM_JOIN_PUBLIC = 1,
    SM_GAME = 2,
    SM_JOIN_PRIVATE = 3,
    SM_RECONNECT = 4,
    SM_SPECTATE = 5,
    SM_SPEC_PROGRESS = 6,
    SM_RESTART = 7,
    // Additions: a retake of a dropped seat with the seat's credential, and a client's word
    // that it keeps the credential (from then on the seat is retaken only with it).
    SM_RECONNECT_SEAT = 8,
    SM_CREDENTIAL_KEPT = 9,
    // Additions: accounts and rated quick matches, after the hello and before a match.
    // Register and sign in carry "NAME\nPASSWORD" (the password may hold blanks).
    SM_REGISTER = 10,
    SM_SIGN_IN = 11,
    SM_RESUME_SESSION = 12,  // a session's token, kept from an earlier sign-in
    SM_SIGN_OUT = 13,
    SM_JOIN_RATED = 14,  // a rated quick match in a variant (signed in only)
};

// Server to client: the first field.
enum ServerMessageId {
    RM_MATCH_FOUND = 0,
    RM_RELAY = 1,
    RM_OPPONENT_LEFT = 2,
    RM_HELLO = 3,
    RM_SEND_NEWEST = 4,
    RM_NO_ROOM = 5,
    RM_SNAPSHOT = 6,
    RM_RESULT = 7,
    RM_MALFORMED = 8,
    // Addition: the credential of the seat just given, known only to that seat's client.
    RM_SEAT_CREDENTIAL = 9,
    // Additions: accounts and ratings.
    RM_SIGNED_IN = 10,        // the session's token and the account's name
    RM_RATINGS = 11,          // the account's rating in each variant
    RM_ACCOUNT_REFUSED = 12,  // why an account request or a rated match was refused
    RM_SIGNED_OUT = 13,
    RM_MATCH_RATINGS = 14,  // a rated match's two ratings, by seat, right after 0
    RM_RATING_CHANGE = 15,  // both seats' ratings before and after a rated game
    // Addition: how many watch the game, to its players and watchers whenever it changes.
    // Numbered apart from the additions before it, so that others can follow them.
    RM_WATCHERS = 20,
};

// A rating as the client is shown it: rounded, and whether it is still provisional.
struct ShownRating {
    int rating = 0;
    int deviation = 0;
    bool provisional = true;
    bool operator==(const ShownRating&) const = default;
};

// The answers to message 0 (field 1 of server message 3).
enum HelloAnswer { HELLO_CLIENT_OLD = 0, HELLO_ACCEPTED = 1, HELLO_SERVER_OLD = 2 };

// Splits at every blank (or `separator`), keeping empty fields: "7 " gives "7" and "".
std::vector<std::string_view> SplitFields(std::string_view text, char separator = ' ');
// A whole field as a decimal int; blanks around it are allowed only with `trim`.
std::optional<int> ParseInt(std::string_view field, bool trim = false);

// ----- what the server reads -----
struct ClientMessage {
    ClientMessageId id = SM_NAME;
    int version = 0;      // SM_NAME
    std::string name;     // SM_NAME: everything after the version, as sent
    int variant = 0;      // SM_JOIN_PUBLIC, SM_JOIN_PRIVATE
    std::string payload;  // SM_GAME: the relay payload (not yet checked)
    std::string secret;   // SM_JOIN_PRIVATE, SM_RECONNECT, SM_SPECTATE
    std::string roomid;   // SM_RECONNECT, SM_RECONNECT_SEAT
    // SM_RECONNECT, SM_RECONNECT_SEAT: the client's turns; SM_SPEC_PROGRESS: moves replayed
    int count = 0;
    std::string credential;  // SM_RECONNECT_SEAT
    std::string password;    // SM_REGISTER, SM_SIGN_IN (name in `name`)
    std::string token;       // SM_RESUME_SESSION
};
std::optional<ClientMessage> DecodeClientMessage(std::string_view frame);

// The display name a player gets: invalid UTF-8 bytes, control and format characters, line
// and paragraph separators (Unicode categories Cc, Cf, Zl, Zp) and the markup characters < and >
// taken out; spaces of every kind (Zs) trimmed at both ends; at most 2 combining marks kept on
// each character (none without one); at most 24 code points; "Player" when nothing is left.
std::string CleanPlayerName(std::string_view name);
// `name`, or when it reads as `other` (ignoring ASCII case) the same name numbered " 2" (cut to
// stay within 24 code points): the two players of a game never show the same name.
std::string DistinctPlayerName(const std::string& name, const std::string& other);
bool IsSeatCredential(std::string_view text);

// ----- what the client reads -----
struct ServerMessage {
    ServerMessageId id = RM_MATCH_FOUND;
    int player = -1;  // RM_MATCH_FOUND: 0 or 1
    // RM_MATCH_FOUND: the fields between the player number and the last (a name may hold blanks)
    std::string opponentName;
    std::string roomid;      // RM_MATCH_FOUND: the last field
    std::string credential;  // RM_SEAT_CREDENTIAL
    std::string payload;     // RM_RELAY: the text after "1 "
    // RM_HELLO: the answer; RM_RESULT: the winner (-1 a draw); RM_WATCHERS: how many watch
    int value = 0;
    int variant = 0;                   // RM_SNAPSHOT
    std::array<std::string, 2> names;  // RM_SNAPSHOT: player 0's and player 1's
    std::vector<std::string> moves;    // RM_SNAPSHOT: relay payloads, empty lines dropped
    std::string token;                 // RM_SIGNED_IN (the name in `opponentName`)
    std::array<ShownRating, VARIANTS> ratings{};  // RM_RATINGS
    // RM_MATCH_RATINGS: by seat; RM_RATING_CHANGE: by seat, before and after
    std::array<ShownRating, 2> seatRatings{};
    std::array<int, 2> ratingAfter{};
};
std::optional<ServerMessage> DecodeServerMessage(std::string_view frame);

// ----- encoders -----
std::string EncodeHello(std::string_view name);
std::string EncodeJoinPublic(int variant);
std::string EncodeRelay(std::string_view payload);
std::string EncodeJoinPrivate(int variant, std::string_view secret);
std::string EncodeReconnect(std::string_view roomid, std::string_view secret, int turns);
std::string EncodeSpectate(std::string_view secret);
std::string EncodeSpecProgress(int count);
std::string EncodeRestart();
std::string EncodeReconnectSeat(std::string_view roomid, std::string_view secret, int turns,
                                std::string_view credential);
std::string EncodeCredentialKept();
std::string EncodeRegister(std::string_view name, std::string_view password);
std::string EncodeSignIn(std::string_view name, std::string_view password);
std::string EncodeResumeSession(std::string_view token);
std::string EncodeSignOut();
std::string EncodeJoinRated(int variant);

std::string EncodeMatchFound(int player, std::string_view opponentName, std::string_view roomid);
std::string EncodeRelayed(std::string_view payload);
std::string EncodeOpponentLeft();
std::string EncodeHelloAnswer(HelloAnswer answer);
std::string EncodeSendNewest();
std::string EncodeNoRoom();
std::string EncodeSnapshot(int variant, const std::array<std::string, 2>& names,
                           const std::vector<std::string>& moves);
std::string EncodeResult(int winner);
std::string EncodeMalformed();
std::string EncodeSeatCredential(std::string_view credential);
std::string EncodeSignedIn(std::string_view token, std::string_view name);
std::string EncodeRatings(const std::array<ShownRating, VARIANTS>& ratings);
std::string EncodeAccountRefused(int reason);
std::string EncodeSignedOut();
std::string EncodeMatchRatings(const std::array<ShownRating, 2>& seats);
std::string EncodeRatingChange(const std::array<int, 2>& before, const std::array<int, 2>& after);
std::string EncodeWatchers(int watchers);

}  // namespace stackmate::online
