/*
 * Builds one hidden dialog under the canvas and reuses it for each message. ShowDialog fills and
 * shows it; both buttons lead to Response, which hides it and passes the id and the answer to the
 * listener. The shared state is dialogID_: -1 means free, and any other value makes ShowDialog
 * ignore new requests until a response comes.
 */
#include "ui/label_dialog.h"

#include "online/multiplayer.h"
#include "platform/input.h"
#include "platform/rich_text.h"
#include "ui/game_scene_nodes.h"

namespace stackmate {

namespace {

constexpr int DIALOG_ORDER = 300;
constexpr platform::Color DIM_COLOR{0, 0, 0, 0.847f};
constexpr platform::Color PANEL_COLOR{0.12f, 0.12f, 0.14f, 0.96f};
constexpr platform::Color TEXT_COLOR{0.95f, 0.95f, 0.95f, 1};

void SetButtonText(platform::Node* button, const std::string& text) {
    // An empty caption hides the button, so a message can offer two answers, one or none.
    button->active = !text.empty();
    if (platform::Node* label = button->Find("text"); label != nullptr && label->label)
        label->label->text = platform::EscapeRichText(text);
}

}  // namespace

LabelDialog::LabelDialog(platform::Node* canvas) {
    const platform::Vec2 canvasSize = platform::PointerInput::kCanvasSize;
    dim_ = canvas->AddChild("Dialog2");
    dim_->localPosition = {canvasSize.x / 2, canvasSize.y / 2, 0};
    dim_->sortingOrder = DIALOG_ORDER;
    dim_->image.emplace();
    dim_->image->tint = DIM_COLOR;
    // Twice the canvas size around its centre, so the dimming reaches half a canvas past each
    // edge.
    dim_->image->size = {canvasSize.x * 2, canvasSize.y * 2};
    dim_->pointer.emplace();
    dim_->pointer->size = dim_->image->size;
    dim_->pointer->onEvent = [](const platform::PointerEvent&) {};  // catches the input
    dim_->active = false;

    platform::Node* panel = dim_->AddChild("panel");
    panel->sortingOrder = DIALOG_ORDER + 1;
    panel->image.emplace();
    panel->image->tint = PANEL_COLOR;
    panel->image->size = {460, 240};
    text_ = AddLabel(panel, "message", {0, 45, 0}, {430, 110}, 22, TEXT_COLOR);
    text_->sortingOrder = DIALOG_ORDER + 2;
    busy_ = AddLabel(panel, "busy", {0, -15, 0}, {430, 30}, 22, TEXT_COLOR);
    busy_->sortingOrder = DIALOG_ORDER + 2;
    busy_->label->text = "...";
    accept_ = AddButton(panel, "accept", "", {-110, -80, 0}, {190, 54}, DIALOG_ORDER + 2,
                        [this] { Response(true); });
    decline_ = AddButton(panel, "decline", "", {110, -80, 0}, {190, 54}, DIALOG_ORDER + 2,
                         [this] { Response(false); });
}

LabelDialog::~LabelDialog() {
    // Clears the pointer only while it still refers to this dialog, so another one set since then
    // stays registered.
    if (Multiplayer::instance != nullptr && Multiplayer::instance->dialog == this)
        Multiplayer::instance->dialog = nullptr;
}

void LabelDialog::ShowDialog(int id, const std::string& message, const std::string& accept,
                             const std::string& decline, bool load, bool useInput) {
    (void)useInput;  // no dialog of the online match asks for text
    // A request made while a dialog is open is dropped, not queued.
    if (dialogID_ != -1) return;
    dialogID_ = id;
    text_->label->text = message;
    SetButtonText(accept_, accept);
    SetButtonText(decline_, decline);
    busy_->active = load;
    dim_->active = true;
}

void LabelDialog::Response(bool confirm) {
    const int id = dialogID_;
    if (id == -1) return;
    // Freed before the listener runs, so the listener can open the next dialog from inside its
    // call.
    dialogID_ = -1;
    dim_->active = false;
    if (listener_) listener_(id, confirm, "");
}

}  // namespace stackmate
