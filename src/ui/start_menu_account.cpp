// The main menu's online account: rated matches, signing in, registering and out, the player's
// archived games opened as replays, and the leaderboard.
#include "online/multiplayer.h"
#include "platform/engine.h"
#include "platform/rich_text.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/start_menu.h"
#include "widgets/input_field.h"
#include "widgets/list_box.h"
#include "widgets/select_button.h"

namespace stackmate {

namespace {

// Refusals 1 to 9 each have a message, stored in a row from ACCOUNT_REFUSALS; a further refusal
// needs both a message at the end of that row and a higher count here.
constexpr int REFUSAL_COUNT = 9;

// Writes only to a label that already exists; a missing node or one without a label is passed
// over, so callers need not check.
void SetText(platform::Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = text;
}

// A provisional rating carries a question mark: 1500 becomes "1500?".
std::string RatingText(const online::ShownRating& r) {
    return std::to_string(r.rating) + (r.provisional ? "?" : "");
}

// Refusal 1 reads the message at ACCOUNT_REFUSALS itself and 9 the one eight further on. Any other
// number, negative ones included, reads as an unreachable archive. Callers deal with 0, which
// means success, before they come here.
std::string Refusal(int refusal) {
    return refusal >= 1 && refusal <= REFUSAL_COUNT
               ? Language::Message(Language::ACCOUNT_REFUSALS + refusal - 1)
               : Language::Message(Language::ARCHIVE_UNREACHABLE);
}

// Only the sign of the result counts, and zero is a draw.
std::string ResultText(int result) {
    return Language::Message(result > 0   ? Language::RESULT_WON
                             : result < 0 ? Language::RESULT_LOST
                                          : Language::RESULT_DRAWN);
}

}  // namespace

// Builds the line afresh from the client's state, so it has to run again whenever that state or
// the language changes.
void StartMenu::ShowAccountStatus() {
    if (Multiplayer::instance == nullptr) Multiplayer::Create();
    const Multiplayer& online = *Multiplayer::instance;
    std::string text = Language::Message(Language::GUEST_PLAYER);
    if (online.IsSignedIn()) {
        // The name is escaped because the label reads rich text, and tags inside a name would
        // otherwise act as formatting.
        text = Format(Language::Message(Language::SIGNED_IN_AS),
                      {platform::EscapeRichText(online.AccountName())});
        // The ratings, once a sign-in in this run has told them.
        if (online.accountRatings[0].rating > 0) {
            // The first rating alone decides whether any are shown; then all are joined. Ratings
            // of 1500 and a provisional 1420 give " (1500 · 1420?)".
            std::string ratings;
            for (const online::ShownRating& r : online.accountRatings)
                ratings += (ratings.empty() ? "" : " · ") + RatingText(r);
            text += " (" + ratings + ")";
        }
    }
    SetText(TEXT_AccountStatus, text);
    SetText(TEXT_OnlineAccount, text);
    // Only an empty field is filled, so a refresh does not overwrite a name being typed.
    if (INPUTTEXT_AccountName != nullptr && INPUTTEXT_AccountName->Text().empty())
        INPUTTEXT_AccountName->SetText(
            online.IsSignedIn()
                ? online.AccountName()
                : platform::Engine::Get().preferences->GetString(Preferences::KEY_NAME_PLAYER1));
}

void StartMenu::RatedMatch() {
    if (Multiplayer::instance == nullptr || !Multiplayer::instance->IsSignedIn()) {
        // The page opens first and the prompt is written after it, so the prompt is what the
        // status line ends up showing.
        ShowMenu(MENU_ACCOUNT);
        SetText(TEXT_AccountStatus, Language::Message(Language::SIGN_IN_TO_RATE));
        return;
    }
    GameSettings::Create().SetGameMode(ONLINE);
    if (SELECT_Online_Gamemode != nullptr)
        GameSettings::Create().SetGameType(SELECT_Online_Gamemode->GetOption());
    Multiplayer& online = OnlineClient();
    // Set before QuickMatch, so the search begins with the flag in place.
    online.ratedMatch = true;
    online.QuickMatch(false);
}

void StartMenu::AccountRequest(bool registering) {
    if (INPUTTEXT_AccountName == nullptr || INPUTTEXT_Password == nullptr) return;
    const std::string name = INPUTTEXT_AccountName->Text();
    const std::string password = INPUTTEXT_Password->Text();
    // The password leaves the field at once: only the request holds it, until it is sent.
    INPUTTEXT_Password->SetText("");
    Multiplayer& online = OnlineClient();
    // Set before the request goes out, so that even an immediate answer finds it. It holds a bare
    // pointer to this menu, which must therefore still exist when the answer comes.
    online.onAccountAnswer = [this](int refusal) {
        if (refusal != 0) return SetText(TEXT_AccountStatus, Refusal(refusal));
        ShowAccountStatus();
    };
    if (registering)
        online.Register(name, password);
    else
        online.SignIn(name, password);
}

void StartMenu::AccountSignOut() {
    Multiplayer& online = OnlineClient();
    // After a successful sign-out the name field keeps its text, since ShowAccountStatus fills
    // only an empty one.
    online.onAccountAnswer = [this](int refusal) {
        if (refusal != 0) return SetText(TEXT_AccountStatus, Refusal(refusal));
        ShowAccountStatus();
    };
    online.SignOut();
}

// Pages through the archive with a cursor: the first page asks from 0, an older one from the
// myGamesNext_ left by the last answer. Each page replaces the rows shown.
void StartMenu::ShowMyGames(bool older) {
    Multiplayer& online = OnlineClient();
    if (!online.IsSignedIn()) {
        SetText(TEXT_AccountStatus, Language::Message(Language::SIGN_IN_TO_RATE));
        return;
    }
    // Without this check a spent cursor of 0 would ask for the newest page again.
    if (older && myGamesNext_ <= 0) return;
    const std::string name = online.AccountName();
    online.archive.PlayerGames(
        online.ServerAddress(), name, online.SessionToken(), older ? myGamesNext_ : 0,
        [this](std::optional<std::vector<online::ArchivedGameLine>> games, int64_t next) {
            // A failed request leaves the rows, ids and cursor as they were, so the page already
            // shown still works.
            if (!games) return ShowMenuDialog(ONLINE_INFO);
            std::vector<std::string> titles, details;
            // Ids and rows are filled in the same order, because OpenArchivedGame finds the game
            // by its row number.
            myGameIds_.clear();
            for (const auto& g : *games) {
                myGameIds_.push_back(g.id);
                titles.push_back(platform::EscapeRichText(g.opponent) + " · " +
                                 ResultText(g.result));
                // A rating change such as "1500 → 1512" needs both values; if either is absent the
                // reason stands in its place.
                details.push_back(g.ratingBefore && g.ratingAfter
                                      ? std::to_string(*g.ratingBefore) + " → " +
                                            std::to_string(*g.ratingAfter)
                                      : g.reason);
            }
            myGamesNext_ = next;
            if (LISTBOX_MyGames != nullptr) {
                LISTBOX_MyGames->AddOptions(titles, details);
                LISTBOX_MyGames->DisplayPage(0);
            }
            if (BUTTON_OlderGames != nullptr) BUTTON_OlderGames->active = next > 0;
            if (activeMenu != MENU_MY_GAMES) ShowMenu(MENU_MY_GAMES);
        });
}

void StartMenu::OpenArchivedGame(int index) {
    if (index < 0 || static_cast<size_t>(index) >= myGameIds_.size()) return;
    Multiplayer& online = OnlineClient();
    // Copied now, since another page of games may refill myGameIds_ before the answer arrives.
    const int64_t id = myGameIds_[static_cast<size_t>(index)];
    online.archive.Replay(
        online.ServerAddress(), id, online.SessionToken(),
        [this, id](std::optional<std::string> text) {
            // The archived game is kept among the replays, and played back from there.
            const std::string name = "online-" + std::to_string(id);
            if (!text || !platform::Engine::Get().data) return ShowMenuDialog(ONLINE_INFO);
            platform::Engine::Get().data->CreateFolder("Replays");
            // Game 42 is written to Replays/online-42.rpl; opening it again uses the same name, so
            // no second file appears.
            if (!platform::Engine::Get().data->Write("Replays/" + name + ".rpl", *text))
                return ShowMenuDialog(ONLINE_INFO);
            GameSettings& settings = GameSettings::Create();
            settings.SetGameMode(REPLAY);
            settings.gameType = 0;
            // The bare name, without folder or extension, is the form the replay list also shows.
            // LoadGame comes last, once the settings name the replay.
            settings.SetFormationName(name);
            LoadGame();
        });
}

// Unlike the player's own games, this needs no sign-in and sends no session token.
void StartMenu::ShowLeaderboard() {
    Multiplayer& online = OnlineClient();
    const int format =
        SELECT_Leaderboard_Gamemode != nullptr ? SELECT_Leaderboard_Gamemode->GetOption() : 0;
    online.archive.Leaderboard(
        online.ServerAddress(), format,
        [this](std::optional<std::vector<online::LeaderboardLine>> players) {
            if (!players) return ShowMenuDialog(ONLINE_INFO);
            std::vector<std::string> titles, ratings;
            for (const auto& p : *players) {
                titles.push_back(std::to_string(p.rank) + ". " + platform::EscapeRichText(p.name));
                // The 0 only fills a field that RatingText does not read.
                ratings.push_back(RatingText({p.rating, 0, p.provisional}));
            }
            if (LISTBOX_Leaderboard != nullptr) {
                LISTBOX_Leaderboard->AddOptions(titles, ratings);
                LISTBOX_Leaderboard->DisplayPage(0);
            }
            if (activeMenu != MENU_LEADERBOARD) ShowMenu(MENU_LEADERBOARD);
        });
}

}  // namespace stackmate
