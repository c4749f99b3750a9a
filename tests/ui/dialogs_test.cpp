// The message dialog's queue and answers, and the game scene's name-entry dialog.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "scene/user_interface.h"
#include "settings/format.h"
#include "settings/language.h"
#include "support/headless_test.h"
#include "ui/game_dialogs.h"
#include "widgets/clickable.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"

namespace stackmate {
namespace {

using platform::Node;

// Fixture for both groups of tests: a node tree without a scene, holding one screen-space canvas,
// with language 0 loaded so that message texts can be compared.
class DialogsTest : public test::HeadlessTest {
  protected:
    DialogsTest() {
        Language::Create().LoadLanguage(0);
        canvas->space = platform::Space::Screen;
    }
    Node root{"root"};
    // Must stay declared below root: members are initialised in declaration order, and this
    // initialiser calls root.AddChild. The constructor body runs after both, so it can already use
    // canvas.
    Node* canvas = root.AddChild("canvas");
};

TEST_F(DialogsTest, OneMessageDialogAtATimeAnsweredByIdToEveryListener) {
    Dialog2& dialog = Dialog2::Build(canvas);
    // Two listeners record separately, so the final comparison shows that both got the same
    // answers in the same order.
    std::vector<std::tuple<int, bool, std::string>> answers, second;
    dialog.OnDialogResponse.Subscribe(
        [&](int id, bool yes, const std::string& text) { answers.emplace_back(id, yes, text); });
    dialog.OnDialogResponse.Subscribe(
        [&](int id, bool yes, const std::string& text) { second.emplace_back(id, yes, text); });

    dialog.ShowDialog(7, "first", "Yes", "No");
    EXPECT_TRUE(dialog.root->active);
    EXPECT_TRUE(dialog.root->pointer->enabled) << "the dimmed screen catches every touch";
    EXPECT_TRUE(dialog.BUTTON_decline->node->active);
    dialog.ShowDialog(8, "second", "OK", "");  // ignored while the first is open
    EXPECT_EQ(dialog.dialogID, 7);
    EXPECT_EQ(dialog.TEXT_message->label->text, "first");
    // Half a second is enough for the fade-in; the backdrop's alpha has then reached DIM_OPACITY.
    engine.Advance(0.5);
    EXPECT_FLOAT_EQ(dialog.root->image->tint.a, Dialog2::DIM_OPACITY);

    // The id is back to -1 right after the click, while the root is checked only after another
    // half second, when the fade-out has run.
    dialog.BUTTON_decline->OnClick();
    EXPECT_EQ(dialog.dialogID, -1);
    engine.Advance(0.5);
    EXPECT_FALSE(dialog.root->active) << "faded out";

    // Opened with these last two arguments, the dialog has its text field focused already, so the
    // typing below needs no tap first.
    dialog.ShowDialog(11, "room", "Yes", "", false, true);
    EXPECT_FALSE(dialog.BUTTON_decline->node->active) << "a button without a label is hidden";
    EXPECT_TRUE(dialog.INPUT_text->Focused());
    engine.textInput.Type("abc def");
    engine.textInput.Press(platform::TextKey::Enter);  // Enter confirms
    using A = std::tuple<int, bool, std::string>;
    // Id 8 is missing because its ShowDialog was ignored, and the blank typed in "abc def" does
    // not reach the answer: 11 comes with "abcdef".
    EXPECT_EQ(answers, (std::vector<A>{{7, false, ""}, {11, true, "abcdef"}}));
    EXPECT_EQ(second, answers);
}

// Enter answers as the accept button would: only while a dialog is open and offers it.
TEST_F(DialogsTest, EnterConfirmsADialogThatOffersAnAcceptButton) {
    Dialog2& dialog = Dialog2::Build(canvas);
    std::vector<std::pair<int, bool>> answers;
    dialog.OnDialogResponse.Subscribe(
        [&](int id, bool yes, const std::string&) { answers.emplace_back(id, yes); });
    engine.keys.Press(platform::KeyCommand::Confirm);
    engine.Step();  // nothing is open: nothing to answer
    // The third case has an empty accept label, so Confirm must leave that dialog open and
    // unanswered.
    const struct {
        const char *accept, *decline;
        bool answered;
    } cases[] = {{"OK", "", true}, {"Yes", "No", true}, {"", "Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.accept) + "/" + c.decline);
        // The list is compared as a whole, so answers from the previous case, including the
        // closing Response(false), have to go first.
        answers.clear();
        dialog.ShowDialog(3, "question", c.accept, c.decline);
        engine.keys.Press(platform::KeyCommand::Confirm);
        engine.Step();
        using Answers = std::vector<std::pair<int, bool>>;
        const Answers expected = c.answered ? Answers{{3, true}} : Answers{};
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(dialog.IsOpen(), !c.answered);
        // A second frame without a new press: an accepted case must still count 1 answer and the
        // "Cancel" case 0.
        engine.Step();
        EXPECT_EQ(answers.size(), c.answered ? 1u : 0u) << "a press counts in one frame only";
        // ShowDialog is ignored while a dialog is open, so a case left unanswered has to be closed
        // before another can be shown.
        if (dialog.IsOpen()) dialog.Response(false);
    }
}

// Fixture for the name-entry dialog: a real UserInterface wired to the built dialogs, with its
// save operations replaced by stubs that the tests steer through the flags below.
class NameDialogTest : public DialogsTest {
  protected:
    NameDialogTest() {
        menu = canvas->AddChild("MENU_GameEnded");
        ui.MENU_GameEnded = menu;
        ui.TEXT_Interact = menu->AddChild("interact");
        ui.TEXT_Interact->label.emplace();
        // Starts hidden, so finding it active later means that a save switched it on.
        ui.TEXT_Interact->active = false;
        ui.coll = canvas->AddChild("coll");
        BuildGameDialogs(canvas, ui);
        ui.ConnectDialogs();
        // The stubs capture this and read the flags when called, so a test can flip them after
        // construction. Formation 0 can always be saved and never exists; formation 1 follows
        // canSaveBlack and blackExists.
        ui.operations.canSaveFormation = [this](int f) { return f == 0 || canSaveBlack; };
        ui.operations.formationExists = [this](int f) { return f == 1 && blackExists; };
        // The attempt is recorded before the result is decided, so the refused name "taken" also
        // ends up in saved.
        ui.operations.saveFormation = [this](int f, const std::string& name) {
            saved.emplace_back(f, name);
            return name != "taken";
        };
    }
    void Type(const std::string& text) {
        // Cleared first so that the typed text replaces what an earlier step left in the field
        // instead of adding to it.
        ui.DIALOG_INPUTTEXT->SetText("");
        engine.textInput.Type(text);
    }
    std::string Description() const { return ui.DIALOG_DESCRIPTION->label->text; }

    UserInterface ui;
    Node* menu = nullptr;
    bool canSaveBlack = true, blackExists = false;
    std::vector<std::pair<int, std::string>> saved;
};

TEST_F(NameDialogTest, EmptyAndTakenNamesKeepTheDialogOpen) {
    ui.Saveformation(0);
    EXPECT_EQ(ui.currentDialogid, UserInterface::DIALOG_SAVE_FORMATION_WHITE);
    EXPECT_TRUE(ui.DIALOG->active);
    EXPECT_FALSE(menu->active) << "the game-end menu hides behind the dialog";
    EXPECT_EQ(ui.DIALOG_TITLE->label->text, Language::Message(Language::SAVE_FORMATION));
    EXPECT_EQ(Description(), Language::Message(Language::NAME_FORMATION1));

    // Nothing has been typed yet. The error takes the place of the prompt in the description, and
    // the dialog stays open for another try.
    ui.OnResponse(true);
    EXPECT_EQ(Description(), Language::Message(Language::ERROR_NO_NAME));
    EXPECT_TRUE(ui.DIALOG->active);
    // This time the name gets as far as saveFormation, whose stub returns false. The fixture sets
    // no lastWriteError, and the refusal is reported as a name that exists.
    Type("taken");
    ui.OnResponse(true);
    EXPECT_EQ(Description(), Language::Message(Language::ERROR_NAME_EXISTS));
    EXPECT_EQ(ui.DIALOG_INPUTTEXT->Text(), "") << "the refused name is cleared";
    Type("   ");
    ui.OnResponse(true);
    EXPECT_EQ(Description(), Language::Message(Language::ERROR_NO_NAME)) << "blanks are no name";
    Type(" open ing ");
    // The ignored call must also leave the typed text alone: the next answer still saves " open
    // ing " for formation 0.
    ui.Saveformation(1);  // one name dialog at a time
    EXPECT_EQ(ui.currentDialogid, UserInterface::DIALOG_SAVE_FORMATION_WHITE);
    ui.OnResponse(true);
    // Four answers were given but two attempts are recorded: the empty and the all-blank name were
    // turned down before saveFormation was called.
    EXPECT_EQ(saved, (std::vector<std::pair<int, std::string>>{{0, "taken"}, {0, "open ing"}}))
        << "the blank between the words is kept, those at the ends are not";
    EXPECT_EQ(ui.currentDialogid, UserInterface::DIALOG_INVALID);
    EXPECT_FALSE(ui.DIALOG->active);
    EXPECT_TRUE(menu->active) << "the menu comes back";
    EXPECT_TRUE(ui.TEXT_Interact->active) << "and says the formation is saved";
    EXPECT_EQ(ui.TEXT_Interact->label->text, Language::Message(Language::SAVED));
}

// A save whose write fails (a full disk) names the cause and keeps the typed name to try again.
TEST_F(NameDialogTest, AWriteThatFailsSaysWhyAndKeepsTheName) {
    // Replaces the fixture's stub, so any name fails here. What sets this apart from a name
    // already taken is the cause returned by lastWriteError.
    ui.operations.saveFormation = [](int, const std::string&) { return false; };
    ui.operations.lastWriteError = [] {
        return std::string("cannot write Formations/mine.gsf: No space left on device");
    };
    ui.Saveformation(0);
    Type("mine");
    ui.OnResponse(true);
    EXPECT_EQ(Description(), Format(Language::Message(Language::SAVE_FAILED),
                                    {"cannot write Formations/mine.gsf: No space left on device"}));
    // Unlike a name that is taken, which is cleared, this one was not at fault and stays in the
    // field.
    EXPECT_EQ(ui.DIALOG_INPUTTEXT->Text(), "mine");
    EXPECT_TRUE(ui.DIALOG->active);
    EXPECT_FALSE(ui.TEXT_Interact->active) << "nothing was saved";
}

TEST_F(NameDialogTest, AnExistingFormationOrARefusedSaveSaysSo) {
    // With formation 1 reported as existing, no name dialog opens and the current id is
    // DIALOG_INVALID.
    blackExists = true;
    ui.Saveformation(1);
    EXPECT_EQ(ui.currentDialogid, UserInterface::DIALOG_INVALID);
    // Reset so that the second refusal can come from canSaveBlack alone.
    blackExists = false;
    canSaveBlack = false;
    ui.Saveformation(1);
    EXPECT_EQ(ui.currentDialogid, UserInterface::DIALOG_INVALID);
    ASSERT_TRUE(Dialog2::instance->IsOpen());
    EXPECT_EQ(Dialog2::instance->TEXT_message->label->text,
              Language::Message(Language::ERROR_STATE_SPAWN));
    EXPECT_FALSE(menu->active);
    // This answer is also needed for the replay check below: with the dialog still open, the next
    // message would be ignored and the old text would remain.
    Dialog2::instance->Response(true);
    EXPECT_TRUE(menu->active) << "its answer shows the menu again";

    // This build saves no replays yet: the button says so.
    ui.SaveReplay();
    EXPECT_EQ(Dialog2::instance->TEXT_message->label->text, Language::Message(Language::NOT_BUILT));
    Dialog2::instance->Response(true);
    EXPECT_TRUE(menu->active);
}

TEST_F(NameDialogTest, DisconnectClosesTheOpenDialogAndOffersToReconnect) {
    bool reconnected = false;
    ui.operations.reconnect = [&reconnected] { reconnected = true; };
    // ShowDialog does not replace an open dialog, so finding id 6 afterwards shows that 42 was
    // closed before the disconnect message was shown.
    Dialog2::instance->ShowDialog(42, "something", "OK", "");
    ui.OnMultiplayerDisconnect();
    EXPECT_TRUE(ui.coll->active);
    EXPECT_EQ(Dialog2::instance->dialogID, 6);
    EXPECT_EQ(Dialog2::instance->TEXT_message->label->text,
              Language::Message(Language::DISCONNECTED));
    // Accepting dialog 6 is what calls the reconnect operation.
    Dialog2::instance->Response(true);
    EXPECT_TRUE(reconnected);
}

}  // namespace
}  // namespace stackmate
