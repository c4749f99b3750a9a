// The game scene's name-entry dialog and its answers to the message dialog.
#include "game/game_controller.h"
#include "game/message_dialog.h"
#include "platform/engine.h"
#include "scene/user_interface.h"
#include "settings/format.h"
#include "settings/language.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"

namespace stackmate {

using platform::Node;

namespace {

// Message dialogs of the game scene.
constexpr int DIALOG_CANCEL_ONLINE = 3;
constexpr int DIALOG_COMMUNITY = 5;
// DIALOG_DISCONNECTED (6) is the online match's, from message_dialog.h.
constexpr int DIALOG_LEAVE = 7;
// Used for refused replays and formations alike: its answer brings back the game-ended menu, which
// the refusing code hid.
constexpr int DIALOG_REPLAY_REFUSED = 100;
constexpr int DIALOG_CHALLENGE_REFUSED = 101;
// Has no case in OnDialogResponse, because the menu stays visible behind this message and nothing
// needs restoring.
constexpr int DIALOG_NOT_BUILT = 102;

void Show(Node* node, bool on) {
    if (node != nullptr) node->active = on;
}

void SetText(Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (!node->label) node->label.emplace();
    node->label->text = text;
}

void ShowMessageDialog(int id, int message) {
    if (Dialog2::instance != nullptr)
        Dialog2::instance->ShowDialog(id, Language::Message(message),
                                      Language::Message(Language::OK), "");
}

}  // namespace

bool UserInterface::ValidateInput(char32_t lastChar) {
    return IsNameOrBlankCharacter(lastChar);
}

UserInterface::~UserInterface() {
    DisconnectDialogs();
}

// Records the dialog's resting position before the frame callback is registered, since
// FollowKeyboard puts the dialog back there whenever it need not make room for a keyboard.
void UserInterface::ConnectDialogs() {
    if (DIALOG != nullptr) dialogPos = DIALOG->localPosition;
    if (DIALOG_INPUTTEXT != nullptr) DIALOG_INPUTTEXT->filter = ValidateInput;
    if (Dialog2::instance != nullptr)
        Dialog2::instance->OnDialogResponse.Subscribe(
            [this](int id, bool response, const std::string& text) {
                OnDialogResponse(id, response, text);
            });
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { FollowKeyboard(); });
}

