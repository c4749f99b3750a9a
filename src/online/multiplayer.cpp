/*
 * Runs the client's side of an online match over a WebSocket connection. QuickMatch, Spectate and
 * Reconnect set mode flags and call Connect; OnOpen reads those flags to choose the first message,
 * and OnMessage turns the server's messages into calls on the game controller, the dialog and the
 * timers. Moves leave through SendData and arrive through OnRealTimeMessageReceived. Update drains
 * the connection's events once per frame and destroys ended connections only afterwards, because
 * the handlers run from inside those events.
 */
#include "online/multiplayer.h"

#include "game/game_manager.h"
#include "game/message_dialog.h"
#include "online/online_settings.h"
#include "online/turn_payload.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/shared_instance.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/links.h"
#include "settings/preferences.h"

namespace stackmate {

using namespace stackmate::online;

namespace {

constexpr const char* SEARCH_TIMER = "MULTIPLAYER_SearchTimeout";
constexpr const char* SPECTATE_TIMER = "SPECTATE_Restart";
constexpr const char* RESTARTING_TEXT = "Restarting";

// Removes spaces only, not tabs, so "my room" and "myroom" give the same secret.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

int NextGameType() {
    return GameSettings::instance != nullptr ? GameSettings::instance->gameType : 0;
}

}  // namespace

Multiplayer* Multiplayer::instance = nullptr;

Multiplayer::Multiplayer() {
    if (instance != nullptr) {
        inert_ = true;
        return;
    }
    instance = this;
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { Update(); });
}

Multiplayer::~Multiplayer() {
    // An inert object never became the instance and registered nothing, so it must not clear or
    // close anything here.
    if (inert_) return;
    if (connection) connection->Close();
    // The timers and the frame callback capture this, so they have to be removed before the object
    // is gone.
    if (platform::Engine::HasCurrent()) {
        platform::Engine::Get().timers.CancelAll(this);
        platform::Engine::Get().frames.RemoveAll(this);
    }
    instance = nullptr;
}

Multiplayer& Multiplayer::Create() {
    return CreateSharedInstance<Multiplayer>("Multiplayer");
}

// ----- helpers -----

void Multiplayer::ShowDialog(int id, int message, int accept, int decline, bool load) {
    if (dialog == nullptr) return;
    // A negative message id gives an empty text; callers pass -1 for a button they do not want.
    const auto text = [](int msg) { return msg < 0 ? std::string() : Language::Message(msg); };
    dialog->ShowDialog(id, text(message), text(accept), text(decline), load, false);
}

void Multiplayer::CloseDialog() {
    // An open dialog is closed by answering it with false. OnDialogResponse does nothing on a
    // false answer to the searching and reconnecting dialogs, so closing them does not count as a
    // cancel.
    if (dialog != nullptr && dialog->DialogID() != -1) dialog->Response(false);
}

void Multiplayer::SetKeepAwake(bool on) {
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device != nullptr)
        platform::Engine::Get().device->SetKeepAwake(on);
}

// Without a connection the text is dropped and `sent` is not called.
void Multiplayer::Send(const std::string& text, std::function<void()> sent) {
    if (connection) connection->Send(text, std::move(sent));
}

bool Multiplayer::IsGameSceneLoaded() const {
    return GameManager::instance != nullptr;
}

std::string Multiplayer::LocalName() const {
    // Signed in, the player goes by the account's name (the server's too).
    if (IsSignedIn()) return AccountName();
    return StoredSetting(Preferences::KEY_NAME_PLAYER1, DEFAULT_PLAYER_NAME);
}

std::string Multiplayer::PlayerName(int side) const {
    if (side != 0 && side != 1) return {};
    if (!matchIsRated) return opponentName[side];
    // A rated match shows each rating beside its name, "?" while it is provisional.
    const ShownRating& r = matchRatings[static_cast<size_t>(side)];
    return opponentName[side] + " (" + std::to_string(r.rating) + (r.provisional ? "?" : "") + ")";
}

// ----- operations -----

bool Multiplayer::Validate() {
    const bool reachable = platform::Engine::HasCurrent() &&
                           platform::Engine::Get().device != nullptr &&
                           platform::Engine::Get().device->IsNetworkReachable();
    if (!reachable) ShowDialog(DIALOG_INFO, Language::ERROR_NO_INTERNET, Language::OK, -1, false);
    return reachable;
}

