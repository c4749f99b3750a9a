// The appearance screen driven headless: stored choices shown, previewed, saved and applied by
// the next game; the back key; the option row's scrolling.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/game_manager.h"
#include "platform/preference_store.h"
#include "scene/looks.h"
#include "scene/piece_nodes.h"
#include "scene/table.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "support/headless_test.h"
#include "ui/customise.h"
#include "ui/customise_scene.h"
#include "ui/game_scene_builder.h"
#include "ui/menu_scene.h"
#include "ui/start_menu.h"
#include "widgets/radio_button.h"
#include "widgets/scroll_area.h"
#include "widgets/select_button.h"

namespace stackmate {
namespace {

using platform::Node;

// Starts the program on the appearance screen and works it through taps or direct calls. Stored
// choices have to be set before Open(), which shows them; `screen` belongs to the loaded scene and
// has to be fetched again after the scene is loaded anew.
class CustomiseTest : public test::HeadlessTest {
  protected:
    // Returns void because the ASSERT macros leave the enclosing function with a plain return.
    void Open() {
        StartOptions options;
        options.customise = true;
        StartProgram(engine, options);
        ASSERT_EQ(engine.scenes.CurrentIndex(), CUSTOMISE_SCENE);
        screen = engine.scenes.Current()->root.FindAttached<Customise>();
        ASSERT_NE(screen, nullptr);
    }
    // Steps the engine once after the tap, so the caller can check the result at once. Callers
    // that expect another scene step once more before they look at the current index.
    void Click(const std::string& name) {
        Node* node = engine.scenes.Current()->root.Find(name);
        ASSERT_NE(node, nullptr) << name;
        engine.Tap(engine.ScreenPointOf(*node));
        engine.Step();
    }
    // Reads the preference store and not the screen, which tells a saved choice from one that is
    // only previewed.
    int Stored(const char* key) const { return engine.preferences->GetInt(key); }
    // The label counts from 1: option 2 reads "3 / " and then the number of options.
    std::string Chosen() const { return screen->CUSTOMISE_SelectedElement->label->text; }
    // The picture of the preview piece with picture index `index`.
    std::string PreviewPiece(int index) const {
        // The preview's nodes are named after their picture index, so the number itself is the
        // name to find.
        return screen->pieces->Find(std::to_string(index))->image->picture;
    }
    // A marker's picture hangs on its first child, not on the marker node.
    static platform::Color Tint(const Node* marker) { return marker->Child(0)->image->tint; }
    // Takes the expected tint from the look table, so a changed colour there needs no change here.
    // The check on the result keeps a missing look from passing as the style's initial tint.
    static platform::Color LookTint(MarkerKind kind, int n) {
        MarkerStyle style;
        EXPECT_TRUE(FindMarkerLook(kind, n, style));
        return style.tint;
    }

    Customise* screen = nullptr;
};

TEST_F(CustomiseTest, OpensOnTheStoredChoicesWithTheBoardCategoryShown) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_TABLE_MATERIAL, 2);
    engine.preferences->SetInt(Preferences::KEY_PIECE_SKIN, 1);  // stored from 1: option 0
    engine.preferences->SetInt(Preferences::KEY_MARKER_MOVE, 3);
    Open();
    EXPECT_EQ(screen->RADIO_Table->GetOption(), 2);
    EXPECT_EQ(screen->RADIO_PieceSkin->GetOption(), 0);
    EXPECT_EQ(screen->table->image->picture, BoardPictureId(2, 9));
    // The picture set has the stored number, not the option's: stored 1 is option 0 and draws set
    // 1.
    EXPECT_EQ(PreviewPiece(0), PiecePictureId(1, 0)) << "picture set 1";
    EXPECT_EQ(PreviewPiece(14), PiecePictureId(1, 14));
    // moveTargets runs parallel to the children of MARKER_Move, so one index serves both. Capture
    // markers are passed over; the option's tint is expected on the others only.
    for (size_t i = 0; i < screen->MARKER_Move->ChildCount(); ++i)
        if (screen->moveTargets[i] != MarkerTarget::Capture) {
            EXPECT_EQ(Tint(screen->MARKER_Move->Child(i)), LookTint(MarkerKind::Move, 3));
        }
    EXPECT_EQ(screen->activeRadio, screen->RADIO_Table);
    EXPECT_TRUE(screen->CUSTOMISE_Object[Customise::TABLE]->active);
    EXPECT_FALSE(screen->CUSTOMISE_Object[Customise::PIECE_SKIN]->active);
    EXPECT_EQ(Chosen(), "3 / " + std::to_string(BOARD_LOOKS));
    // The number of options that fit whole: a width of 300.5 is cut to 300, and 300 / 65 gives 4.
    EXPECT_EQ(screen->MIN_SCROLL_ELEMENTS, static_cast<int>(screen->scrollRect->width) / 65);
}

