#pragma once

#include <array>
#include <cstddef>

namespace stackmate::platform {

// The keyboard's shortcuts as the game sees them, without a key code: a backend maps its keys
// (Ctrl+Z, H, the arrows, Enter) to these, and tests press them directly. The List commands
// scroll the move list (Up, Down, Page Up, Page Down, and the mouse wheel).
enum class KeyCommand {
    Undo,
    Hint,
    StepBack,
    StepForward,
    Confirm,
    ListUp,
    ListDown,
    ListPageUp,
    ListPageDown,
    Count
};

// The commands pressed in this frame; they read as pressed until the frame ends.
class KeyCommands {
  public:
    void Press(KeyCommand command) { pressed_[Index(command)] = true; }
    bool Pressed(KeyCommand command) const { return pressed_[Index(command)]; }
    void EndFrame() { pressed_.fill(false); }

  private:
    static std::size_t Index(KeyCommand command) { return static_cast<std::size_t>(command); }
    std::array<bool, static_cast<std::size_t>(KeyCommand::Count)> pressed_{};
};

}  // namespace stackmate::platform