void Multiplayer::QuickMatch(bool roomType) {
    if (!Validate()) return;
    if (roomType) {
        secret = WithoutBlanks(roomName);
        // An empty room name ends the request before the state and the mode flags change; only the
        // secret has been replaced by then.
        if (secret.empty()) {
            ShowDialog(DIALOG_INFO, Language::PRIVATE_ROOM_EMPTY, Language::OK, -1, false);
            return;
        }
    }
    if (state == NONE) state = SEARCHING;
    SetKeepAwake(true);
    privateRoom = roomType;
    // Both flags are cleared because OnOpen tests them before it falls through to the hello of a
    // new match.
    spectate = false;
    reconnect = false;
    Connect();
}

void Multiplayer::Spectate() {
    if (!Validate()) return;
    secret = WithoutBlanks(roomName);
    if (secret.empty()) {
        ShowDialog(DIALOG_INFO, Language::PRIVATE_ROOM_EMPTY, Language::OK, -1, false);
        return;
    }
    if (state == NONE) state = SEARCHING;
    ShowDialog(DIALOG_SEARCHING, Language::SEARCHING, Language::CANCEL, -1, true);
    spectate = true;
    reconnect = false;
    Connect();
}

void Multiplayer::Reconnect() {
    // spectate keeps its value, and OnOpen uses it to decide between retaking a seat and watching
    // the room again.
    reconnect = true;
    ShowDialog(DIALOG_RECONNECTING, Language::RECONNECTING, Language::CANCEL, -1, false);
    Connect();
}

void Multiplayer::Connect() {
    // Only one current connection is held at a time. Until OnClose or LetGoConnection has moved it
    // out, another call does nothing.
    if (connection || !platform::Engine::HasCurrent()) return;
    connection = platform::Engine::Get().CreateWebSocketClient();
    if (!connection) return;
    // Nothing has been sent on the new connection, so ResendNewestMove may send the newest turn
    // again.
    sentTurns_ = -1;
    platform::WebSocketClient::Callbacks callbacks;
    callbacks.onOpen = [this] { OnOpen(); };
    callbacks.onError = [this](const std::string& error) { OnError(error); };
    callbacks.onClose = [this](int code) { OnClose(code); };
    callbacks.onMessage = [this](const std::string& text) { OnMessage(text); };
    // The handlers are in place before Connect, so that no event can come ahead of them.
    connection->SetCallbacks(std::move(callbacks));
    connection->Connect(ServerAddress());
}

std::string Multiplayer::ServerAddress() const {
    return serverAddress.empty() ? StoredSetting(KEY_SERVER_ADDRESS, DefaultServerAddress().c_str())
                                 : serverAddress;
}

void Multiplayer::SendData(const std::string& data) {
    if (!connection) return;
    // Remembers the turn count that goes with this move, which ResendNewestMove compares later. A
    // rematch vote is not a turn, so it changes neither the count nor reaches onRelaySent.
    if (data != REMATCH_VOTE && GameManager::instance != nullptr)
        sentTurns_ = GameManager::instance->GetTotalMoves();
    Send(EncodeRelay(data));
    if (data != REMATCH_VOTE && onRelaySent) onRelaySent(data);
}

void Multiplayer::SendTurn(const PlayerTurns& turn) {
    SendData(FormatTurnPayload(turn));
}

// Records one side's vote and returns true only while the other side's is still awaited. The local
// vote is sent to the server; the opponent's comes in through OnRealTimeMessageReceived. A
// repeated vote, or an id other than 0 and 1, returns false and changes nothing. The second vote
// clears both and restarts the game, and that too returns false.
bool Multiplayer::VoteRematch(int id) {
    if (id != 0 && id != 1) return false;
    if (rematch[id]) return false;
    rematch[id] = true;
    if (id == playerid) SendData(REMATCH_VOTE);
    if (!rematch[(id + 1) % 2]) {
        if (id != playerid && GameManager::instance != nullptr)
            GameManager::instance->MULTIPLAYER_OnRematchRequested();
        return true;
    }
    rematch = {false, false};
    if (GameManager::instance != nullptr) GameManager::instance->ShowMenu(false);
    // Each client gets here once it holds both votes, so only seat 0 sends the restart and the
    // server is told once.
    if (playerid == 0) Send(EncodeRestart());
    StartGame(true);
    return false;
}

bool Multiplayer::VoteRematch() {
    return GameManager::instance != nullptr && VoteRematch(GameManager::instance->MultiplayerId());
}