TEST_F(CustomiseTest, EachCategoryPreviewsItsOptionsThroughTheScreensControls) {
    Preferences::Init();
    Open();
    // Pieces: the next picture set on every preview piece.
    Click("SELECT_Object/right");
    // The screen opens on the board category, so one step to the right reaches the piece skins and
    // must hide the board's row.
    EXPECT_EQ(screen->activeRadio, screen->RADIO_PieceSkin);
    EXPECT_FALSE(screen->CUSTOMISE_Object[Customise::TABLE]->active);
    Click("BUTTON_Next");
    // One step on from option 0 is option 1, which draws picture set 2 and reads as 2 on the
    // label.
    EXPECT_EQ(PreviewPiece(12 + 14), PiecePictureId(2, 26));
    EXPECT_EQ(Chosen(), "2 / " + std::to_string(PIECE_SKINS));
    // Each marker kind: its option tapped in the row restyles its preview markers only.
    struct Case {
        // The preview nodes are collected once, before the loop; changing category or option
        // restyles them in place, so the pointers stay good for each case.
        int category;
        MarkerKind kind;
        std::vector<Node*> markers;
    };
    const std::vector<Case> cases = {
        {Customise::MARKER_SELECTED, MarkerKind::Select, screen->MARKER_Selected},
        {Customise::MARKER_LASTMOVE, MarkerKind::LastMove, screen->MARKER_LastMove},
        {Customise::MARKER_MOVE, MarkerKind::Move, {screen->MARKER_Move->Child(0)}},
        {Customise::MARKER_ATTACKED, MarkerKind::Attacked, {screen->MARKER_Attacked->Child(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        screen->SELECT_Object->SetButton(c.category);
        ASSERT_EQ(screen->activeRadio, screen->Radio(c.category));
        // The selection marker is the witness that other kinds leave it alone. It is read anew in
        // each round, because the first case changes it.
        const platform::Color otherBefore = Tint(screen->MARKER_Selected[0]);
        // The option nodes are named from 0, so option1 is the second one and the label below
        // reads 2.
        Click("CUSTOMISE_Object" + std::to_string(c.category) + "/option1");
        EXPECT_EQ(screen->activeRadio->GetOption(), 1);
        EXPECT_EQ(Chosen(), "2 / " + std::to_string(MarkerLookCount(c.kind)));
        for (Node* marker : c.markers)
            EXPECT_EQ(Tint(marker), LookTint(c.kind, 1));
        if (c.kind != MarkerKind::Select) {
            EXPECT_EQ(Tint(screen->MARKER_Selected[0]), otherBefore) << "only its own kind";
        }
    }
    MarkerStyle look;
    ASSERT_TRUE(FindMarkerLook(MarkerKind::Select, 1, look));
    // The loop compared tints alone, so the picture is checked here. The selection marker still
    // has option 1 from the first round, as the later rounds must not touch it.
    EXPECT_EQ(screen->MARKER_Selected[0]->Child(0)->image->picture, look.picture);
    // The move markers' preview shows a capture and a stack as the game does.
    screen->SELECT_Object->SetButton(Customise::MARKER_MOVE);
    // The loop left this category on option 1; going back to 0 makes the preview redraw with the
    // look fetched next.
    screen->CUSTOMISE_SetOption(0);
    ASSERT_TRUE(FindMarkerLook(MarkerKind::Move, 0, look));
    for (size_t i = 0; i < screen->moveTargets.size(); ++i) {
        const MarkerTarget t = screen->moveTargets[i];
        // One look holds three pictures, and the target under each marker decides which is drawn:
        // capture, stack, or the plain one for anything else.
        EXPECT_EQ(screen->MARKER_Move->Child(i)->Child(0)->image->picture,
                  t == MarkerTarget::Capture ? look.capturePicture
                  : t == MarkerTarget::Stack ? look.stackPicture
                                             : look.picture);
    }
}

TEST_F(CustomiseTest, AMarkerOptionWithoutALookLeavesThePreviewUnchanged) {
    Preferences::Init();
    Open();
    const platform::Color before = Tint(screen->MARKER_LastMove[0]);
    // The looks are numbered from 0, so the count itself is the first index past the end, and -1
    // is the one before the start.
    screen->CustomiseMarkerLastMove(0, MarkerLookCount(MarkerKind::LastMove));
    screen->CustomiseMarkerLastMove(0, -1);
    EXPECT_EQ(Tint(screen->MARKER_LastMove[0]), before);
}

// Stored values outside the options (a hand-edited or damaged store, the int's very ends
// included) select the nearest option; none may wrap round to the other end.
TEST_F(CustomiseTest, StoredValuesOutsideTheOptionsSelectTheNearestOption) {
    struct Case {
        int stored;
        bool last;  // the last option rather than the first
    };
    // A piece skin is stored one above its option, so taking 1 from INT_MIN would overflow, and
    // from INT_MIN + 1 it lands exactly on INT_MIN. For the same reason 0 is below the skins'
    // range, though it is the first option of the board and the markers.
    const Case cases[] = {{INT_MIN, false}, {INT_MIN + 1, false}, {-7, false},
                          {0, false},       {INT_MAX, true},      {1000, true}};
    for (const Case c : cases) {
        // Each round sets the store up and starts the program again, so no choice carries over
        // from the case before.
        Preferences::Init();
        for (const char* key : {Preferences::KEY_PIECE_SKIN, Preferences::KEY_TABLE_MATERIAL,
                                Preferences::KEY_MARKER_MOVE})
            engine.preferences->SetInt(key, c.stored);
        Open();
        for (const RadioButton* radio :
             {screen->RADIO_PieceSkin, screen->RADIO_Table, screen->RADIO_MARKER_Move}) {
            // A radio's options are the children of its node, so the last index follows the row
            // and needs no constant here.
            const int last = static_cast<int>(radio->node->ChildCount()) - 1;
            EXPECT_EQ(radio->GetOption(), c.last ? last : 0) << c.stored;
        }
    }
}

TEST_F(CustomiseTest, BackDiscardsUnsavedChoicesAndStaysOpen) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_TABLE_MATERIAL, 1);
    Open();
    screen->CUSTOMISE_SetOption(0);
    // Moving to another category leaves the board's unsaved choice behind a hidden row. Back must
    // therefore reset the categories that are not shown as well as the current one.
    screen->SELECT_Object->SetButton(Customise::MARKER_ATTACKED);
    screen->CUSTOMISE_SetOption(0);
    engine.Device().PressBack();
    engine.Step();
    // The second step lets a scene change asked for during the first one show up in the check
    // below.
    engine.Step();
    EXPECT_EQ(engine.scenes.CurrentIndex(), CUSTOMISE_SCENE);
    EXPECT_EQ(screen->RADIO_Table->GetOption(), 1);
    EXPECT_EQ(screen->table->image->picture, BoardPictureId(1, 9));
    // This test never sets the marker's key, so the expected option is read from the store.
    EXPECT_EQ(screen->RADIO_MARKER_Attacked->GetOption(), Stored(Preferences::KEY_MARKER_ATTACKED));
    EXPECT_EQ(Stored(Preferences::KEY_TABLE_MATERIAL), 1);
}

TEST_F(CustomiseTest, SavedChoicesAreStoredAndTheNextGameAppliesThem) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
    Open();
    const int look = BOARD_LOOKS - 1, skin = PIECE_SKINS - 1;
    screen->CUSTOMISE_SetOption(look);
    screen->SELECT_Object->SetButton(Customise::PIECE_SKIN);
    screen->CUSTOMISE_SetOption(skin);
    // The four options differ from each other, so a choice stored under another marker's key, or
    // applied to another marker, fails a check.
    const std::array<int, 4> markers = {3, 0, 2, 1};
    for (int k = 0; k < 4; ++k) {
        // Relies on the four marker categories being numbered in a row from MARKER_SELECTED, in
        // the order selected, last move, move, attacked: k = 2 sets the move markers to option 2.
        screen->SELECT_Object->SetButton(Customise::MARKER_SELECTED + k);
        screen->CUSTOMISE_SetOption(markers[k]);
    }
    Click("BUTTON_Save");
    engine.Step();
    EXPECT_EQ(engine.scenes.CurrentIndex(), MENU_SCENE);
    EXPECT_EQ(Stored(Preferences::KEY_TABLE_MATERIAL), look);
    EXPECT_EQ(Stored(Preferences::KEY_PIECE_SKIN), skin + 1);
    EXPECT_EQ(Stored(Preferences::KEY_MARKER_SELECT), markers[0]);
    EXPECT_EQ(Stored(Preferences::KEY_MARKER_LASTMOVE), markers[1]);
    EXPECT_EQ(Stored(Preferences::KEY_MARKER_MOVE), markers[2]);
    EXPECT_EQ(Stored(Preferences::KEY_MARKER_ATTACKED), markers[3]);

    // The mode is set before the scene is loaded, so the new game already starts with it.
    GameSettings::instance->SetGameMode(VERSUS_PLAYER);
    engine.scenes.LoadSceneNow(GAME_SCENE);
    GameManager* game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    Node& root = engine.scenes.Current()->root;
    EXPECT_EQ(root.Find("Board")->image->picture, BoardPictureId(look, 9));
    const PieceNodes& pieces = *root.Find("Pieces")->Get<PieceNodes>();
    // A new game still has pieces waiting to be placed; the first one stands for all, and its own
    // picture index tells which picture of the skin to expect.
    const Piece* piece = game->Pieces(PieceContainer::UNPLACED).front();
    EXPECT_EQ(pieces.NodeOf(piece)->image->picture,
              PiecePictureId(skin + 1, piece->PictureIndex()));
    const Table& table = *root.Find("Table")->Get<Table>();
    EXPECT_EQ(Tint(table.MARKER_select), LookTint(MarkerKind::Select, markers[0]));
    EXPECT_EQ(Tint(table.MARKERS_lastMove[1]), LookTint(MarkerKind::LastMove, markers[1]));
    // The move and attacked markers are compared through their template style, while the two kinds
    // above are compared through nodes.
    EXPECT_EQ(table.MARKER_moves.templateStyle.tint, LookTint(MarkerKind::Move, markers[2]));
    EXPECT_EQ(table.MARKER_attacked.templateStyle.tint, LookTint(MarkerKind::Attacked, markers[3]));
}

