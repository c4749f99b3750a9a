#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/node.h"
#include "platform/scene.h"

namespace stackmate {

// The interface text of one language: a table of messages numbered from 0, read from the text
// resource "Languages/<prefix>" (line n is message n). It also writes the right message into
// every label whose name starts with a message number ("74" or "74_title").
//
// One object serves the whole process: the first one created becomes `instance`; a later
// one is inert (it never becomes `instance`). Create() makes the shared one under the
// persistent root of the current engine, so it survives scene changes and refills the labels
// after every scene load.
class Language : public platform::Node::Attachment {
  public:
    static Language* instance;

    // Stored preferences keep the index of a language, so a new language is only ever added at
    // the end.
    static constexpr int LANGUAGES = 6;
    static constexpr int DEFAULT_LANGUAGE = 0;
    static constexpr std::array<std::string_view, LANGUAGES> language_prefix{"EN", "ES", "FR",
                                                                             "RO", "RU", "DE"};
    static constexpr std::array<std::string_view, LANGUAGES> language_name{
        "English", "Español", "Français", "Română", "Русский", "Deutsch"};

    // The message table of the loaded language; empty until one is loaded.
    std::vector<std::string> messages;
    // Index of the loaded language; -1 until one is loaded.
    int language = -1;

    Language();
    ~Language() override;
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // The shared object: `instance` when there is one, else a new one attached to the current
    // engine's persistent root (which also runs Init after every scene load).
    static Language& Create();

    // The message table of a language file's text: line n is message n (a leading byte-order
    // mark skipped, the line feed that ends the file starting no message).
    static std::vector<std::string> SplitMessages(std::string_view text);

    // Loads language `l` (0 to LANGUAGES - 1; anything else falls back to 0 with a diagnostic
    // line). The loaded language is not read again; a missing resource keeps the current table.
    void LoadLanguage(int l);
    bool IsLoaded() const { return language >= 0; }
    // Message `msgid` with "\n" and "\t" escapes expanded and carriage returns removed;
    // "Message Error!" for a number outside the table or before a language is loaded.
    std::string GetMessage(int msgid) const;
    // GetMessage of `instance`, or "Message Error!" when there is none.
    static std::string Message(int msgid);
    // The part of `name` before its first '_' (all of it when it has none).
    static std::string GetName(std::string_view name);
    // Sets every label of the current scene and of the persistent root (inactive ones
    // included) whose name cut by GetName is an integer to that message. Nothing before a
    // language is loaded.
    void Init();
    // The same over one subtree.
    void Init(platform::Node& root);
    int GetLanguage() const { return language; }

