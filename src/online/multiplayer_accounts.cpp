// The online client's accounts: registering, signing in and out on a connection of their own,
// the stored session resumed before every match, the ratings of a rated match and their change.
#include "game/game_manager.h"
#include "game/message_dialog.h"
#include "online/multiplayer.h"
#include "online/online_settings.h"
#include "platform/engine.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"

namespace stackmate {

using namespace stackmate::online;

namespace {

// The refusal number that makes OnAccountMessage forget the stored session. REFUSAL_COUNT below is
// the highest number ShowRefusal has a text for.
constexpr int REFUSAL_SESSION_ENDED = 4;
constexpr int REFUSAL_COUNT = 9;

}  // namespace

// Signed in means only that a token is stored here. The server may have ended that session, which
// shows when the token is next resumed and refused.
bool Multiplayer::IsSignedIn() const {
    return !StoredSetting(KEY_ACCOUNT_TOKEN, "").empty();
}

std::string Multiplayer::SessionToken() const {
    return StoredSetting(KEY_ACCOUNT_TOKEN, "");
}

std::string Multiplayer::AccountName() const {
    return StoredSetting(KEY_ACCOUNT_NAME, "");
}

void Multiplayer::Register(const std::string& name, const std::string& password) {
    BeginAccountAction(AccountAction::REGISTER, name, password);
}

void Multiplayer::SignIn(const std::string& name, const std::string& password) {
    BeginAccountAction(AccountAction::SIGN_IN, name, password);
}

// Without a stored token there is nothing to end on the server, so the callback hears 0 at once,
// before this returns, and no connection is opened.
void Multiplayer::SignOut() {
    if (!IsSignedIn()) {
        if (onAccountAnswer) onAccountAnswer(0);
        return;
    }
    BeginAccountAction(AccountAction::SIGN_OUT, "", "");
}

void Multiplayer::BeginAccountAction(AccountAction action, const std::string& name,
                                     const std::string& password) {
    // One connection at a time: a request while a match or another request runs is not taken.
    if (connection || !Validate()) return;
    // The action, name and password must be in place before Connect, since AccountAfterHello reads
    // them to choose the first account message.
    accountAction_ = action;
    pendingName_ = name;
    pendingPassword_ = password;
    // This connection serves an account request, so the flags of the other kinds of connection are
    // cleared before it opens.
    privateRoom = spectate = reconnect = false;
    Connect();
}

// Sends the account message that fits the pending action, or resumes the stored session when a
// match is being sought. True means a message was sent and its answer, handled in
// OnAccountMessage, decides what follows. False means no action is pending and no token is stored,
// so nothing was sent.
bool Multiplayer::AccountAfterHello() {
    switch (accountAction_) {
        case AccountAction::REGISTER:
        case AccountAction::SIGN_IN:
            Send(accountAction_ == AccountAction::REGISTER
                     ? EncodeRegister(pendingName_, pendingPassword_)
                     : EncodeSignIn(pendingName_, pendingPassword_));
            // Overwritten before it is cleared, because clear() only resets the length and would
            // leave the characters in the string's buffer.
            pendingPassword_.assign(pendingPassword_.size(), '\0');
            pendingPassword_.clear();
            return true;
        case AccountAction::SIGN_OUT:
            // A new connection has no session yet, so signing out resumes the stored one first.
            // The sign-out itself follows when RM_SIGNED_IN arrives.
            Send(EncodeResumeSession(StoredSetting(KEY_ACCOUNT_TOKEN, "")));
            return true;
        case AccountAction::NONE:
            break;
    }
    if (!IsSignedIn()) return false;
    // Marks that the join is waiting for this answer: RM_RATINGS or RM_ACCOUNT_REFUSED clears the
    // mark and settles how the match goes on.
    resuming_ = true;
    Send(EncodeResumeSession(StoredSetting(KEY_ACCOUNT_TOKEN, "")));
    return true;
}

// Ends a pending request with its result, 0 for success or else the refusal's number. The action
// is reset first and the callback runs last, so the callback finds no action pending.
void Multiplayer::FinishAccountAction(int refusal) {
    accountAction_ = AccountAction::NONE;
    pendingName_.clear();
    // The request's connection is let go once this frame's events are handled: it closes on
    // its own, and the next request or match opens a connection of its own meanwhile.
    if (connection) {
        connection->Close();
        letGo_ = true;
    }
    if (onAccountAnswer) onAccountAnswer(refusal);
}

// Refusals 1 to 9 map to consecutive texts: 1 shows ACCOUNT_REFUSALS itself and 4 the text three
// after it. With another number the open dialog is closed and none takes its place.
void Multiplayer::ShowRefusal(int refusal) {
    CloseDialog();
    if (refusal >= 1 && refusal <= REFUSAL_COUNT)
        ShowDialog(DIALOG_INFO, Language::ACCOUNT_REFUSALS + refusal - 1, Language::OK, -1, false);
}

// Handles the account and rating messages and returns false for the rest, leaving them to the
// caller. A sign-in takes two messages: RM_SIGNED_IN stores the session, then RM_RATINGS completes
// the request or lets the waiting match join.
bool Multiplayer::OnAccountMessage(const ServerMessage& m) {
    switch (m.id) {
        case RM_SIGNED_IN:
            StoreSetting(KEY_ACCOUNT_TOKEN, m.token);
            // The decoder puts the account's own name into opponentName for this message.
            StoreSetting(KEY_ACCOUNT_NAME, m.opponentName);
            if (accountAction_ == AccountAction::SIGN_OUT) Send(EncodeSignOut());
            return true;
        case RM_RATINGS:
            // During a sign-out neither branch below applies: the ratings are kept, and the
            // request stays open until RM_SIGNED_OUT.
            accountRatings = m.ratings;
            if (accountAction_ == AccountAction::REGISTER ||
                accountAction_ == AccountAction::SIGN_IN) {
                FinishAccountAction(0);
            } else if (resuming_) {
                resuming_ = false;
                JoinAfterHello();
            }
            return true;
        case RM_SIGNED_OUT:
            StoreSetting(KEY_ACCOUNT_TOKEN, "");
            StoreSetting(KEY_ACCOUNT_NAME, "");
            FinishAccountAction(0);
            return true;
        case RM_ACCOUNT_REFUSED:
            // A session that ended is forgotten: the player is a guest until it signs in.
            if (m.value == REFUSAL_SESSION_ENDED) {
                StoreSetting(KEY_ACCOUNT_TOKEN, "");
                StoreSetting(KEY_ACCOUNT_NAME, "");
            }
            if (accountAction_ != AccountAction::NONE) {
                // Signing out of a session that has already ended reaches the same state, so it is
                // reported as 0, a success.
                FinishAccountAction(accountAction_ == AccountAction::SIGN_OUT &&
                                            m.value == REFUSAL_SESSION_ENDED
                                        ? 0
                                        : m.value);
            } else if (resuming_ && !ratedMatch) {
                // An unrated match needs no account, so it goes on. After a refusal other than an
                // ended session the token stays stored, and the next match tries it again.
                resuming_ = false;
                JoinAfterHello();  // as a guest
            } else {
                // A rated match that cannot be had: the search ends, and the player is told.
                resuming_ = false;
                if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.CancelAll(this);
                state = NONE;
                ShowRefusal(m.value);
                if (connection) connection->Close();
            }
            return true;
        case RM_MATCH_RATINGS:
            matchIsRated = true;
            matchRatings = m.seatRatings;
            if (GameManager::instance != nullptr) GameManager::instance->MULTIPLAYER_ShowNames();
            return true;
        case RM_RATING_CHANGE: {
            // One pair of before and after for each seat; the decoder delivers the before values
            // in seatRatings.
            ratingChange =
                std::array<std::array<int, 2>, 2>{{{m.seatRatings[0].rating, m.ratingAfter[0]},
                                                   {m.seatRatings[1].rating, m.ratingAfter[1]}}};
            const int variant =
                GameSettings::instance != nullptr ? GameSettings::instance->gameType : 0;
            // Only seats 0 and 1 have a rating of their own; another playerid would index outside
            // ratingAfter.
            if (playerid == 0 || playerid == 1)
                accountRatings[static_cast<size_t>(variant)].rating = m.ratingAfter[playerid];
            if (GameManager::instance != nullptr && (playerid == 0 || playerid == 1)) {
                const auto& own = (*ratingChange)[static_cast<size_t>(playerid)];
                const int change = own[1] - own[0];
                // to_string writes a minus sign but no plus. From 1500 to 1512 gives "+12", from
                // 1500 to 1491 gives "-9", and no change gives "+0".
                std::string signedChange = std::to_string(change);
                if (change >= 0) signedChange.insert(signedChange.begin(), '+');
                GameManager::instance->MULTIPLAYER_OnRatingChange(
                    Format(Language::Message(Language::RATING_CHANGE),
                           {static_cast<long long>(own[0]), static_cast<long long>(own[1]),
                            signedChange}));
            }
            if (onRatingChange) onRatingChange();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace stackmate