// The main menu's entry and the settings panel's button both open the screen (no message in
// its place), and its back button returns to the menu without saving.
TEST_F(CustomiseTest, TheMenuAndTheSettingsPanelOpenTheScreenAndItsBackButtonReturnsWithoutSaving) {
    Preferences::Init();
    engine.preferences->SetInt(Preferences::KEY_AGREEMENT, 1);
    struct Case {
        int panel;
        std::string button;
    };
    const Case cases[] = {
        {StartMenu::MENU_MAIN, "MENU_Main/BUTTON_" + std::to_string(Language::APPEARANCE)},
        {StartMenu::MENU_SETTINGS, "MENU_Settings/BUTTON_Appearance"},
    };
    for (const Case& c : cases) {
        // A fresh start without the customise option, so the second case does not depend on where
        // the first one left the menu.
        StartProgram(engine, {});
        StartMenu::instance->ShowMenu(c.panel);
        Click(c.button);
        engine.Step();
        ASSERT_EQ(engine.scenes.CurrentIndex(), CUSTOMISE_SCENE) << c.button;
        // The scene was loaded again for this case, so a pointer from the case before must not be
        // used.
        screen = engine.scenes.Current()->root.FindAttached<Customise>();
        // An unsaved choice other than the stored 0: had the back button saved it, the store would
        // hold BOARD_LOOKS - 1.
        screen->CUSTOMISE_SetOption(BOARD_LOOKS - 1);
        Click("BUTTON_Back");
        engine.Step();
        EXPECT_EQ(engine.scenes.CurrentIndex(), MENU_SCENE) << c.button;
        EXPECT_EQ(Stored(Preferences::KEY_TABLE_MATERIAL), 0) << c.button;
    }
}