    static constexpr int BACK = 11;
    static constexpr int SAVE = 33;
    static constexpr int APPEARANCE = 10;
    static constexpr int BOARD = 66;
    static constexpr int PIECES = 67;
    static constexpr int YES = 50;
    static constexpr int NO = 51;
    static constexpr int CANCEL = 61;
    static constexpr int QUIT = 69;
    static constexpr int CONTINUE_GAME = 70;
    static constexpr int DELETE_REPLAY = 71;
    static constexpr int DELETE_FORMATION = 72;
    static constexpr int CONTINUE_SWIPE_TUTOR = 73;
    static constexpr int COMPLETE = 74;
    static constexpr int ERROR_NO_INTERNET = 75;
    static constexpr int OK = 76;
    static constexpr int ERROR_LOGIN = 77;
    static constexpr int LOGIN = 78;
    static constexpr int ERROR_LOGIN2 = 79;
    static constexpr int SEARCHING = 80;
    static constexpr int ERROR_QUICK_MATCH = 81;
    static constexpr int CHECK = 82;
    static constexpr int LATER = 83;
    static constexpr int SAVE_FORMATION = 84;
    static constexpr int NAME_FORMATION1 = 85;
    static constexpr int NAME_FORMATION2 = 86;
    static constexpr int SAVE_REPLAY = 87;
    static constexpr int NAME_REPLAY = 88;
    static constexpr int ERROR_STATE_SPAWN = 89;
    static constexpr int ERROR_NO_NAME = 90;
    static constexpr int ERROR_NAME_EXISTS = 91;
    static constexpr int GAME_PAUSED = 92;
    static constexpr int ON = 93;
    static constexpr int OFF = 94;
    static constexpr int RIGHT_MOVE = 95;
    static constexpr int WRONG_MOVE = 96;
    static constexpr int TUTOR1 = 97;
    static constexpr int TUTOR2 = 98;
    static constexpr int MOVE1 = 99;
    static constexpr int MOVE2 = 100;
    static constexpr int MOVE_CAPTURE = 101;
    static constexpr int CONCEDE1 = 102;
    static constexpr int CONCEDE2 = 103;
    static constexpr int CHECK_MATE = 104;
    static constexpr int GAME_CONCLUDED1 = 105;
    static constexpr int DRAW = 106;
    static constexpr int GAME_CONCLUDED2 = 107;
    static constexpr int TIMER_ENDED = 108;
    static constexpr int OPPONENT_LEFT = 109;
    static constexpr int YOU_WON = 110;
    static constexpr int OPPONENT_CONCEDED = 111;
    static constexpr int YOU_WON2 = 112;
    static constexpr int YOU_LOST = 113;
    static constexpr int HAS_WON = 114;
    static constexpr int REMATCH = 115;
    static constexpr int TIP1 = 116;
    static constexpr int DEFEAT = 117;
    static constexpr int CHALLENGE_FAILED = 118;
    static constexpr int VICTORY = 119;
    static constexpr int CHALLENGE_SUCCESS = 120;
    static constexpr int RULES_PAGE_1 = 121;
    static constexpr int PIECE_KING = 138;
    static constexpr int LANGUAGE = 151;
    static constexpr int SELECTED = 152;
    static constexpr int LANGUAGE_1 = 153;
    static constexpr int ERROR_QUICK_MATCH2 = 169;
    static constexpr int RATE_GAME = 170;
    static constexpr int TUTORIAL = 171;
    static constexpr int TUTORIAL_PRACTICE = 207;
    static constexpr int ERROR_SERVER_OFFLINE = 214;
    static constexpr int ERROR_CLIENT_UPDATE = 215;
    static constexpr int ERROR_SERVER_UPDATE = 216;
    static constexpr int PRIVATE_ROOM = 217;
    static constexpr int PRIVATE_ROOM_EMPTY = 218;
    static constexpr int PIECE_PROMOTED = 219;
    static constexpr int ERROR_ROOM_REMOVED = 222;
    static constexpr int RECONNECTING = 223;
    static constexpr int DISCONNECTED = 224;
    static constexpr int RECONNECT = 225;
    static constexpr int TUTORIAL_REPLAY_START = 229;
    static constexpr int TUTORIAL_REPLAY_END = 232;
    static constexpr int TWITTER_LINK = 236;
    static constexpr int FORMAT_ERROR = 238;
    // The menus and dialogs.
    static constexpr int NOT_BUILT = 239;
    static constexpr int ONLINE_NOT_BUILT = 240;
    static constexpr int GAME_TITLE = 241;
    static constexpr int QUIT_BUTTON = 242;
    static constexpr int MAIN_MENU = 156;       // the in-game menu's button back to the main menu
    static constexpr int SAME_FORMATION = 160;  // the in-game menu's restart on the formations
    static constexpr int MASTER = 243;
    static constexpr int TIER_1 = 244;  // TIER_1 + t for tier t
    static constexpr int AGREEMENT_TEXT = 247;
    static constexpr int PRIVACY_CONSENT = 248;
    static constexpr int SOUND_AND_PROFILE = 249;
    static constexpr int NO_FILES = 250;
    static constexpr int COMMUNITY = 251;
    static constexpr int RATE = 252;
    static constexpr int FOLLOW = 253;
    static constexpr int DEVELOPER_CONSOLE = 254;
    static constexpr int WHITE_FORMATION = 255;
    static constexpr int BLACK_FORMATION = 256;
    static constexpr int SWIPE_HINT = 257;
    static constexpr int LINK_FAILED = 259;  // {0}: the address
    // Replays, puzzles and the tutorial.
    static constexpr int REPLAY_UNREADABLE = 260;
    static constexpr int PUZZLE_UNREADABLE = 261;
    static constexpr int SAVE_CHALLENGE = 262;
    static constexpr int NAME_CHALLENGE = 263;
    static constexpr int SAVED = 264;
    // The tips of the puzzles and of the tutorial, taken by number in their scripts.
    static constexpr int SCRIPT_TIPS_FIRST = 265;
    static constexpr int SCRIPT_TIPS_LAST = 286;
    // The appearance screen's marker categories.
    static constexpr int MARKER_SELECTED = 287;
    static constexpr int MARKER_LAST_MOVE = 288;
    static constexpr int MARKER_MOVES = 289;
    static constexpr int MARKER_DANGER = 290;
    // The side to move, its check and the finer causes of a draw.
    static constexpr int YOUR_MOVE = 291;
    static constexpr int TO_MOVE = 292;
    static constexpr int CHECK_LINE = 293;
    static constexpr int DRAW_BY_REPETITION = 294;
    static constexpr int DRAW_BY_NO_MOVES = 295;
    static constexpr int DRAW_BY_BARE_MATERIAL = 296;
    // A move entered during the other side's animation that was no longer legal when its turn came.
    static constexpr int KEPT_MOVE_REFUSED = 297;
    // The stored preferences were read from a damaged file ({0}: where it is kept).
    static constexpr int PREFERENCES_DAMAGED = 298;
    // The mark of a file in a list that its reader refuses, and a save slot that could not be
    // read and was moved aside ({0}: its new name).
    static constexpr int DAMAGED_FILE = 299;
    static constexpr int SAVE_SLOT_DAMAGED = 300;
    // A write of the game that failed ({0}: the cause), and the same when the window is being
    // closed (the player chooses to quit without saving or to stay).
    static constexpr int SAVE_FAILED = 301;
    static constexpr int SAVE_FAILED_QUIT = 302;
    // The same when the player leaves the game for the main menu (leave without saving, or stay).
    static constexpr int SAVE_FAILED_LEAVE = 303;