// Feeds the controller from the stored moves. With 5 stored, indexes 0 to 4 are played from the
// list, 5 is reported to the server as the progress reached, and anything higher is ignored.
void Multiplayer::MakeNextMove(int curentmove) {
    if (curentmove < 0) return;
    const int stored = static_cast<int>(moves.size());
    if (curentmove < stored) {
        if (GameManager::instance != nullptr)
            GameManager::instance->MULTIPLAYER_GetMove(moves[curentmove]);
    } else if (curentmove == stored) {
        Send(EncodeSpecProgress(curentmove));
    }
}

void Multiplayer::CancelSearch() {
    LeaveRoom();
    state = NONE;
    CloseDialog();
    ShowDialog(DIALOG_NO_OPPONENT, Language::ERROR_QUICK_MATCH2, Language::CHECK, Language::LATER,
               false);
}

void Multiplayer::OnRoomConnected(int id) {
    CloseDialog();
    // The search is over; a timer left running would call CancelSearch and leave the room just
    // joined.
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.Cancel(this, SEARCH_TIMER);
    playerid = id;
    rematch = {false, false};
    SetKeepAwake(true);
    CloseDialog();
    // With the game scene already up the match restarts in place; otherwise the menu's callback
    // has to load the scene first.
    if (IsGameSceneLoaded())
        StartGame(true);
    else if (startGameFromMenu)
        startGameFromMenu();
}

void Multiplayer::OnPeersDisconnected() {
    // The controller hears of the end before CancelGame closes the connection and resets the seat.
    if (IsGameSceneLoaded()) GameManager::instance->OnGameEnded(LEAVE);
    privateRoom = false;
    rematch = {false, false};
    CancelGame();
}

void Multiplayer::OnLeftRoom() {
    playerid = -1;
    SetKeepAwake(false);
    state = NONE;
}

void Multiplayer::LeaveRoom() {
    if (!connection) return;
    // The object stays in `connection` after this call. It is moved out when its close event
    // reaches OnClose, and until then Connect does nothing.
    connection->Close();
    playerid = -1;
    watchers = 0;
    SetKeepAwake(false);
    state = NONE;
}

void Multiplayer::CancelGame() {
    LeaveRoom();
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.Cancel(this, SEARCH_TIMER);
    // LeaveRoom returns early when there is no connection, so the reset is repeated here for that
    // case.
    SetKeepAwake(false);
    state = NONE;
}

void Multiplayer::SPECTATE_Restart() {
    CloseDialog();
    // The game scene may have gone during the delay before this timer fired.
    if (GameManager::instance != nullptr) StartGame(true);
}

void Multiplayer::OnRealTimeMessageReceived(const std::string& str) {
    if (str.empty()) return;
    // The first character tells the payloads apart: 0 or 1 begins a turn, and a lone 3 is a
    // rematch vote. Anything else is ignored.
    if (str[0] == '0' || str[0] == '1') {
        // The listener is told before the controller judges the move, so a move that is then
        // refused is reported too.
        if (onRelayReceived) onRelayReceived(str);
        if (GameManager::instance != nullptr) GameManager::instance->MULTIPLAYER_GetMove(str);
    } else if (str[0] == '3' && str.size() == 1) {
        // The vote belongs to the other seat: a client in seat 0 records it for seat 1.
        VoteRematch((playerid + 1) % 2);
    }
}

void Multiplayer::StartGame(bool restart) {
    if (GameManager::instance != nullptr) GameManager::instance->MULTIPLAYER_StartGame(restart);
}

void Multiplayer::MakeMove() {
    if (GameManager::instance != nullptr) GameManager::instance->MULTIPLAYER_MakeMove();
}

// ----- the connection's handlers -----

void Multiplayer::OnOpen() {
    if (!connection || !connection->IsOpen()) return;
    // Tested first, since a client coming back to its room must not send the hello, which leads to
    // a request for a new match.
    if (reconnect) {
        CloseDialog();
        if (!spectate) {
            // Every recorded turn counts, placements included.
            const int turns =
                GameManager::instance != nullptr ? GameManager::instance->GetTotalMoves() : 0;
            // The flag is cleared from the send callback rather than at once, so it stays set
            // until the request has gone out.
            Send(seatCredential.empty()
                     ? EncodeReconnect(roomid, secret, turns)
                     : EncodeReconnectSeat(roomid, secret, turns, seatCredential),
                 [this] { reconnect = false; });
        } else {
            Send(EncodeSpectate(secret));
        }
    } else if (spectate) {
        Send(EncodeSpectate(secret));
    } else {
        Send(EncodeHello(LocalName()));
    }
}

