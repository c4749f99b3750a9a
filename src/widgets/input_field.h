#pragma once

#include <functional>
#include <string>

#include "platform/node.h"
#include "platform/text_input.h"
#include "widgets/event.h"

namespace stackmate {

// The characters a name may hold (players, files, rooms): ASCII letters and digits, '-', '_'
// and the basic Cyrillic letters (code points 1040 to 1103).
bool IsNameCharacter(char32_t c);
// The same and the blank, for names of several words (a player's name, a file's); the field's
// user takes the blanks off both ends (TrimmedText).
bool IsNameOrBlankCharacter(char32_t c);

// A one-line text field: a click gives it the keyboard focus (the system's text input opens
// with its input-method window over the field); typed and pasted characters pass `filter`
// one by one, up to `maxLength` code points; Backspace removes the last one, Enter raises
// OnSubmit, Escape gives the focus up. The placeholder shows while the text is empty.
class InputField : public platform::Node::Attachment, public platform::TextInputTarget {
  public:
    static constexpr size_t DEFAULT_MAX_LENGTH = 24;

    InputField() = default;
    ~InputField() override;

    // Attaches to `node` (whose label shows the text) with a pointer area of `size`.
    static InputField& Make(platform::Node* node, platform::Vec2 size);

    void SetText(const std::string& value);
    const std::string& Text() const { return text_; }
    // The text without the blanks at its ends.
    std::string TrimmedText() const;
    void SetPlaceholder(const std::string& value);
    void Focus();
    void Blur();
    bool Focused() const;

    void OnTextInput(std::string_view utf8) override;
    void OnTextKey(platform::TextKey key) override;

    std::function<bool(char32_t)> filter;
    size_t maxLength = DEFAULT_MAX_LENGTH;
    // Shows a '*' for each character (a password) instead of the text.
    bool masked = false;
    Event<std::string> OnSubmit;
    Event<std::string> OnChange;
    platform::Node* node = nullptr;
    platform::Color textColor{1, 1, 1, 1}, placeholderColor{0.6f, 0.6f, 0.6f, 1};

  private:
    void Refresh();
    std::string text_, placeholder_;
};

}  // namespace stackmate
