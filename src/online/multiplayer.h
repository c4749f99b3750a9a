#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/mode_hooks.h"
#include "online/archive_client.h"
#include "online/protocol.h"
#include "platform/node.h"
#include "platform/websocket_client.h"

namespace stackmate {

class MessageDialog;

// The online client: one process-wide object that connects to the game server, finds a match
// (public or a private room), relays moves and rematch votes between the game controller and
// the server, watches private rooms and takes a dropped seat back. Its handlers run on the
// main thread: the connection's events are queued and drained once per frame (Update).
class Multiplayer : public platform::Node::Attachment, public OnlineMatch {
  public:
    enum STATE { NONE = 0, SEARCHING = 1 };
    static constexpr int SM_NAME = online::SM_NAME;
    static constexpr int SM_JOIN_PUBLIC = online::SM_JOIN_PUBLIC;
    static constexpr int SM_GAME = online::SM_GAME;
    static constexpr int SM_JOIN_PRIVATE = online::SM_JOIN_PRIVATE;
    static constexpr int SM_RECONNECT = online::SM_RECONNECT;
    static constexpr int SM_SPECTATE = online::SM_SPECTATE;
    static constexpr int SM_SPEC_PROGRESS = online::SM_SPEC_PROGRESS;
    static constexpr int SM_RESTART = online::SM_RESTART;
    static constexpr int MULTIPLAYER_VERSION = online::MULTIPLAYER_VERSION;
    static constexpr double SEARCH_TIMEOUT = 20.0;
    static constexpr double SPECTATE_RESTART_DELAY = 1.0;

    // The first one made becomes `instance`; a later one stays inert.
    Multiplayer();
    ~Multiplayer() override;
    Multiplayer(const Multiplayer&) = delete;
    Multiplayer& operator=(const Multiplayer&) = delete;
    static Multiplayer* instance;
    // The shared client: `instance`, or a new one under the engine's persistent root.
    static Multiplayer& Create();
    bool IsInert() const { return inert_; }

    std::unique_ptr<platform::WebSocketClient> connection;
    int playerid = -1;
    STATE state = NONE;
    std::array<bool, 2> rematch{};
    std::array<std::string, 2> opponentName;
    bool privateRoom = false;
    std::string roomid = "-1";
    std::string secret = "0";
    bool spectate = false;
    bool reconnect = false;
    std::vector<std::string> moves;
    // The credential of this client's seat in a private room, when the server gave one: a
    // reconnect presents it. Kept in memory only.
    std::string seatCredential;
    // How many watch the game, as the server last said.
    int watchers = 0;

    // What the scenes give it: the room-name field's text, the scene's message dialog, and
    // the main menu's start of an online game (loads the game scene).
    std::string roomName;
    MessageDialog* dialog = nullptr;
    std::function<void()> startGameFromMenu;
    // The server address; the stored preference unless set (the --server option).
    std::string serverAddress;
    // Told of every move relay sent and received (the bots time the relays with them).
    std::function<void(const std::string&payload)> onRelaySent, onRelayReceived;

    // ----- accounts (multiplayer_accounts.cpp) -----
    // A connection of its own registers or signs in (the password is kept only until it is
    // sent), or signs out; `onAccountAnswer` then hears 0, or the server's refusal (12 R).
    // The session's token is stored in the preferences; every later connection resumes the
    // session with it, so that the player goes by the account's name.
    void Register(const std::string& name, const std::string& password);
    void SignIn(const std::string& name, const std::string& password);
    void SignOut();
    bool IsSignedIn() const;
    std::string AccountName() const;
    // The stored session's token (for the archive's private games), "" when signed out.
    std::string SessionToken() const;
    std::function<void(int refusal)> onAccountAnswer;
    // The account's ratings by variant, as the last sign-in told them.
    std::array<online::ShownRating, online::VARIANTS> accountRatings{};
    // The next quick match asks for a rated game (signed in only).
    bool ratedMatch = false;
    // A rated match: both seats' ratings as it began, and, once the server has recorded the
    // result, both seats' ratings before and after (`onRatingChange` is told).
    bool matchIsRated = false;
    std::array<online::ShownRating, 2> matchRatings{};
    std::optional<std::array<std::array<int, 2>, 2>> ratingChange;  // [seat] = {before, after}
    std::function<void()> onRatingChange;
    // The server's archive: the account's games and the leaderboard.
    online::ArchiveClient archive;
    // The server address the client connects to.
    std::string ServerAddress() const;