void Multiplayer::OnError(const std::string& error) {
    platform::LogError("error " + error);
    // Other errors are only logged; a failed attempt to connect also ends the search timer and the
    // open dialog.
    if (error.find("Unable to connect") == std::string::npos) return;
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.Cancel(this, SEARCH_TIMER);
    CloseDialog();
    const bool reachable = platform::Engine::HasCurrent() &&
                           platform::Engine::Get().device != nullptr &&
                           platform::Engine::Get().device->IsNetworkReachable();
    // The server is reported offline only if the device itself has a network.
    if (reachable)
        ShowDialog(DIALOG_SERVER_OFFLINE, Language::ERROR_SERVER_OFFLINE, Language::OK, -1, false);
}

void Multiplayer::OnClose(int code) {
    platform::LogError("Connection closed! " + std::to_string(code));
    // This runs inside the connection's own event dispatch, so destroying it here would free an
    // object still in use. Update destroys it later. Moving it out also empties `connection`, so
    // the controller told below can lead to a new Connect.
    if (connection) retired_.push_back(std::move(connection));
    if (IsGameSceneLoaded()) GameManager::instance->MULTIPLAYER_OnDisconnect();
}

void Multiplayer::OnMessage(const std::string& text) {
    const auto message = DecodeServerMessage(text);
    if (!message) {
        if (!text.empty())
            platform::LogError("online: a server message that cannot be read was ignored");
        return;
    }
    const ServerMessage& m = *message;
    switch (m.id) {
        case RM_MATCH_FOUND:
            // The seat is used as an index, with 1 - m.player as the other one, so it has to be 0
            // or 1.
            playerid = m.player;
            opponentName[m.player] = LocalName();
            opponentName[1 - m.player] = m.opponentName;
            roomid = m.roomid;
            seatCredential.clear();  // a new seat: its credential, if any, comes next
            matchIsRated = false;    // a rated match's ratings come next
            ratingChange.reset();
            watchers = 0;
            // Comes last, because it can start the game at once and the seat, names and room must
            // be set by then.
            OnRoomConnected(m.player);
            break;
        case RM_SEAT_CREDENTIAL:
            // Told that it is kept, the server asks for it on every retake of this seat.
            seatCredential = m.credential;
            Send(EncodeCredentialKept());
            break;
        case RM_RELAY:
            OnRealTimeMessageReceived(m.payload);
            break;
        case RM_OPPONENT_LEFT:
            OnPeersDisconnected();
            break;
        case RM_HELLO:
            if (m.value == HELLO_ACCEPTED) {
                if (!AccountAfterHello()) JoinAfterHello();
            } else {
                ShowDialog(DIALOG_UPDATE,
                           m.value == HELLO_CLIENT_OLD ? Language::ERROR_CLIENT_UPDATE
                                                       : Language::ERROR_SERVER_UPDATE,
                           Language::OK, -1, false);
                if (connection) connection->Close();
            }
            break;
        case RM_SEND_NEWEST:
            ResendNewestMove();
            break;
        case RM_NO_ROOM:
            CloseDialog();
            ShowDialog(DIALOG_ROOM_ERROR, Language::ERROR_ROOM_REMOVED, Language::OK, -1, false);
            if (connection) connection->Close();
            break;
        case RM_SNAPSHOT:
            OnSnapshot(m);
            break;
        case RM_RESULT:
            if (IsGameSceneLoaded()) GameManager::instance->MULTIPLAYER_OnGameEnded(m.value);
            break;
        case RM_WATCHERS:
            watchers = m.value;
            if (IsGameSceneLoaded()) GameManager::instance->MULTIPLAYER_OnWatchers(watchers);
            break;
        case RM_MALFORMED:
            CloseDialog();
            ShowDialog(DIALOG_ROOM_ERROR, Language::FORMAT_ERROR, Language::OK, -1, false);
            if (connection) connection->Close();
            break;
        // What is not a match message is offered to the account handler. Its result is not needed,
        // as nothing else is left to try.
        default:
            OnAccountMessage(m);
            break;
    }
}

