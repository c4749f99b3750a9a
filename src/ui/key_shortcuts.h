#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/key_commands.h"
#include "platform/node.h"

namespace stackmate {

// Presses a button node for a key: the button answers only when the player could press it
// (shown and interactable), so a key never does what the screen does not offer.
bool PressButton(platform::Node* button);

// The game scene's keyboard shortcuts: each key command presses its button of the HUD (Ctrl+Z
// undo, H hint) or of the replay's controls (the arrows step back and forward), and the back key
// opens or closes the menu. While a dialog is open the keys are the dialog's (Enter confirms it).
class KeyShortcuts : public platform::Node::Attachment {
  public:
    KeyShortcuts();
    ~KeyShortcuts() override;
    // The button that a command presses, looked up below `root` by name each time (the
    // scene's buttons come and go with the mode).
    void Bind(platform::KeyCommand command, const char* buttonPath);
    // The back key (Escape) presses the first of these buttons that can be pressed: the open
    // menu's resume or close button before the button that opens the menu.
    void BindBack(std::vector<const char*> buttonPaths);
    // Tried before the last of those buttons (the one that opens the menu): true when it took
    // the back key (a premove cancelled), and the menu stays closed.
    std::function<bool()> backAction;
    platform::Node* root = nullptr;

  private:
    void Update();
    std::array<const char*, static_cast<std::size_t>(platform::KeyCommand::Count)> paths_{};
    std::vector<const char*> backPaths_;
};

}  // namespace stackmate