    // ----- operations -----
    void QuickMatch(bool roomType);
    void Spectate();
    void Reconnect();
    void Connect();
    bool Validate();
    void SendData(const std::string& data);
    bool VoteRematch(int id);
    void MakeNextMove(int curentmove) override;
    void CancelSearch();
    bool IsSearching() const { return state == SEARCHING; }
    void OnRoomConnected(int id);
    void OnPeersDisconnected();
    void OnLeftRoom();
    void LeaveRoom();
    void CancelGame() override;
    void SPECTATE_Restart();
    void OnRealTimeMessageReceived(const std::string& str);

    // The connection's handlers.
    void OnOpen();
    void OnError(const std::string& error);
    void OnClose(int code);
    void OnMessage(const std::string& text);

    // Drains the connection's events (once per frame).
    void Update();
    // The answers of the message dialog in the game scene (`gameScene`) or the menu scene to
    // the dialogs of the online match; `leave` returns to the main menu.
    void OnDialogResponse(int id, bool response, bool gameScene,
                          const std::function<void()>& leave);

    // ----- OnlineMatch -----
    void StartGame(bool restart) override;
    void MakeMove() override;
    void QuickMatch() override { QuickMatch(false); }
    bool VoteRematch() override;
    bool IsSpectator() const override { return spectate; }
    bool IsPrivateRoom() const override { return privateRoom; }
    int PlayerId() const override { return playerid; }
    int Watchers() const override { return watchers; }
    std::string PlayerName(int side) const override;
    void SendTurn(const PlayerTurns& turn) override;

  private:
    enum class AccountAction { NONE, REGISTER, SIGN_IN, SIGN_OUT };
    void BeginAccountAction(AccountAction action, const std::string& name,
                            const std::string& password);
    // After the hello was accepted: the account request of this connection, or the stored
    // session resumed; false when there is none and the match may be asked for at once.
    bool AccountAfterHello();
    // The account messages (10 to 15); true when `m` was one.
    bool OnAccountMessage(const online::ServerMessage& m);
    void FinishAccountAction(int refusal);
    // Asks for the match this connection is for (public, rated or the private room).
    void JoinAfterHello();
    void ShowRefusal(int refusal);

    AccountAction accountAction_ = AccountAction::NONE;
    std::string pendingName_, pendingPassword_;
    bool resuming_ = false;  // the stored session is being resumed before the match

    void ShowDialog(int id, int message, int accept, int decline, bool load);
    void CloseDialog();
    void SetKeepAwake(bool on);
    void Send(const std::string& text, std::function<void()> sent = {});
    void OnSnapshot(const online::ServerMessage& m);
    void ResendNewestMove();
    bool IsGameSceneLoaded() const;
    std::string LocalName() const;

    // A connection that reported its end is destroyed after its events have been handled.
    std::vector<std::unique_ptr<platform::WebSocketClient>> retired_;
    // Connections let go while they close (an answered account request): each goes when its
    // close has come.
    struct Closing {
        std::unique_ptr<platform::WebSocketClient> client;
        std::shared_ptr<bool> closed;
    };
    std::vector<Closing> closing_;
    bool letGo_ = false;
    void LetGoConnection();
    // The turn count when a move was last sent on this connection (a repeated request for
    // the newest move sends nothing twice).
    int sentTurns_ = -1;
    bool inert_ = false;
};

}  // namespace stackmate
