// The main menu's settings, sound and profile, language and agreement panels, and the
// developer console.
#include <cmath>
#include <string>

#include "settings/language.h"
#include "settings/links.h"
#include "settings/preferences.h"
#include "ui/customise_scene.h"
#include "ui/menu_controls.h"
#include "ui/menu_panels.h"
#include "ui/start_menu.h"
#include "widgets/check_button.h"
#include "widgets/console_display.h"
#include "widgets/list_box.h"
#include "widgets/show_volume.h"
#include "widgets/slider_button.h"
#include "widgets/style.h"
#include "widgets/text_href.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr float CX = style::CANVAS_WIDTH / 2;
// The settings panel stacks ten rows at this step, which puts the last one nine steps below
// FIRST_ROW_Y. Raising the gap pushes that row towards the buttons, whose heights on the panel are
// fixed.
constexpr float ROW_STEP = style::ROW_HEIGHT + 6;
constexpr float VOLUME_MIN = -40, VOLUME_MAX = 0;  // decibels of the effects channel
// The board size slider runs from the smallest board to the largest: its value is what the
// largest board's camera is not widened by (the stored "BoardScale" is added to its size).
constexpr float BOARD_SIZE_MIN = 0, BOARD_SIZE_MAX = StartMenu::BOARD_SCALE_MAX;
// The camera's size in a portrait window, to tell the board's size as a share of the largest.
constexpr float PORTRAIT_CAMERA_SIZE = 4.5f * style::CANVAS_HEIGHT / style::CANVAS_WIDTH;

// Rounds to the nearest whole percent where a bare cast would cut off: 0.126 gives 12.6 and so
// "13%", not "12%".
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}
}  // namespace

// The back handler saves first and then hides the menu itself. The Save button calls the same
// SaveSettings with true and does nothing after it, so any further step on that path belongs
// inside SaveSettings.
void BuildSettingsPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Settings", 9, [&m] {
        m.SaveSettings(false);
        m.HideMenu();
    });
    // Pairs the address of a StartMenu field with its message, so that one loop can both create
    // the check box and store its pointer in the right field.
    struct Row {
        CheckButton** field;
        int msg;
    };
    // The order here is the order on the screen, from top to bottom, and the message numbers need
    // not be sorted. A new setting takes one more entry and moves the ones after it down by a row.
    const Row rows[] = {{&m.CHECK_Undo, 53},      {&m.CHECK_Tips, 54},
                        {&m.CHECK_Tutor, 55},     {&m.CHECK_Coords, 56},
                        {&m.CHECK_Danger, 49},    {&m.CHECK_LastMove, 52},
                        {&m.CHECK_Moves, 48},     {&m.CHECK_Turn, 57},
                        {&m.CHECK_Animation, 58}, {&m.CHECK_Privacy, Language::PRIVACY_CONSENT}};
    float y = menu::FIRST_ROW_Y;
    // Node names come from the message number, such as "CHECK_53" for the first row, so two
    // entries with the same message would get the same name.
    for (const Row& r : rows) {
        *r.field = &menu::CheckRow(panel, "CHECK_" + std::to_string(r.msg), r.msg, y);
        y -= ROW_STEP;
    }
    // Two buttons share the content width with one GAP between them: a width of 500 and a gap of
    // 20 would make each 240 wide. Their centres then lie half a button in from the left and right
    // margins.
    const float half = (style::CONTENT_WIDTH - style::GAP) / 2;
    menu::Button(panel, "BUTTON_Audio", Language::SOUND_AND_PROFILE, style::MARGIN + half / 2, 170,
                 {half, 54}, style::SECONDARY, [&m] { m.ShowMenu(StartMenu::MENU_AUDIO); });
    menu::Button(panel, "BUTTON_Appearance", Language::APPEARANCE,
                 style::CANVAS_WIDTH - style::MARGIN - half / 2, 170, {half, 54}, style::SECONDARY,
                 [&m] { m.ChangeScene(CUSTOMISE_SCENE); });
    menu::Button(panel, "BUTTON_Save", Language::SAVE, CX, 90, {style::CONTENT_WIDTH, 64},
                 style::PRIMARY, [&m] { m.SaveSettings(true); });
    m.menus[StartMenu::MENU_SETTINGS] = panel;
}

