#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace stackmate::platform {

// Editing keys a text field reacts to besides typed text.
enum class TextKey { Backspace, Enter, Escape };

// What a focused text field receives.
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;
    // UTF-8 text typed, composed by an input method, or pasted.
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnTextKey(TextKey key) = 0;
    // Another target took the focus (the field stops looking focused).
    virtual void OnFocusLost() {}
};

// Keyboard text entry: one field has the focus at a time. The backend starts the system's text
// input (and its input-method window at `imeRect`, window pixels) while a field is focused, and
// delivers typed text, pastes and the editing keys to it; tests call Type and Press directly.
class TextInput {
  public:
    // Gives the focus to `target` (null takes it away). `imeRect` is x, y, width, height.
    void Focus(TextInputTarget* target, Rect imeRect = {});
    // Takes the focus away when `target` has it (a field that goes away calls this).
    void Blur(const TextInputTarget* target);
    TextInputTarget* Focused() const { return focused_; }
    const Rect& ImeRect() const { return imeRect_; }

    void Type(std::string_view utf8);
    void Press(TextKey key);

    // The backend's hook: called with true and the rectangle when a field takes the focus and
    // with false when none has it any more.
    std::function<void(bool active, const Rect& imeRect)> onActiveChanged;

  private:
    TextInputTarget* focused_ = nullptr;
    Rect imeRect_;
};

// The code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t c);
// Removes the last code point of a UTF-8 string (nothing when empty).
void PopUtf8(std::string& text);

}  // namespace stackmate::platform