// The scroll position follows the chosen option once a row holds more options than fit.
TEST(CustomiseScrollTest, TheChosenOptionScrollsIntoView) {
    struct Case {
        int options, visible, chosen;
        float position;
    };
    // The expected position is the chosen index over the options that do not fit, held to 0 and 1:
    // with 10 options and 4 visible, option 3 gives 3 / 6 = 0.5, option 6 gives 1, and option 9
    // would give 1.5 and stays at 1. Three options in four places have nothing to scroll, so the
    // position is 0.
    const Case cases[] = {
        {10, 4, 3, 0.5f}, {10, 4, 0, 0}, {10, 4, 6, 1}, {10, 4, 9, 1}, {3, 4, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " options, " << c.chosen << " chosen");
        Node root("root");
        Node* row = root.AddChild("row");
        for (int i = 0; i < c.options; ++i)
            row->AddChild("option");
        RadioButton& radio = row->Attach<RadioButton>();
        // No scene is built here, so the nodes, the radio, the scroll area and the screen are
        // wired together by hand.
        radio.node = row;
        ScrollArea& area = root.Attach<ScrollArea>();
        area.node = &root;
        // Makes the area exactly as wide as the visible options, in agreement with the element
        // count given to the screen below.
        area.width = static_cast<float>(c.visible * Customise::OPTION_WIDTH);
        Customise screen;
        screen.scrollRect = &area;
        screen.MIN_SCROLL_ELEMENTS = c.visible;
        screen.CUSTOMISE_Object[Customise::TABLE] = row;
        screen.RADIO_Table = &radio;
        screen.SetOptions(-1, Customise::TABLE);
        screen.CUSTOMISE_SetOption(c.chosen);
        screen.CUSTOMISE_NextOption(0);
        EXPECT_FLOAT_EQ(area.HorizontalPosition(), c.position);
        EXPECT_TRUE(row->Child(c.chosen)->active) << "the chosen option is in view";
        int shown = 0;
        for (size_t i = 0; i < row->ChildCount(); ++i)
            shown += row->Child(i)->active ? 1 : 0;
        // Options outside the visible stretch are switched off: 4 of 10 stay active, while a row
        // of 3 shows all 3.
        EXPECT_EQ(shown, std::min(c.options, c.visible));
    }
}

}  // namespace
}  // namespace stackmate