void UserInterface::DisconnectDialogs() {
    // The frame callback captures `this`, so it must be gone before the object is. The engine may
    // already have ended by then, hence the check.
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

// Runs once per frame. With a dialog open and a keyboard 300 high, the dialog's y becomes 500 and
// its x is kept; otherwise the resting position is written again, so a position set elsewhere
// lasts only until the next frame.
void UserInterface::FollowKeyboard() {
    if (DIALOG == nullptr || !platform::Engine::HasCurrent()) return;
    const platform::Device* device = platform::Engine::Get().device.get();
    const float keyboard = device != nullptr ? device->KeyboardHeight() : 0;
    if (currentDialogid != DIALOG_INVALID && keyboard > 0) {
        DIALOG->localPosition.y = keyboard + 200;
        dialogKeyboardHeight = keyboard;
    } else {
        DIALOG->localPosition = dialogPos;
    }
}

void UserInterface::ShowDialog(ID dialogid, Node* parentMenu, const std::string& title,
                               const std::string& description, const std::string&,
                               const std::string&) {
    // One name dialog at a time: a second request is dropped and leaves the open one as it is.
    if (currentDialogid != DIALOG_INVALID) return;
    // The id's parity doubles as the formation index, even for 0 and odd for 1, and OnResponse
    // reads it the same way. Renumbering the ids must keep the white one even and the black one
    // odd. Where that formation already exists, no dialog opens.
    if ((dialogid == DIALOG_SAVE_FORMATION_WHITE || dialogid == DIALOG_SAVE_FORMATION_BLACK) &&
        operations.formationExists && operations.formationExists(dialogid % 2))
        return;
    currentDialogid = dialogid;
    SetText(DIALOG_TITLE, title);
    SetText(DIALOG_DESCRIPTION, description);
    if (DIALOG_INPUTTEXT != nullptr) {
        DIALOG_INPUTTEXT->SetPlaceholder(description);
        DIALOG_INPUTTEXT->SetText("");
        Show(DIALOG_INPUTTEXT->node, true);
    }
    Show(DIALOG, true);
    Show(coll, true);
    // Remembered so that OnResponse can show the menu again when the dialog closes; null means
    // there is no menu to bring back.
    currentDialogParent = parentMenu;
    Show(parentMenu, false);
    if (DIALOG_INPUTTEXT != nullptr) DIALOG_INPUTTEXT->Focus();
}

void UserInterface::ShowDialog(ID dialogid, const std::string& title, const std::string& response) {
    ShowDialog(dialogid, MENU_GameEnded, title, "", response, "");
    // The call above returns without opening when another dialog is up. Comparing the ids keeps
    // this from hiding the input field that other dialog still needs.
    if (currentDialogid == dialogid && DIALOG_INPUTTEXT != nullptr) {
        DIALOG_INPUTTEXT->Blur();
        Show(DIALOG_INPUTTEXT->node, false);
    }
}

// Ends in one of three ways: a message that saving is not available, a message that this formation
// cannot be saved yet, or the name dialog, whose answer does the saving in OnResponse.
void UserInterface::Saveformation(int formation) {
    if (formation != 0 && formation != 1) return;
    if (!operations.saveFormation) {
        ShowMessageDialog(DIALOG_NOT_BUILT, Language::NOT_BUILT);
        return;
    }
    // A formation that cannot be saved yet says so rather than doing nothing.
    if (operations.canSaveFormation && !operations.canSaveFormation(formation)) {
        // Hidden only while the message is up; the answer to DIALOG_REPLAY_REFUSED shows it again.
        Show(MENU_GameEnded, false);
        ShowMessageDialog(DIALOG_REPLAY_REFUSED, Language::ERROR_STATE_SPAWN);
        return;
    }
    ShowDialog(
        formation == 0 ? DIALOG_SAVE_FORMATION_WHITE : DIALOG_SAVE_FORMATION_BLACK, MENU_GameEnded,
        Language::Message(Language::SAVE_FORMATION),
        Language::Message(formation == 0 ? Language::NAME_FORMATION1 : Language::NAME_FORMATION2),
        "", "");
}

void UserInterface::SaveReplay() {
    if (!operations.saveReplay) {
        Show(MENU_GameEnded, false);
        ShowMessageDialog(DIALOG_REPLAY_REFUSED, Language::NOT_BUILT);
        return;
    }
    // Without a canSaveReplay check the replay counts as not savable, whereas Saveformation goes
    // ahead when its check is missing.
    if (operations.canSaveReplay && operations.canSaveReplay()) {
        ShowDialog(DIALOG_SAVE_REPLAY, MENU_GameEnded, Language::Message(Language::SAVE_REPLAY),
                   Language::Message(Language::NAME_REPLAY), "", "");
        return;
    }
    Show(MENU_GameEnded, false);
    ShowMessageDialog(DIALOG_REPLAY_REFUSED, Language::ERROR_STATE_SPAWN);
}

// Opens the name dialog without a parent menu, so closing it brings no menu back. When refused,
// `coll` is shown here and hidden again by the answer to DIALOG_CHALLENGE_REFUSED.
void UserInterface::SaveChallenge() {
    if (operations.saveChallenge && operations.canSaveChallenge && operations.canSaveChallenge()) {
        ShowDialog(DIALOG_SAVE_CHALLENGE, nullptr, Language::Message(Language::SAVE_CHALLENGE),
                   Language::Message(Language::NAME_CHALLENGE), "", "");
        return;
    }
    Show(coll, true);
    ShowMessageDialog(DIALOG_CHALLENGE_REFUSED,
                      operations.saveChallenge ? Language::ERROR_STATE_SPAWN : Language::NOT_BUILT);
}

// Handles the name dialog's answer. A refusal goes straight to closing. An acceptance closes only
// after a successful save: an empty name or a failed save returns early with currentDialogid still
// set, so the player can try again in the same dialog.
void UserInterface::OnResponse(bool response) {
    if (currentDialogid == DIALOG_INVALID) return;
    if (currentDialogid == DIALOG_SAVE_CHALLENGE) Show(coll, false);
    bool saved = false;
    if (response) {
        const std::string name = DIALOG_INPUTTEXT != nullptr ? DIALOG_INPUTTEXT->TrimmedText() : "";
        if (name.empty()) {
            if (DIALOG_INPUTTEXT != nullptr)
                DIALOG_INPUTTEXT->SetPlaceholder(Language::Message(Language::ERROR_NO_NAME));
            SetText(DIALOG_DESCRIPTION, Language::Message(Language::ERROR_NO_NAME));
            return;
        }
        switch (currentDialogid) {
            case DIALOG_SAVE_REPLAY:
                saved = operations.saveReplay && operations.saveReplay(name);
                break;
            case DIALOG_SAVE_FORMATION_WHITE:
            case DIALOG_SAVE_FORMATION_BLACK:
                // The same parity rule as in ShowDialog turns the dialog id back into the
                // formation index.
                saved = operations.saveFormation &&
                        operations.saveFormation(currentDialogid % 2 == 0 ? 0 : 1, name);
                break;
            case DIALOG_SAVE_CHALLENGE:
                saved = operations.saveChallenge && operations.saveChallenge(name);
                break;
            default:
                break;
        }
        if (!saved) {
            // A write that failed says why (a full disk); otherwise the name is taken.
            const std::string failure =
                operations.lastWriteError ? operations.lastWriteError() : std::string();
            const std::string why =
                failure.empty() ? Language::Message(Language::ERROR_NAME_EXISTS)
                                : Format(Language::Message(Language::SAVE_FAILED), {failure});
            if (DIALOG_INPUTTEXT != nullptr) {
                // A taken name is cleared, which also lets the placeholder with the reason show.
                // After a failed write the name stays, so it can be tried again without retyping.
                if (failure.empty()) DIALOG_INPUTTEXT->SetText("");
                DIALOG_INPUTTEXT->SetPlaceholder(why);
            }
            SetText(DIALOG_DESCRIPTION, why);
            return;
        }
    }
    // From here on ShowDialog accepts a new dialog and FollowKeyboard returns this one to its
    // resting place.
    currentDialogid = DIALOG_INVALID;
    if (DIALOG_INPUTTEXT != nullptr) DIALOG_INPUTTEXT->Blur();
    Show(DIALOG, false);
    // Must come before the check of MENU_GameEnded below: that menu was hidden while its dialog
    // was open, and is active again only after this line.
    Show(currentDialogParent, true);
    currentDialogParent = nullptr;
    // The player is told the file is written: in the menu the dialog came from, else on the
    // info line.
    if (saved) {
        if (MENU_GameEnded != nullptr && MENU_GameEnded->active)
            ShowInteraction(Language::Message(Language::SAVED));
        else
            ShowMessage(Language::Message(Language::SAVED));
    }
}

// Carries out the answer to a message dialog, chosen by the id it was opened with. A case also has
// to undo what was shown or hidden when its message was raised, such as `coll` or the game-ended
// menu.
void UserInterface::OnDialogResponse(int id, bool response, const std::string&) {
    switch (id) {
        case DIALOG_CANCEL_ONLINE:
            if (response) {
                if (operations.cancelOnline) operations.cancelOnline();
                MainMenu();
            }
            break;
        case DIALOG_COMMUNITY:
            // Either answer leads to the main menu; only a yes opens the community first.
            if (response && operations.openCommunity) operations.openCommunity();
            MainMenu();
            break;
        case DIALOG_DISCONNECTED:
            if (response && operations.reconnect) {
                operations.reconnect();
                // Returns with `coll` still shown while the reconnection is under way. Declining,
                // or having no reconnect operation, hides it and goes to the main menu.
                return;
            }
            Show(coll, false);
            MainMenu();
            break;
        case DIALOG_LEAVE:
            if (response) MainMenu();
            // Hidden for both answers, so a player who stays gets the board back without it.
            Show(coll, false);
            break;
        case DIALOG_REPLAY_REFUSED:
            Show(MENU_GameEnded, true);
            break;
        case DIALOG_CHALLENGE_REFUSED:
            Show(coll, false);
            break;
        case DIALOG_SAVE_FAILED_LEAVE:
            if (response) MainMenu();  // leave without saving
            break;
        case DIALOG_SAVE_FAILED_QUIT:
            // Quit without saving: the program ends with a failure status.
            if (response && platform::Engine::HasCurrent()) {
                // The failure status is set before the device is asked to quit.
                platform::Engine::Get().application.EndWithFailure();
                if (platform::Engine::Get().device) platform::Engine::Get().device->Quit();
            }
            break;
        default:
            break;
    }
}

void UserInterface::OnMultiplayerDisconnect() {
    Show(coll, true);
    if (Dialog2::instance == nullptr) return;
    // A message still open is answered with no first, so that the disconnect message can take its
    // place.
    if (Dialog2::instance->IsOpen()) Dialog2::instance->Response(false);
    Dialog2::instance->ShowDialog(DIALOG_DISCONNECTED, Language::Message(Language::DISCONNECTED),
                                  Language::Message(Language::RECONNECT),
                                  Language::Message(Language::CANCEL));
}

}  // namespace stackmate