// Every row after the first lowers y inside its own call, so the order of the statements is the
// layout. Moving a statement moves its row, and removing one closes the gap.
void BuildAudioPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Audio", Language::SOUND_AND_PROFILE, [&m] {
        m.SaveAudioSettings(false);
        m.HideMenu();
    });
    float y = menu::FIRST_ROW_Y;
    m.CHECK_SFX = &menu::CheckRow(panel, "CHECK_SFX", 59, y);
    // SliderRow also fills in m.SHOW_sfxVolume through the last argument. The format below is set
    // through that pointer, so the row has to be created first.
    m.SLIDER_sfxVolume = &menu::SliderRow(panel, "SLIDER_sfxVolume", 60, y -= ROW_STEP, VOLUME_MIN,
                                          VOLUME_MAX, &m.SHOW_sfxVolume);
    m.CHECK_Autosave = &menu::CheckRow(panel, "CHECK_Autosave", 62, y -= ROW_STEP);
    // Maps decibels linearly onto the slider's range: -40 shows 0%, -20 shows (-20 + 40) / 40 =
    // 50%, and 0 shows 100%.
    m.SHOW_sfxVolume->format = [](float decibels) {
        return Percent((decibels - VOLUME_MIN) / (VOLUME_MAX - VOLUME_MIN));
    };
    m.SLIDER_BoardScale = &menu::SliderRow(panel, "SLIDER_BoardScale", 63, y -= ROW_STEP,
                                           BOARD_SIZE_MIN, BOARD_SIZE_MAX, &m.SHOW_BoardScale);
    // A wider camera makes the board look smaller, so the share is the unwidened size over the
    // widened one. At the slider's maximum nothing is added and the text is 100%; widening by a
    // quarter of PORTRAIT_CAMERA_SIZE gives 1 / 1.25 = 80%. The share stays above zero even at the
    // slider's minimum.
    m.SHOW_BoardScale->format = [](float size) {
        const float widened = StartMenu::BOARD_SCALE_MAX - size;
        return Percent(PORTRAIT_CAMERA_SIZE / (PORTRAIT_CAMERA_SIZE + widened));
    };
    m.NAME_INPUTTEXT = &menu::InputRow(panel, "NAME_INPUTTEXT", 64, y -= ROW_STEP);
    // The range starts at one thread, and its upper end is asked of Preferences when the panel is
    // built. Unlike the two sliders above, this one gets no format of its own here.
    m.SLIDER_MasterThreads = &menu::SliderRow(
        panel, "SLIDER_MasterThreads", Language::MASTER_THREADS, y -= ROW_STEP, 1,
        static_cast<float>(Preferences::MaxMasterThreads()), &m.SHOW_MasterThreads);
    menu::Button(panel, "BUTTON_Save", Language::SAVE, CX, 90, {style::CONTENT_WIDTH, 64},
                 style::PRIMARY, [&m] { m.SaveAudioSettings(true); });
    m.menus[StartMenu::MENU_AUDIO] = panel;
}

void BuildLanguagePanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Language", Language::LANGUAGE, [&m] { m.HideMenu(); });
    menu::Text(panel, Language::LANGUAGE_1, "subtitle", {CX, 830, 0}, {style::CONTENT_WIDTH, 40},
               style::SMALL, style::MUTED, platform::TextAlign::Center);
    // There is one slot per language, where the file lists have a fixed number, so the list grows
    // with LANGUAGES.
    m.LISTBOX_Language =
        &menu::List(panel, "LISTBOX_Language", 760, Language::LANGUAGES, false, Language::NO_FILES);
    m.menus[StartMenu::MENU_LANGUAGE] = panel;
}

// The back handler is empty where the other panels pass HideMenu: the way on from this panel is
// the Agree button and SetAgreement.
void BuildAgreementPanel(Node* canvas, StartMenu& m) {
    Node* panel = menu::Panel(canvas, "MENU_Agreement", 235, {});
    Node* text = menu::Text(panel, Language::AGREEMENT_TEXT, "text", {CX, 620, 0},
                            {style::CONTENT_WIDTH, 380}, style::BODY, style::TEXT,
                            platform::TextAlign::Left);
    TextHref& links = TextHref::Make(text);
    // The addresses carry no label, just a position: the terms first, the privacy policy second.
    // Keep that order in mind when the agreement's text changes.
    links.links = {LinkAddress(LINK_TERMS), LinkAddress(LINK_PRIVACY)};
    links.open = [&m](const std::string& address) { m.Href(address); };
    // Shows the same message as CHECK_Privacy on the settings panel but is a separate control with
    // its own field. Nothing here keeps the two in step.
    m.CHECK_AgreementPrivacy =
        &menu::CheckRow(panel, "CHECK_AgreementPrivacy", Language::PRIVACY_CONSENT, 330);
    menu::Button(panel, "BUTTON_Agree", 237, CX, 120, {style::CONTENT_WIDTH, 70}, style::PRIMARY,
                 [&m] { m.SetAgreement(); });
    m.menus[StartMenu::MENU_AGREEMENT] = panel;
}

// BuildMenuScene finds "BUTTON_Console" and "CONSOLE_Panel" by these names to put them on the
// console's layer, so renaming either one means changing it there too.
void BuildConsole(Node* canvas, StartMenu& m) {
    Node* button = menu::Button(canvas, "BUTTON_Console", Language::DEVELOPER_CONSOLE,
                                style::CANVAS_WIDTH - 95, 940, {180, 36}, style::SECONDARY,
                                [] {
                                    // The handler is made before the ConsoleDisplay is attached,
                                    // so it looks the console up at the moment of the click and
                                    // does nothing when there is none.
                                    if (ConsoleDisplay::instance != nullptr)
                                        ConsoleDisplay::instance->ShowConsole();
                                })
                       .node;
    button->active = false;
    Node* log = style::Box(canvas, "CONSOLE_Panel", {CX, 480, 0}, {style::CONTENT_WIDTH, 600},
                           {0, 0, 0, 0.9f});
    Node* scroll = log->AddChild("scroll");
    Node* text =
        style::Label(scroll, "TEXT_Debug", "", {0, 40, 0}, {style::CONTENT_WIDTH - 20, 500},
                     style::SMALL, style::TEXT, platform::TextAlign::Left);
    menu::Button(log, "BUTTON_Test", 163, 0, -260, {300, 50}, style::SECONDARY, [&m] { m.Test(); });
    log->active = false;
    // The component sits on the canvas and not on the log, which starts inactive, so hiding the
    // log does not hide the node that controls it. Its text and button are assigned after Attach,
    // so code that runs during attaching cannot use them yet.
    ConsoleDisplay& console = canvas->Attach<ConsoleDisplay>();
    console.TEXT_Debug = text;
    console.button = button;
    m.console = &console;
}

}  // namespace stackmate
