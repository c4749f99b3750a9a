/*
 * Keeps a line of UTF-8 text edited by the platform's text input and drawn through the node's
 * label. Focus registers the field with the engine's single text input, which then serves as the
 * only record of who is focused; the field stores no flag of its own. Typed text and keys change
 * the text, then Refresh rebuilds the label, then the event goes out. Since only Refresh writes
 * the label, a change to a public field such as masked or textColor shows at the next Refresh.
 */
#include "widgets/input_field.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace stackmate {

// The Cyrillic range is contiguous and leaves out the letter io, whose two forms lie outside it at
// 1025 and 1105.
bool IsNameCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
           c == U'-' || c == U'_' || (c >= 1040 && c <= 1103);
}

bool IsNameOrBlankCharacter(char32_t c) {
    return c == U' ' || IsNameCharacter(c);
}

std::string InputField::TrimmedText() const {
    // Only spaces count as blanks. For "  ab " first is 2 and the last non-blank is 3, so the
    // length is 3 - 2 + 1 = 2; a text of spaces alone gives "".
    const size_t first = text_.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text_.substr(first, text_.find_last_not_of(' ') - first + 1);
}

InputField::~InputField() {
    // The engine's text input knows the focused field by its address, so the focus must go before
    // the object does.
    Blur();
}

InputField& InputField::Make(platform::Node* node, platform::Vec2 size) {
    InputField& f = node->Attach<InputField>();
    f.node = node;
    // An existing label keeps its font and size; the pointer area, in contrast, is replaced
    // together with its handler.
    if (!node->label) node->label.emplace();
    node->pointer.emplace();
    node->pointer->size = size;
    node->pointer->onEvent = [&f](const platform::PointerEvent& e) {
        if (e.kind == platform::PointerEventKind::Click) f.Focus();
    };
    f.Refresh();
    return f;
}

void InputField::SetText(const std::string& value) {
    text_.clear();
    for (char32_t c : platform::DecodeUtf8(value))
        if (!filter || filter(c)) platform::AppendUtf8(text_, c);
    Refresh();
}

void InputField::SetPlaceholder(const std::string& value) {
    placeholder_ = value;
    Refresh();
}

bool InputField::Focused() const {
    return platform::Engine::HasCurrent() && platform::Engine::Get().textInput.Focused() == this;
}

void InputField::Focus() {
    if (!platform::Engine::HasCurrent() || node == nullptr) return;
    platform::Engine& engine = platform::Engine::Get();
    // The input-method window goes over the field, in window pixels.
    platform::Rect rect;
    // Without a device or a pointer area the rectangle keeps its default value and the field still
    // takes the focus.
    if (engine.device && node->pointer) {
        const platform::Vec2 screen = engine.device->ScreenSize();
        const platform::Vec3 c = node->WorldPosition();
        const platform::Vec2 half{node->pointer->size.x / 2, node->pointer->size.y / 2};
        const platform::Vec2 a = platform::CanvasToScreen({c.x - half.x, c.y + half.y}, screen);
        const platform::Vec2 b = platform::CanvasToScreen({c.x + half.x, c.y - half.y}, screen);
        rect = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    engine.textInput.Focus(this, rect);
    Refresh();
}

void InputField::Blur() {
    if (!platform::Engine::HasCurrent()) return;
    platform::Engine::Get().textInput.Blur(this);
    Refresh();
}

void InputField::OnTextInput(std::string_view utf8) {
    size_t length = platform::DecodeUtf8(text_).size();
    for (char32_t c : platform::DecodeUtf8(utf8)) {
        // The limit counts code points, not bytes, and a character the filter rejects uses up no
        // room: with 23 of 24 taken, pasting "?a" under a name filter still adds the "a".
        if (length >= maxLength) break;
        if (filter && !filter(c)) continue;
        platform::AppendUtf8(text_, c);
        ++length;
    }
    Refresh();
    OnChange(text_);
}

void InputField::OnTextKey(platform::TextKey key) {
    switch (key) {
        case platform::TextKey::Backspace:
            platform::PopUtf8(text_);
            Refresh();
            OnChange(text_);
            break;
        case platform::TextKey::Enter:
            // The focus goes first, so an OnSubmit listener finds the field unfocused and may
            // focus it again.
            Blur();
            OnSubmit(text_);
            break;
        case platform::TextKey::Escape:
            Blur();
            break;
    }
}

void InputField::Refresh() {
    if (node == nullptr || !node->label) return;
    const bool focused = Focused();
    const bool empty = text_.empty();
    std::string shown = text_;
    if (masked) {
        size_t characters = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others gives one
        // star per character: a two-byte Cyrillic letter adds one.
        for (const char c : text_)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        shown.assign(characters, '*');
    }
    // A focused empty field shows just the "|" cursor, not the placeholder.
    node->label->text = empty && !focused ? placeholder_ : shown + (focused ? "|" : "");
    node->label->color = empty && !focused ? placeholderColor : textColor;
}

}  // namespace stackmate
