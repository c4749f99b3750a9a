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
// The close code of a connection a full server will not take (WebSocket's "try again later").
inline constexpr int CLOSE_SERVER_FULL = 1013;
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
    // Addition: the client reads server message 21 (after the hello, before a match).
    // Numbered apart from the accounts' additions, as server message 20 is.
    SM_READS_DETAILS = 20,
    // Additions, during a game: resign it, offer a draw and answer the opponent's offer, ask to
    // take back the newest turn (one's own) and answer the opponent's request (1 yes, 0 no).
    SM_RESIGN = 21,
    SM_OFFER_DRAW = 22,
    SM_ANSWER_DRAW = 23,
    SM_ASK_TAKEBACK = 24,
    SM_ANSWER_TAKEBACK = 25,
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
    // Addition: this seat's game as the server runs it, right after 0: the move clock's
    // seconds (0: none) and the player's own name as the opponent and the watchers see it.
    RM_GAME_DETAILS = 21,
    // Additions, to a client that sent 20: the opponent dropped and its seat is held for the
    // seconds given; the opponent took its seat back.
    RM_OPPONENT_AWAY = 22,
    RM_OPPONENT_BACK = 23,
    // Additions: the opponent offers a draw, or asks to take back its newest turn; the answer
    // to this client's offer or request (1 yes, 0 no). A draw agreed ends with 7 -1 agreement;
    // a takeback agreed is told to both players (27 1), who take the newest turn back.
    RM_DRAW_OFFERED = 24,
    RM_DRAW_ANSWER = 25,
    RM_TAKEBACK_ASKED = 26,
    RM_TAKEBACK_ANSWER = 27,
};

// Why a game ended, the last field of server message 7 (the archive's words).
inline constexpr const char* END_MATE = "mate";
inline constexpr const char* END_REPETITION = "repetition";
inline constexpr const char* END_NO_MOVES = "no_moves";
inline constexpr const char* END_BARE_MATERIAL = "bare_material";
inline constexpr const char* END_TIME = "time";
inline constexpr const char* END_RESIGN = "resign";
inline constexpr const char* END_AGREEMENT = "agreement";
// A game ended by a player who left: gone, or put out for misbehaving (the archive only).
inline constexpr const char* END_DISCONNECT = "disconnect";
inline constexpr const char* END_FORFEIT = "forfeit";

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
    int answer = 0;          // SM_ANSWER_DRAW, SM_ANSWER_TAKEBACK: 1 yes, 0 no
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
    // RM_HELLO: the answer; RM_RESULT: the winner (-1 a draw); RM_WATCHERS: how many watch;
    // RM_GAME_DETAILS: the move clock's seconds; RM_OPPONENT_AWAY: the seconds the seat is held
    int value = 0;
    std::string reason;   // RM_RESULT: why the game ended (empty from a server that does not say)
    std::string ownName;  // RM_GAME_DETAILS: everything after the seconds
    int variant = 0;      // RM_SNAPSHOT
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
std::string EncodeReadsDetails();
std::string EncodeResign();
std::string EncodeOfferDraw();
std::string EncodeAnswerDraw(bool yes);
std::string EncodeAskTakeback();
std::string EncodeAnswerTakeback(bool yes);

std::string EncodeMatchFound(int player, std::string_view opponentName, std::string_view roomid);
std::string EncodeRelayed(std::string_view payload);
std::string EncodeOpponentLeft();
std::string EncodeHelloAnswer(HelloAnswer answer);
std::string EncodeSendNewest();
std::string EncodeNoRoom();
std::string EncodeSnapshot(int variant, const std::array<std::string, 2>& names,
                           const std::vector<std::string>& moves);
std::string EncodeResult(int winner, std::string_view reason = {});
std::string EncodeMalformed();
std::string EncodeSeatCredential(std::string_view credential);
std::string EncodeSignedIn(std::string_view token, std::string_view name);
std::string EncodeRatings(const std::array<ShownRating, VARIANTS>& ratings);
std::string EncodeAccountRefused(int reason);
std::string EncodeSignedOut();
std::string EncodeMatchRatings(const std::array<ShownRating, 2>& seats);
std::string EncodeRatingChange(const std::array<int, 2>& before, const std::array<int, 2>& after);
std::string EncodeWatchers(int watchers);
std::string EncodeGameDetails(int moveSeconds, std::string_view ownName);
std::string EncodeOpponentAway(int seconds);
std::string EncodeOpponentBack();
std::string EncodeDrawOffered();
std::string EncodeDrawAnswer(bool yes);
std::string EncodeTakebackAsked();
std::string EncodeTakebackAnswer(bool yes);

}  // namespace stackmate::online
