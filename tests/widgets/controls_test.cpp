// The controls' behaviour case by case: toggles, option groups, selectors, the slider, the
// paged list, swipes, the wave, the links, the console and the value label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/language.h"
#include "support/headless_test.h"
#include "widgets/button_resize.h"
#include "widgets/check_button.h"
#include "widgets/clickable.h"
#include "widgets/console_display.h"
#include "widgets/list_box.h"
#include "widgets/radio_button.h"
#include "widgets/select_button.h"
#include "widgets/show_volume.h"
#include "widgets/slider_button.h"
#include "widgets/swiper.h"
#include "widgets/text_anim.h"
#include "widgets/text_href.h"

namespace stackmate {
namespace {

using platform::Node;

// Gives each case a fresh node tree under root with language 0 loaded. The cases build a small
// tree, attach one control, wire its public fields by hand and then call its methods directly,
// reading results back from labels, images, scales and recorded events.
class ControlsTest : public test::HeadlessTest {
  protected:
    // Loading comes before the test body because the "On"/"Off" captions, the Language::Message
    // lookups and the "?en" link suffix all depend on the loaded language.
    ControlsTest() { Language::Create().LoadLanguage(0); }
    Node root{"root"};
};

TEST_F(ControlsTest, CheckButtonShowsOnOffAndClicksOnlyWhileInteractable) {
    Node* node = root.AddChild("check");
    node->AddChild("label");
    CheckButton& check = node->Attach<CheckButton>();
    check.node = node;
    check.SPRITE_image = node;
    check.SPRITE_active = "on";
    check.SPRITE_inactive = "off";
    std::vector<bool> raised;
    check.OnChangeValue.Subscribe([&raised](bool v) { raised.push_back(v); });
    // SetButton raises the event too, so the subscription has to be in place first for the leading
    // true to be recorded. The test creates neither a label nor an image itself, so the checks
    // below also show that the control supplies them.
    check.SetButton(true);
    EXPECT_EQ(node->Child(0)->label->text, "On");
    EXPECT_EQ(node->Child(0)->label->color, check.activeColor);
    EXPECT_EQ(node->image->picture, "on");
    check.Click();
    EXPECT_FALSE(check.GetOption());
    EXPECT_EQ(node->Child(0)->label->text, "Off");
    EXPECT_EQ(node->image->picture, "off");
    check.Enable(false);
    check.Click();
    EXPECT_FALSE(check.GetOption());
    // Three attempts give two events: SetButton(true) raises true, the first Click raises false,
    // and the click after Enable(false) changes nothing and raises nothing.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, RadioButtonReportsOldAndNewScalesAndStopsAtTheEnds) {
    Node* node = root.AddChild("radio");
    for (int i = 0; i < 3; ++i)
        node->AddChild("option")->image.emplace();
    RadioButton& radio = node->Attach<RadioButton>();
    radio.node = node;
    radio.changeColor = true;
    std::vector<std::pair<int, int>> raised;
    // The handler runs inside the selecting call, so it can compare optionid with the old value it
    // is given. A listener that reads optionid here still sees the previous option and must use
    // the second argument for the new one.
    radio.OnChangeValue.Subscribe([&](int a, int b) {
        raised.emplace_back(a, b);
        EXPECT_EQ(radio.optionid, a) << "raised before the option changes";
    });
    radio.SelectButton(1);
    // With minimize at its default, the selected option stays at full size and the others shrink
    // to 0.65.
    EXPECT_EQ(node->Child(1)->localScale.x, 1.0f);
    EXPECT_EQ(node->Child(0)->localScale.x, 0.65f);
    EXPECT_EQ(node->Child(1)->image->tint, radio.activeColor);
    EXPECT_EQ(node->Child(2)->image->tint, radio.inactiveColor);
    radio.NextOption(1);
    radio.NextOption(1);  // past the last option: nothing
    // With minimize off, the selected option is enlarged to 1.35 instead of staying at 1. The step
    // of -2 then goes from option 2 to option 0.
    radio.minimize = false;
    radio.NextOption(-2);
    radio.NextOption(-1);  // below the first: nothing
    EXPECT_EQ(node->Child(0)->localScale.x, 1.35f);
    // Five calls leave three events: 0 to 1, 1 to 2 and 2 to 0. The two steps that would land on 3
    // and -1 are dropped whole, not clamped to the nearest option and reported.
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
}

// An option under the pointer lightens, a held one darkens, each from its own colour (the
// selected option's or the others'), and returns to it when the pointer leaves.
TEST_F(ControlsTest, RadioButtonOptionsShowHoverAndPress) {
    Node* node = root.AddChild("radio");
    for (int i = 0; i < 2; ++i)
        node->AddChild("option")->image.emplace();
    RadioButton& radio = node->Attach<RadioButton>();
    radio.node = node;
    radio.changeColor = true;
    // No channel sits at 0 or 1, so both colours have room to lighten and to darken. Their channel
    // sums are 1.6 for the selected option and 0.7 for the other.
    radio.activeColor = {0.8f, 0.6f, 0.2f, 1};
    radio.inactiveColor = {0.2f, 0.2f, 0.3f, 1};
    radio.SelectButton(0);
    // A plain sum of the channels is enough here, since the checks only ask whether a tint became
    // lighter or darker than its base. Alpha is left out.
    const auto luminance = [&](int option) {
        const platform::Color c = node->Child(option)->image->tint;
        return c.r + c.g + c.b;
    };
    using K = platform::PointerEventKind;
    const auto send = [&](int option, K kind) { radio.ShowPointer(option, {kind, {}, {}, 0}); };
    // Option 0 is selected and option 1 is not, so the loop covers both base colours. The base is
    // read before the pointer enters, while the option still has its resting tint.
    for (int option : {0, 1}) {
        const float base = luminance(option);
        send(option, K::Enter);
        EXPECT_GT(luminance(option), base) << option;
        send(option, K::Down);
        EXPECT_LT(luminance(option), base) << option;
        // Releasing leads back to the hover tint, not to the base, because the pointer is still
        // over the option until Exit.
        send(option, K::Up);
        EXPECT_GT(luminance(option), base) << option;
        send(option, K::Exit);
        EXPECT_FLOAT_EQ(luminance(option), base) << option;
    }
    // Selecting the hovered option paints it as the selected one under the pointer.
    send(1, K::Enter);
    radio.SelectButton(1);
    EXPECT_GT(luminance(1), radio.activeColor.r + radio.activeColor.g + radio.activeColor.b);
    // Option 0 had its Exit in the loop, so losing the selection gives it the exact inactive
    // colour with no hover shade.
    EXPECT_EQ(node->Child(0)->image->tint, radio.inactiveColor);
}

TEST_F(ControlsTest, SelectButtonWrapsOrStopsAndIsSilentWhileDisabled) {
    struct Case {
        bool norepeat;
        int start, step, expected;
    };
    // Three messages make the valid options 0 to 2. Without norepeat, 0 - 1 wraps to 2 and 2 + 1
    // wraps to 0; with it, both stay where they were. The last case shows that norepeat still
    // allows a step inside the range.
    const Case cases[] = {
        {false, 0, -1, 2}, {false, 2, 1, 0}, {true, 0, -1, 0}, {true, 2, 1, 2}, {true, 1, 1, 2},
    };
    for (const Case& c : cases) {
        Node* node = root.AddChild("select");
        node->label.emplace();
        SelectButton& select = node->Attach<SelectButton>();
        select.text = node;
        select.msgid = {36, 37, 38};
        select.norepeat = c.norepeat;
        select.SetButton(c.start);
        int events = 0;
        // Subscribing after SetButton keeps the starting selection out of the count, so events
        // holds only what NextOption raises: one for a real change, none when the step is stopped
        // at an end.
        select.OnChangeValue.Subscribe([&events](int, int) { ++events; });
        select.NextOption(c.step);
        EXPECT_EQ(select.GetOption(), c.expected) << c.norepeat << " " << c.start << c.step;
        EXPECT_EQ(node->label->text, Language::Message(select.msgid[c.expected]));
        EXPECT_EQ(events, c.expected != c.start ? 1 : 0);
    }

    Node* node = root.AddChild("disabled");
    node->label.emplace();
    SelectButton& select = node->Attach<SelectButton>();
    select.text = node;
    select.msgid = {36, 37, 38};
    select.SetButton(1);
    // Disabling swaps the caption for message 211 but keeps the option, which is why enabling
    // again can bring back msgid[1], message 37.
    select.Disable(true);
    int events = 0;
    select.OnChangeValue.Subscribe([&events](int, int) { ++events; });
    select.NextOption(1);
    EXPECT_EQ(node->label->text, Language::Message(211));
    EXPECT_EQ(select.GetOption(), 1);
    EXPECT_EQ(events, 0);
    select.Disable(false);
    EXPECT_EQ(node->label->text, Language::Message(37));
    // In numbers mode the caption is the option counted from one, so option 2 reads "3" and msgid
    // is not used for the text.
    select.numbers = true;
    select.SetButton(2);
    EXPECT_EQ(node->label->text, "3");
}

TEST_F(ControlsTest, SliderClampsAndFollowsThePointer) {
    Node* node = root.AddChild("slider");
    node->AddChild("bar")->image.emplace();
    node->pointer.emplace();
    // The width is what PointerAt measures against. Positions run from the centre, so a width of
    // 200 covers -100 to 100.
    node->pointer->size = {200, 20};
    SliderButton& slider = node->Attach<SliderButton>();
    slider.node = node;
    slider.minVal = -40;
    slider.maxVal = 0;
    // 12 lies above maxVal and is held at 0, which is the full end of the range: (0 + 40) / 40 =
    // 1.
    slider.Set(12);
    EXPECT_EQ(slider.value(), 0);
    EXPECT_FLOAT_EQ(node->Child(0)->material->GetFloat("_Progress"), 1.0f);
    // Progress is the share of the range below the value: (-30 + 40) / 40 = 0.25.
    slider.Set(-30);
    EXPECT_FLOAT_EQ(slider.Progress(), 0.25f);
    // (50 + 100) / 200 = 0.75 of the width, and -40 + 0.75 * 40 = -10.
    slider.PointerAt(50);  // three quarters along
    EXPECT_FLOAT_EQ(slider.value(), -10);
    slider.PointerAt(-500);
    EXPECT_FLOAT_EQ(slider.value(), -40);
    EXPECT_FLOAT_EQ(slider.Progress(), 0);

    ShowVolume show;
    show.text = root.AddChild("value");
    show.slider = &slider;
    // The slider keeps the fraction and only the shown text is rounded: -12.6 reads "-13" with the
    // default decimals, where cutting off the fraction would give "-12".
    slider.Set(-12.6f);
    show.Show();
    EXPECT_EQ(show.text->label->text, "-13");
    show.decimals = 1;
    show.Show();
    EXPECT_EQ(show.text->label->text, "-12.6");
}

class ListBoxTest : public ControlsTest {
  protected:
    // Builds a list with the given number of rows and fills it with "file0", "file1" and so on.
    // The slots, counter and arrows are wired before AddOptions and DisplayPage, since those are
    // what fill the page. The list stays attached to a node under root, so the returned reference
    // holds for the whole test.
    ListBox& Make(int entries, int slots) {
        Node* node = root.AddChild("list");
        ListBox& list = node->Attach<ListBox>();
        for (int i = 0; i < slots; ++i) {
            ListBox::Item item;
            item.root = node->AddChild("slot");
            item.title = item.root->AddChild("title");
            item.date = item.root->AddChild("date");
            list.items.push_back(item);
        }
        list.TEXT_PageCounter = node->AddChild("counter");
        list.arrowLeft = node->AddChild("left");
        list.arrowRight = node->AddChild("right");
        std::vector<std::string> titles;
        for (int i = 0; i < entries; ++i)
            titles.push_back("file" + std::to_string(i));
        // One date is passed however many titles there are, so with several entries the list has
        // to fill in the missing dates as empty strings.
        list.AddOptions(titles, {"01/02/03"});
        list.DisplayPage(0);
        return list;
    }
};

// A title without a date takes the whole row, so a long one is not wrapped beside an empty date
// column; with a date it leaves that column free. Both start at the same left margin.
TEST_F(ListBoxTest, ATitleWithoutADateTakesTheWholeRow) {
    ListBox& list = Make(0, 2);
    // The row width has to be known before DisplayPage lays the titles out. A row of 480 centred
    // on its slot runs from -240 to 240.
    for (ListBox::Item& item : list.items)
        item.rowWidth = 480;
    list.AddOptions({"Knight first, fortress second", "The knight drop"}, {"", "Complete"});
    list.DisplayPage(0);
    const Node& wide = *list.items[0].title;
    const Node& dated = *list.items[1].title;
    EXPECT_FLOAT_EQ(wide.label->size.x, 480 - 2 * ListBox::TITLE_MARGIN);
    EXPECT_FLOAT_EQ(dated.label->size.x, ListBox::DATED_TITLE_WIDTH);
    // localPosition is the middle of the title, so half its width is taken off to get the left
    // edge. Titles of different widths therefore need different positions to share one margin.
    for (const Node* title : {&wide, &dated})
        EXPECT_FLOAT_EQ(title->localPosition.x - title->label->size.x / 2,
                        -240 + ListBox::TITLE_MARGIN);

    // AddOptions replaces the entries. If it appended, page 0 would still show the two from above
    // and the widths would not swap.
    list.AddOptions({"The knight drop", "Knight first, fortress second"}, {"Complete", ""});
    list.DisplayPage(0);
    EXPECT_FLOAT_EQ(list.items[0].title->label->size.x, ListBox::DATED_TITLE_WIDTH)
        << "a slot's title follows the entry it shows";
    EXPECT_FLOAT_EQ(list.items[1].title->label->size.x, 480 - 2 * ListBox::TITLE_MARGIN);
}

TEST_F(ListBoxTest, PagesSelectionAndDeletion) {
    ListBox& list = Make(7, 3);
    // Seven entries in three slots need three pages, the last holding a single entry.
    EXPECT_EQ(list.GetMaxPages(), 3);
    EXPECT_EQ(list.data[0].date, "01/02/03");
    EXPECT_EQ(list.data[1].date, "") << "a missing date is empty";
    EXPECT_EQ(list.TEXT_PageCounter->label->text, "1 / 3");
    EXPECT_FALSE(list.arrowLeft->active);
    EXPECT_TRUE(list.arrowRight->active);

    list.NextPage(1);
    EXPECT_EQ(list.page, 1);
    int selected = -1, deleted = -1;
    list.OnItemSelected.Subscribe([&selected](int i) { selected = i; });
    list.OnItemDeleted.Subscribe([&deleted](int i) { deleted = i; });
    // Slots are turned into entries by page: slot 1 on page 1 is 1 * 3 + 1 = 4, and that entry
    // index is what OnItemSelected carries.
    list.SelectItem(1);
    EXPECT_EQ(selected, 4);
    // DeleteItem raises the event but leaves the data alone, as "file6" still being at index 6
    // below shows. The removal itself is done by DeleteSelected.
    list.DeleteItem(1);
    EXPECT_EQ(deleted, 1) << "the slot, not the entry";
    EXPECT_EQ(list.GetSelectedName(), "file4");

    list.NextPage(1);
    EXPECT_EQ(list.page, 2);
    EXPECT_EQ(list.items[0].title->label->text, "file6");
    EXPECT_FALSE(list.items[1].root->active) << "slots past the end are hidden";
    // Slot 1 on page 2 would be entry 2 * 3 + 1 = 7, one past the last index of 6.
    EXPECT_FALSE(list.ValidateItem(1));
    list.SelectItem(1);
    EXPECT_EQ(selected, 4) << "an empty slot selects nothing";
    list.NextPage(1);
    EXPECT_EQ(list.page, 2) << "no page past the last";

    list.DeleteItem(0);
    // Six entries fill exactly two pages, so page index 2 no longer exists and the list moves back
    // to 1. The counter is one-based and reads "2 / 2".
    list.DeleteSelected();
    EXPECT_EQ(list.data.size(), 6u);
    EXPECT_EQ(list.page, 1) << "the emptied last page steps back";
    EXPECT_EQ(list.TEXT_PageCounter->label->text, "2 / 2");
    EXPECT_FALSE(list.arrowRight->active);

    list.DisplayItem(99);
    EXPECT_EQ(list.page, 0) << "an index out of range shows the first entry";
    // The later entries move up by one, so index 0 now names "file1". Indexes held from before a
    // removal no longer match.
    list.RemoveOption(0);
    EXPECT_EQ(list.GetName(0), "file1");
    EXPECT_FALSE(list.IsEmpty());
}

TEST_F(ControlsTest, SwipeNeedsMoreThanThirtyPixels) {
    Swiper& swiper = Swiper::Make(root.AddChild("swipe"), {100, 100});
    std::vector<int> raised;
    swiper.OnSwipe.Subscribe([&raised](int d) { raised.push_back(d); });
    const auto swipe = [&swiper](float from, float to) {
        swiper.PointerDown(from);
        swiper.PointerUp(to);
    };
    swipe(100, 70);  // exactly 30: nothing
    swipe(100, 69);  // 31 to the left
    swipe(100, 140);
    // ChangeDir flips the sign of later swipes: the same 31 pixels to the left gave 1 before and
    // give -1 now.
    swiper.ChangeDir();
    swipe(100, 69);
    // Four swipes leave three events, as the one of exactly 30 is dropped. The first two are 100 -
    // 69 = 31, raised as 1, and 100 - 140 = -40, raised as -1.
    EXPECT_EQ(raised, (std::vector<int>{1, -1, -1}));
}

TEST_F(ControlsTest, TextAnimRaisesOneCharacterAfterAnother) {
    Node* label = root.AddChild("label");
    label->label.emplace();
    // The middle letter takes two bytes in UTF-8, so the wave has to advance by whole characters.
    // Stepping by bytes would put a tag inside the letter and break the text.
    label->label->text = "Héj";
    TextAnim& anim = root.Attach<TextAnim>();
    anim.label = label;
    anim.StartAnim();
    anim.Step(0.05f);
    EXPECT_EQ(label->label->text, "<voffset=0.4em>H</voffset>éj");
    anim.Step(0.07f);  // 0.12 s > 0.1 s: the wave moves on
    EXPECT_EQ(label->label->text, "H<voffset=0.4em>é</voffset>j");
    // Twice the interval in one step still moves the wave by a single character. Each text carries
    // just one pair of tags, so it is built from the plain text and not from the previous frame.
    anim.Step(0.2f);
    EXPECT_EQ(label->label->text, "Hé<voffset=0.4em>j</voffset>");
    EXPECT_EQ(anim.i, 0) << "and starts again at the end";
}

TEST_F(ControlsTest, LinksOpenTheirAddressWithTheLanguageSuffix) {
    Node* label = root.AddChild("links");
    label->label.emplace();
    // The link ids are indexes into href.links, so 0 opens the first address and 1 the second.
    label->label->text = "<link=0>terms</link> and <link=1>privacy</link>";
    // Clicks are measured from the centre of the box, so its 400 by 40 covers x from -200 to 200
    // and y from -20 to 20. The click at -180 is thus 20 in from the left edge.
    label->label->size = {400, 40};
    label->label->fontSize = 20;
    TextHref& href = TextHref::Make(label);
    href.links = {"https://example.org/terms", "https://example.org/privacy"};
    href.useLanguages = true;
    href.languageVar = {"?en", "?es", "?fr", "?ro", "?ru"};
    // Left-aligned in the box: "terms" starts the line at its left edge.
    const std::string first = href.Click({-180, 0});
    EXPECT_EQ(first, "https://example.org/terms?en");
    // 19.9 is still inside the box, whose half height is 20, but above the line of text. A hit
    // needs the letters themselves, not just the box.
    EXPECT_EQ(href.Click({-180, 19.9f}), "") << "above the text";
    EXPECT_EQ(href.Click({-70, 0}), "https://example.org/privacy?en");
    EXPECT_EQ(href.Click({150, 0}), "") << "past the text";
    // Four clicks open two addresses: the misses return an empty string and reach the device with
    // nothing.
    EXPECT_EQ(engine.Device().OpenedUrls(),
              (std::vector<std::string>{first, "https://example.org/privacy?en"}));
}

TEST_F(ControlsTest, ConsoleAppendsLinesAndTogglesItsPanel) {
    Node* panel = root.AddChild("panel");
    Node* text = panel->AddChild("scroll")->AddChild("text");
    Node* button = root.AddChild("button");
    // Hidden at the start, so that the later check can only pass if EnableConsole turns the button
    // on.
    button->active = false;
    ConsoleDisplay& console = root.Attach<ConsoleDisplay>();
    // The panel itself is not handed over, so ShowConsole has to find it through the node tree.
    // Changing how the text is nested under it can break the toggle.
    console.TEXT_Debug = text;
    console.button = button;
    EXPECT_EQ(ConsoleDisplay::instance, &console);
    console.DebugMessage("one");
    console.DebugMessage("two");
    // Each message ends with its own newline, the last one included.
    EXPECT_EQ(text->label->text, "one\ntwo\n");
    console.EnableConsole();
    EXPECT_TRUE(button->active);
    console.ShowConsole();
    EXPECT_TRUE(panel->active);
    console.ShowConsole();
    EXPECT_FALSE(panel->active);
}

TEST_F(ControlsTest, ClickablePaintsItsStatesAndClicksOnlyWhileInteractable) {
    // Four different colours, so that no state can be mistaken for another when tints are
    // compared.
    const StateColors colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    Clickable& button = Clickable::Make(root.AddChild("button"), {10, 10}, colors);
    int clicks = 0;
    button.OnClick.Subscribe([&clicks] { ++clicks; });
    const auto send = [&button](platform::PointerEventKind kind) {
        button.Handle({kind, {}, {}, 0});
        return button.node->image->tint;
    };
    using K = platform::PointerEventKind;
    EXPECT_EQ(send(K::Enter), colors.hover);
    EXPECT_EQ(send(K::Down), colors.pressed);
    EXPECT_EQ(send(K::Up), colors.hover);
    send(K::Click);
    EXPECT_EQ(send(K::Exit), colors.normal);
    button.SetInteractable(false);
    EXPECT_EQ(button.node->image->tint, colors.disabled);
    send(K::Click);
    // Two Click events were sent and one counted, the second having come after
    // SetInteractable(false). Down and Up change the tint but do not count as a click by
    // themselves.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonResizeNarrowsOnlyWideScreens) {
    Node* node = root.AddChild("button");
    // 540 / 960 is 0.5625, a tall screen that keeps the full width. The second screen, at 1200 /
    // 1000 = 1.2, halves it.
    ButtonResize(*node, {540, 960});
    EXPECT_EQ(node->localScale.x, 1.0f);
    ButtonResize(*node, {1200, 1000});
    EXPECT_FLOAT_EQ(node->localScale.x, 0.5f);
}

}  // namespace
}  // namespace stackmate