    // The review of a game and the analysis board.
    static constexpr int REVIEW = 304;
    static constexpr int REVIEW_STOP = 305;
    static constexpr int REVIEW_PROGRESS = 306;  // {0} positions searched of {1}
    static constexpr int REVIEW_ACCURACY = 307;  // {0} side 0's, {1} side 1's
    static constexpr int ANALYSE = 308;
    static constexpr int ANALYSIS_BOARD = 309;
    static constexpr int POSITION_COPY = 310;
    static constexpr int POSITION_PASTE = 311;
    static constexpr int VARIATION_START = 312;
    static constexpr int POSITION_COPIED = 313;
    static constexpr int POSITION_NOT_PASTED = 314;  // {0} what is wrong with the text
    static constexpr int REVIEW_REFUSED = 315;       // {0} why
    static constexpr int BEST_TURN = 316;            // {0} the turn's notation

    // A saved formation that could not be played, replaced by a generated one ({0}: its name).
    static constexpr int FORMATION_REFUSED = 317;
    // The caption of the Master player's threads in the sound and profile panel.
    static constexpr int MASTER_THREADS = 318;

    // The names shown for players who have none of their own, and the letters on the pieces
    // (one word per kind, in the order of the kinds: king to general, then the promoted pawn).
    static constexpr int PLAYER_ONE = 319;
    static constexpr int PLAYER_TWO = 320;
    static constexpr int COMPUTER = 321;
    static constexpr int PIECE_LETTERS = 322;