void Multiplayer::JoinAfterHello() {
    // A private room takes precedence: with both flags set, the private join is sent.
    if (ratedMatch && !privateRoom)
        Send(EncodeJoinRated(NextGameType()));
    else
        Send(privateRoom ? EncodeJoinPrivate(NextGameType(), secret)
                         : EncodeJoinPublic(NextGameType()));
    ShowDialog(DIALOG_SEARCHING, Language::SEARCHING, Language::CANCEL, -1, true);
    // A rated search waits longer: its window widens with the wait.
    if (!privateRoom && platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, SEARCH_TIMER,
                                                ratedMatch ? 2 * SEARCH_TIMEOUT : SEARCH_TIMEOUT,
                                                [this] { CancelSearch(); });
}

void Multiplayer::ResendNewestMove() {
    GameManager* game = GameManager::instance;
    if (game == nullptr || game->Turns().empty()) return;
    // Only the client's own newest turn is sent again, and only once per connection.
    const PlayerTurns& newest = game->Turns().back();
    if (newest.piece == nullptr || newest.piece->owner != game->MultiplayerId()) return;
    // With 7 turns on record and the last send made at 7, the request is ignored. After a
    // reconnect sentTurns_ is -1, so the turn goes out again.
    if (sentTurns_ == game->GetTotalMoves()) return;
    game->MULTIPLAYER_MakeMove();
}

void Multiplayer::OnSnapshot(const ServerMessage& m) {
    const bool scene = IsGameSceneLoaded();
    if (scene) {
        GameManager::instance->MULTIPLAYER_OnGameEnded(2);
        if (dialog != nullptr)
            dialog->ShowDialog(DIALOG_RESTARTING, RESTARTING_TEXT, "", "", true, false);
    }
    // Stored before any restart, because MakeNextMove plays the game from this list.
    opponentName = m.names;
    moves = m.moves;
    // A scene already up is restarted after a short delay, with the restarting dialog shown
    // meanwhile.
    if (scene) {
        if (platform::Engine::HasCurrent())
            platform::Engine::Get().timers.Schedule(this, SPECTATE_TIMER, SPECTATE_RESTART_DELAY,
                                                    [this] { SPECTATE_Restart(); });
        return;
    }
    if (GameSettings::instance != nullptr) {
        GameSettings::instance->gameType = m.variant;
        // The variant and its tile count are set before OnRoomConnected, which may load the scene.
        // The -1 passed there marks a client without a seat.
        GameSettings::instance->tiles = m.variant == 1 ? 8 : 9;
    }
    OnRoomConnected(-1);
}

void Multiplayer::Update() {
    // Handlers run in this call and may move the connection to retired_, so that list is cleared
    // only further down, when none of them is running any more.
    if (connection) connection->DispatchEvents();
    // Done after the dispatch, because replacing the callbacks from inside one of them would
    // destroy the function being run.
    if (letGo_) LetGoConnection();
    for (Closing& c : closing_)
        c.client->DispatchEvents();
    std::erase_if(closing_, [](const Closing& c) { return *c.closed; });
    retired_.clear();
    archive.Dispatch();
}

void Multiplayer::LetGoConnection() {
    letGo_ = false;
    if (!connection) return;
    // Its events from now on are only its close (not the current connection's handlers).
    auto closed = std::make_shared<bool>(false);
    platform::WebSocketClient::Callbacks callbacks;
    callbacks.onClose = [closed](int) { *closed = true; };
    connection->SetCallbacks(std::move(callbacks));
    closing_.push_back({std::move(connection), closed});
}

void Multiplayer::OnDialogResponse(int id, bool response, bool gameScene,
                                   const std::function<void()>& leave) {
    const auto back = [&] {
        if (leave) leave();
    };
    switch (id) {
        case DIALOG_SEARCHING:
            // Cancel is this dialog's accept button, so true means cancel. False is also what
            // CloseDialog answers when a match is found, and that must not end it.
            if (!response) return;
            CancelGame();
            if (gameScene) back();
            break;
        case DIALOG_NO_OPPONENT:
            if (response && platform::Engine::HasCurrent() && platform::Engine::Get().device)
                platform::Engine::Get().device->OpenUrl(LinkAddress(LINK_COMMUNITY));
            if (gameScene) back();
            break;
        case DIALOG_DISCONNECTED:
            if (!gameScene) return;
            // Accepting tries to take the seat back; declining returns to the main menu.
            if (response)
                Reconnect();
            else
                back();
            break;
        case DIALOG_RECONNECTING:
            // The only button here is Cancel, so true means that the player gives up waiting and
            // leaves.
            if (gameScene && response) back();
            break;
        default:
            break;
    }
}

}  // namespace stackmate
