// Text entry through the engine's text input: the name filter, editing keys and pasting.
#include <gtest/gtest.h>

#include "scene/user_interface.h"
#include "support/headless_test.h"
#include "widgets/input_field.h"

namespace stackmate {
namespace {

using platform::TextKey;

TEST(ValidateInput, LettersDigitsHyphenUnderscoreBlankAndBasicCyrillicOnly) {
    struct Case {
        char32_t c;
        bool passes;
    };
    // The Cyrillic cases sit on both edges of the accepted range: 1040 and 1103 pass, their
    // neighbours 1039 and 1104 do not. Accented Latin letters fail although they are letters.
    const Case cases[] = {
        {U'A', true},  {U'z', true},   {U'0', true},  {U'9', true},     {U'-', true},
        {U'_', true},  {U' ', true},   {U'.', false}, {U'/', false},    {U'é', false},
        {U'ß', false}, {1039, false},  {1040, true},  {U'ж', true},     {1103, true},
        {1104, false}, {U'\n', false}, {U'<', false}, {0x1F600, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserInterface::ValidateInput(c.c), c.passes) << static_cast<uint32_t>(c.c);
}

class InputFieldTest : public test::HeadlessTest {
  protected:
    platform::Node root{"root"};
    // Declared after root because members are initialised in order of declaration and this one
    // adds a child to root.
    InputField& field = InputField::Make(root.AddChild("field"), {200, 40});
};

TEST_F(InputFieldTest, TypingPastingAndEditingKeysReachTheFocusedField) {
    field.filter = IsNameCharacter;
    field.maxLength = 8;
    field.SetPlaceholder("Name");
    EXPECT_EQ(field.node->label->text, "Name");
    std::string submitted;
    field.OnSubmit.Subscribe([&submitted](const std::string& t) { submitted = t; });

    engine.textInput.Type("ignored");  // no field has the focus yet
    EXPECT_EQ(field.Text(), "");
    bool imeOn = false;
    // Set before Focus so that the change to active is caught; Enter later turns it off again
    // along with the focus.
    engine.textInput.onActiveChanged = [&imeOn](bool on, const platform::Rect&) { imeOn = on; };
    field.Focus();
    EXPECT_TRUE(imeOn);
    // The filter works on each character, so one refused character does not reject the rest of the
    // run.
    engine.textInput.Type("Ив ан");  // a pasted run: the blank is dropped
    EXPECT_EQ(field.Text(), "Иван");
    // The caret is drawn in the label only and is not part of Text().
    EXPECT_EQ(field.node->label->text, "Иван|");
    engine.textInput.Press(TextKey::Backspace);
    EXPECT_EQ(field.Text(), "Ива") << "Backspace removes a whole letter";
    // The first letter is filtered out and does not use up room. Three letters are present, so
    // five of the remaining nine fit. The limit counts characters: the result has 8 but takes 11
    // bytes.
    engine.textInput.Type("é_12345678");
    EXPECT_EQ(field.Text(), "Ива_1234") << "at most eight letters";
    engine.textInput.Press(TextKey::Enter);
    EXPECT_EQ(submitted, "Ива_1234");
    EXPECT_FALSE(field.Focused());
    EXPECT_FALSE(imeOn);

    field.Focus();
    engine.textInput.Press(TextKey::Escape);
    EXPECT_FALSE(field.Focused());
    engine.textInput.Type("x");
    EXPECT_EQ(field.Text(), "Ива_1234");
}

TEST_F(InputFieldTest, AFieldThatGoesAwayGivesUpTheFocus) {
    platform::Node other{"other"};
    {
        InputField& temporary = InputField::Make(other.AddChild("field"), {10, 10});
        temporary.Focus();
        EXPECT_EQ(engine.textInput.Focused(), &temporary);
        // Destroying the node destroys the field, and the text input holds a pointer to it. The
        // focus has to be given up at that moment, or the typing below would reach a dead object.
        other.Child(0)->Destroy();
    }
    EXPECT_EQ(engine.textInput.Focused(), nullptr);
    engine.textInput.Type("safe");
}

TEST(Utf8, DecodesEncodesAndPopsWholeCodePoints) {
    std::string s;
    // The four characters take one, two, three and four bytes in UTF-8, so each encoded length
    // makes the round trip.
    for (char32_t c : platform::DecodeUtf8("aЖ€😀"))
        platform::AppendUtf8(s, c);
    EXPECT_EQ(s, "aЖ€😀");
    // The byte 0xFF cannot occur in UTF-8, so it becomes one replacement character and decoding
    // goes on with the next byte. The literal is split because an "a" right after \xff would be
    // read as another hex digit.
    EXPECT_EQ(platform::DecodeUtf8("\xff"
                                   "a"),
              (std::u32string{U'\uFFFD', U'a'}));
    platform::PopUtf8(s);
    EXPECT_EQ(s, "aЖ€");
    platform::PopUtf8(s);
    platform::PopUtf8(s);
    EXPECT_EQ(s, "a");
}

}  // namespace
}  // namespace stackmate
