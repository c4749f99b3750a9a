/*
 * Passes message-dialog calls on to the shared Dialog2 instance, looked up afresh on each call;
 * without one, calls do nothing and the dialog id reads -1. The subscription number is the box's
 * own state: SetListener replaces it and the destructor gives it up.
 */
#include "ui/dialog2_box.h"

#include "game/game_manager.h"
#include "online/multiplayer.h"
#include "widgets/dialog2.h"

namespace stackmate {

Dialog2Box::~Dialog2Box() {
    // Cleared only while it still points here, so a dialog registered later by another scene is
    // kept.
    if (Multiplayer::instance != nullptr && Multiplayer::instance->dialog == this)
        Multiplayer::instance->dialog = nullptr;
    if (GameManager::instance != nullptr && GameManager::instance->GetMessageDialog() == this)
        GameManager::instance->SetMessageDialog(nullptr);
    if (subscription_ >= 0 && Dialog2::instance != nullptr)
        Dialog2::instance->OnDialogResponse.Unsubscribe(subscription_);
}

void Dialog2Box::ShowDialog(int id, const std::string& message, const std::string& accept,
                            const std::string& decline, bool load, bool useInput) {
    if (Dialog2::instance != nullptr)
        Dialog2::instance->ShowDialog(id, message, accept, decline, load, useInput);
}

void Dialog2Box::Response(bool confirm) {
    if (Dialog2::instance != nullptr && Dialog2::instance->IsOpen())
        Dialog2::instance->Response(confirm);
}

int Dialog2Box::DialogID() const {
    return Dialog2::instance != nullptr ? Dialog2::instance->dialogID : -1;
}

void Dialog2Box::SetListener(Listener listener) {
    if (Dialog2::instance == nullptr) return;
    // Dropping the old subscription first keeps one listener per box.
    if (subscription_ >= 0) Dialog2::instance->OnDialogResponse.Unsubscribe(subscription_);
    subscription_ = Dialog2::instance->OnDialogResponse.Subscribe(std::move(listener));
}

}  // namespace stackmate