    // Accounts, ratings and the archive of online games.
    static constexpr int SIGN_IN = 323;
    static constexpr int REGISTER = 324;
    static constexpr int SIGN_OUT = 325;
    static constexpr int PASSWORD = 326;
    static constexpr int ACCOUNT = 327;
    static constexpr int SIGNED_IN_AS = 328;  // {0}: the account's name
    static constexpr int GUEST_PLAYER = 329;
    static constexpr int RATED_MATCH = 330;
    static constexpr int MY_GAMES = 331;
    static constexpr int LEADERBOARD = 332;
    // {0}: the rating before, {1}: after, {2}: the change with its sign.
    static constexpr int RATING_CHANGE = 333;
    static constexpr int NO_GAMES = 334;
    static constexpr int ARCHIVE_UNREACHABLE = 335;
    // Why the server refused an account request: refusal R is ACCOUNT_REFUSALS + R - 1.
    static constexpr int ACCOUNT_REFUSALS = 336;
    static constexpr int NAME_TAKEN = 336;
    static constexpr int WRONG_PASSWORD = 337;
    static constexpr int TOO_MANY_ATTEMPTS = 338;
    static constexpr int SESSION_ENDED = 339;
    static constexpr int ACCOUNTS_UNAVAILABLE = 340;
    static constexpr int NAME_REFUSED = 341;
    static constexpr int PASSWORD_REFUSED = 342;
    static constexpr int SIGN_IN_TO_RATE = 343;
    static constexpr int SERVER_BUSY = 344;
    static constexpr int RESULT_WON = 345;
    static constexpr int RESULT_LOST = 346;
    static constexpr int RESULT_DRAWN = 347;
    static constexpr int OLDER_GAMES = 348;

    // Why a turn is refused (settings/refusal_text.h fills them): {0} the piece moved or
    // dropped, {1} the square it was to go to, {2} the first piece the reason names, {3} every
    // piece it names.
    static constexpr int REFUSED_NOT_YOUR_TURN = 349;
    static constexpr int REFUSED_GAME_OVER = 350;
    static constexpr int REFUSED_NO_PIECE = 351;
    static constexpr int REFUSED_OUT_OF_REACH = 352;
    static constexpr int REFUSED_NO_SQUARE = 353;  // a piece with no square to go to at all
    static constexpr int REFUSED_BLOCKED = 354;
    static constexpr int REFUSED_ONTO_KING = 355;
    static constexpr int REFUSED_TOWER_FULL = 356;
    static constexpr int REFUSED_FORTRESS_ON_GROUND = 357;
    static constexpr int REFUSED_KING_ON_GROUND = 358;
    static constexpr int REFUSED_NO_DROPS = 359;
    static constexpr int REFUSED_RESERVE_EMPTY = 360;
    static constexpr int REFUSED_PIECE_LIMIT = 361;
    static constexpr int REFUSED_DROP_OWN_ROWS = 362;
    static constexpr int REFUSED_DROP_CHECK_ROWS = 363;
    static constexpr int REFUSED_PAWN_ON_OWN_PAWN = 364;
    static constexpr int REFUSED_ONTO_ENEMY = 365;
    static constexpr int REFUSED_DROP_GIVES_CHECK = 366;
    static constexpr int REFUSED_PINNED = 367;
    static constexpr int REFUSED_KING_ATTACKED = 368;
    static constexpr int REFUSED_CHECK_NOT_ANSWERED = 369;
    static constexpr int REFUSED_PIECE_BELOW = 370;
    static constexpr int REFUSED_KING_FIRST = 371;
    static constexpr int REFUSED_HOME_ROWS = 372;
    static constexpr int REFUSED_PLACEMENT_COMPLETE = 373;
    static constexpr int REFUSED_MOVES_AFTER_PLACING = 374;
    // Online: the watchers of the game ({0} how many) and a premove kept ({0} its notation),
    // and cancelled by the player.
    static constexpr int WATCHERS = 375;
    static constexpr int PREMOVE = 376;
    static constexpr int PREMOVE_CANCELLED = 377;
    // "My games" asked for without an account.
    static constexpr int SIGN_IN_FOR_GAMES = 378;
    // How a day is written when the system names no date form (a strftime pattern).
    static constexpr int DATE_FORMAT = 379;
    // The short game clocks (bullet and blitz) and their move bonus.
    static constexpr int CLOCK_1_MIN = 380;
    static constexpr int CLOCK_3_MIN = 381;
    static constexpr int BONUS_2_S = 382;
    // The board shows the position after a turn picked in the list ({0} its number).
    static constexpr int VIEWING_PAST = 383;
    // Build mode: the save dialog's warning for a position that ends as soon as it starts, and
    // the switch of the reserves the puzzle keeps.
    static constexpr int BUILD_ENDS_MATE = 384;
    static constexpr int BUILD_ENDS_NO_TURN = 385;
    static constexpr int BUILD_ENDS_BARE = 386;
    static constexpr int BUILD_RESERVES_KEPT = 387;
    static constexpr int BUILD_RESERVES_NONE = 388;
    // A built puzzle played as a free game: its turns become the solution.
    static constexpr int SAVE_SOLUTION = 389;

