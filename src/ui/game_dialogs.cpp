/*
 * Builds the game scene's save buttons and name-entry dialog, and ties their actions to the game.
 * BuildGameDialogs creates the nodes and stores them in the UserInterface, whose methods the
 * buttons call; ConnectGameDialogs fills the operations there with calls into the GameManager. The
 * buttons thus need no knowledge of the controller, and both objects must outlive the callbacks,
 * which hold them by pointer or reference.
 */
#include "ui/game_dialogs.h"

#include "game/game_manager.h"
#include "scene/user_interface.h"
#include "settings/language.h"
#include "widgets/dialog2.h"
#include "widgets/input_field.h"
#include "widgets/style.h"

namespace stackmate {

using platform::Node;

namespace {
constexpr int NAME_DIALOG_ORDER = 800;
constexpr float DIALOG_WIDTH = 460;
}  // namespace

void BuildGameDialogs(Node* canvas, UserInterface& ui) {
    // The in-game menu's save row, under its buttons.
    if (ui.MENU_GameEnded != nullptr) {
        Node* row =
            style::Box(ui.MENU_GameEnded, "MENU_Save", {0, -250, 0}, {440, 70}, style::PANEL);
        // Three buttons of 140 with 5 between them take 430 of the row's 440; the outer two sit
        // 145 from the middle.
        const float w = 140;
        ui.BUTTON_SaveReplay =
            style::Button(
                row, "BUTTON_SaveReplay", Language::Message(Language::SAVE_REPLAY),
                {-(w + 5), 0, 0}, {w, 48}, style::SECONDARY, [&ui] { ui.SaveReplay(); },
                style::SMALL)
                .node;
        ui.BUTTON_SaveFormation1 =
            style::Button(
                row, "BUTTON_SaveFormation1", Language::Message(Language::WHITE_FORMATION),
                {0, 0, 0}, {w, 48}, style::SECONDARY, [&ui] { ui.Saveformation(0); }, style::SMALL)
                .node;
        ui.BUTTON_SaveFormation2 =
            style::Button(
                row, "BUTTON_SaveFormation2", Language::Message(Language::BLACK_FORMATION),
                {w + 5, 0, 0}, {w, 48}, style::SECONDARY, [&ui] { ui.Saveformation(1); },
                style::SMALL)
                .node;
        // One above the menu's own order, so the row is drawn over its panel.
        style::Layer(row, ui.MENU_GameEnded->sortingOrder + 1);
    }

    Node* dialog = style::Box(canvas, "DIALOG", {style::CANVAS_WIDTH / 2, 560, 0},
                              {DIALOG_WIDTH, 300}, style::PANEL);
    ui.DIALOG = dialog;
    ui.DIALOG_TITLE =
        style::Label(dialog, "title", "", {0, 105, 0}, {DIALOG_WIDTH - 40, 50}, style::HEADING);
    // Two lines: the refusals ("This name is already taken. …") are longer than the prompts.
    // Room for two lines also where a small window draws the font at a few pixels.
    ui.DIALOG_DESCRIPTION = style::Label(dialog, "description", "", {0, 56, 0},
                                         {DIALOG_WIDTH - 40, 48}, style::SMALL, style::MUTED);
    Node* field = style::Box(dialog, "field", {0, 0, 0}, {DIALOG_WIDTH - 60, 56}, style::ROW);
    Node* text = style::Label(field, "text", "", {}, {DIALOG_WIDTH - 80, 56}, style::BODY,
                              style::TEXT, platform::TextAlign::Left);
    // The input takes the size of the field box, 400 wide, while the text inside it is 380.
    ui.DIALOG_INPUTTEXT = &InputField::Make(text, {DIALOG_WIDTH - 60, 56});
    UserInterface* owner = &ui;
    // Submitting the text answers just as the Confirm button does, with true; Cancel is the one
    // that answers false.
    ui.DIALOG_INPUTTEXT->OnSubmit.Subscribe(
        [owner](const std::string&) { owner->OnResponse(true); });
    ui.BUTTON_Confirm = style::Button(dialog, "BUTTON_Confirm", Language::Message(Language::SAVE),
                                      {-110, -95, 0}, {190, style::BUTTON_HEIGHT}, style::PRIMARY,
                                      [owner] { owner->OnResponse(true); })
                            .node;
    ui.BUTTON_Cancel = style::Button(dialog, "BUTTON_Cancel", Language::Message(Language::CANCEL),
                                     {110, -95, 0}, {190, style::BUTTON_HEIGHT}, style::SECONDARY,
                                     [owner] { owner->OnResponse(false); })
                           .node;
    style::Layer(dialog, NAME_DIALOG_ORDER);
    // Built hidden, since the title and description are still empty here.
    dialog->active = false;

    Dialog2::Build(canvas);
}

void ConnectGameDialogs(UserInterface& ui, GameManager& game) {
    // The lambdas copy this pointer, not the controller, so each call sees the game's state at
    // that moment; the game has to live as long as ui may call them.
    GameManager* g = &game;
    // The index f is passed through unchanged; the save buttons above use 0 for the white
    // formation and 1 for the black.
    ui.operations.canSaveFormation = [g](int f) { return g->CanSaveFormation(f); };
    ui.operations.formationExists = [g](int f) { return g->FormationExists(f); };
    ui.operations.saveFormation = [g](int f, const std::string& name) {
        return g->SaveFormation(f, name);
    };
    ui.operations.canSaveReplay = [g] { return g->CanSaveReplay(); };
    ui.operations.saveReplay = [g](const std::string& name) { return g->SaveReplay(name); };
    ui.operations.canSaveChallenge = [g] { return g->BUILDMODE_CanSaveChallenge(); };
    ui.operations.saveChallenge = [g](const std::string& name) {
        return g->BUILDMODE_SaveChallenge(name);
    };
    ui.operations.lastWriteError = [g] { return g->LastWriteError(); };
}

}  // namespace stackmate