    // The end of a game a side resigned, as the loser and the watchers see it.
    static constexpr int RESIGNED_TITLE = 390;
    // The in-game menu of an online game, which goes on while it is open (title, text).
    static constexpr int MENU_WHILE_PLAYING = 391;
    static constexpr int GAME_GOES_ON = 392;
    // The settings' field of the online game server's address (ws://HOST:PORT).
    static constexpr int SERVER_ADDRESS = 393;
    // Online: the opponent dropped and its seat is held ({0} the time left, M:SS).
    static constexpr int OPPONENT_AWAY = 394;
    // Resigning a game (the button, the confirmation), and online the draw offer and the takeback
    // request with their answers.
    static constexpr int RESIGN = 395;
    static constexpr int CONFIRM_RESIGN = 396;
    static constexpr int OFFER_DRAW = 397;
    static constexpr int TAKE_BACK = 398;
    static constexpr int DRAW_OFFERED = 399;
    static constexpr int TAKEBACK_ASKED = 400;
    static constexpr int ACCEPT = 401;
    static constexpr int DECLINE = 402;
    static constexpr int OFFER_DECLINED = 403;
    static constexpr int DRAW_AGREED = 404;
    static constexpr int REQUEST_SENT = 405;
    // How an archived game ended, by the archive's reason: mate, repetition, no moves, bare
    // material, time, resignation, disconnection, forfeit, agreement (in that order).
    static constexpr int END_REASONS = 406;
    static constexpr int END_REASON_COUNT = 9;
    // An archived game that ended before both kings were placed: it has no replay.
    static constexpr int NO_REPLAY_PLACEMENT = 415;
    // The three variants' names, in the order of their formats.
    static constexpr int VARIANT_NAMES = 36;

    // The puzzle trainer: its panel, the run's lines, the end of a try and the themes (from
    // TRAINER_THEME_ALL, in the order of TrainerThemes).
    static constexpr int TRAINER = 416;
    static constexpr int TRAINER_START = 417;
    static constexpr int TRAINER_DAILY = 418;
    static constexpr int TRAINER_RATING = 419;  // {0}: the player's puzzle rating
    static constexpr int TRAINER_STREAK = 420;  // {0}: the streak, {1}: the longest
    static constexpr int TRAINER_SOLUTION = 421;
    static constexpr int TRAINER_SOLUTION_INFO = 422;
    static constexpr int TRAINER_NO_PUZZLE = 423;
    static constexpr int TRAINER_PUZZLE_TITLE = 424;  // {0}: the theme, {1}: the puzzle's rating
    static constexpr int TRAINER_DAILY_TITLE = 425;   // {0}: the date
    static constexpr int TRAINER_THEME_ALL = 426;
    static constexpr int TRAINER_THEME_LAST = 436;
    static constexpr int TRAINER_THEME = 437;

    // The number of lines a complete message table has.
    static constexpr int MESSAGE_COUNT = 438;

  private:
    // The scene loader whose loads this object listens to (the shared object only).
    platform::SceneLoader* scenes_ = nullptr;
};

}  // namespace stackmate
