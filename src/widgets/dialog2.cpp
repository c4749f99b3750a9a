/*
 * Shows one modal dialog at a time, with a message, up to two buttons, an optional text field and
 * a loading sign. Build creates the nodes hidden, ShowDialog fills them in, and each way of
 * answering ends in Response, which closes the dialog and reports its id, the answer and the text.
 * The dialog id doubles as the open state, with -1 for closed. The black backdrop fades over
 * several frames in StepFade, while the panel appears and disappears at once.
 */
#include "widgets/dialog2.h"

#include <algorithm>

#include "platform/engine.h"
#include "widgets/input_field.h"
#include "widgets/style.h"
#include "widgets/text_anim.h"

namespace stackmate {

using platform::Node;

Dialog2* Dialog2::instance = nullptr;

namespace {
constexpr float PANEL_WIDTH = 480;
constexpr float MESSAGE_HEIGHT = 200;

void SetCaption(Clickable* button, const std::string& text) {
    if (button == nullptr) return;
    // An empty caption hides the button, which is how callers ask for a dialog with one button or
    // none.
    button->node->active = !text.empty();
    if (button->node->ChildCount() > 0 && button->node->Child(0)->label)
        button->node->Child(0)->label->text = text;
}
}  // namespace

Dialog2::Dialog2() : request_(std::make_shared<FPSController>("Dialog2", this)) {
    if (instance == nullptr) instance = this;
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(request_);
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) {
            // Unscaled time keeps the fade independent of the game's time scale.
            StepFade(platform::Engine::Get().time.unscaledDeltaTime);
            ConfirmByKey();
        });
}

void Dialog2::ConfirmByKey() {
    // Enter answers as the accept button would, and only when it is offered.
    if (!IsOpen() || !platform::Engine::Get().keys.Pressed(platform::KeyCommand::Confirm)) return;
    // A button hidden by an empty caption is not active, so the key cannot accept a dialog that
    // offers no accept button.
    if (BUTTON_accept != nullptr && BUTTON_accept->node->ActiveInHierarchy() &&
        BUTTON_accept->Interactable())
        Response(true);
}

// Gives back what the constructor registered; the frame callback and the request must not outlast
// the dialog.
Dialog2::~Dialog2() {
    if (instance == this) instance = nullptr;
    if (FPSManager::instance != nullptr) FPSManager::instance->RemoveRequest(request_);
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

Dialog2& Dialog2::Build(Node* canvas) {
    Node* dim = canvas->AddChild("Dialog2");
    dim->localPosition = {style::CANVAS_WIDTH / 2, style::CANVAS_HEIGHT / 2, 0};
    dim->image.emplace();
    // Wide enough for any window's margins around the canvas.
    dim->image->size = {style::CANVAS_WIDTH * 8, style::CANVAS_HEIGHT * 4};
    dim->image->tint = {0, 0, 0, 0};
    dim->pointer.emplace();
    dim->pointer->size = dim->image->size;
    // The empty handler takes pointer events on the backdrop and does nothing with them.
    dim->pointer->onEvent = [](const platform::PointerEvent&) {};
    dim->active = false;
    Dialog2& d = dim->Attach<Dialog2>();
    d.root = dim;

    d.panel = style::Box(dim, "panel", {}, {PANEL_WIDTH, 400}, style::PANEL);
    d.TEXT_message = style::Label(d.panel, "message", "", {0, 60, 0},
                                  {PANEL_WIDTH - 40, MESSAGE_HEIGHT}, style::BODY);
    Node* input = style::Box(d.panel, "input", {0, -60, 0}, {PANEL_WIDTH - 60, 52}, style::ROW);
    Node* inputText = style::Label(input, "text", "", {}, {PANEL_WIDTH - 80, 52}, style::BODY,
                                   style::TEXT, platform::TextAlign::Left);
    d.INPUT_text = &InputField::Make(inputText, {PANEL_WIDTH - 60, 52});
    d.INPUT_text->filter = IsNameCharacter;
    d.INPUT_text->OnSubmit.Subscribe([&d](const std::string&) { d.Response(true); });
    d.IMG_Load =
        style::Label(d.panel, "load", "...", {0, -60, 0}, {200, 52}, style::HEADING, style::ACCENT);
    TextAnim& anim = d.IMG_Load->Attach<TextAnim>();
    anim.label = d.IMG_Load;
    d.BUTTON_accept =
        &style::Button(d.panel, "accept", "", {0, -150, 0}, {200, style::BUTTON_HEIGHT},
                       style::PRIMARY, [&d] { d.Response(true); });
    d.BUTTON_decline =
        &style::Button(d.panel, "decline", "", {0, -150, 0}, {200, style::BUTTON_HEIGHT},
                       style::SECONDARY, [&d] { d.Response(false); });
    style::Layer(dim, style::DIALOG_ORDER);
    return d;
}

// Two buttons 200 wide at -115 and 115 leave a gap of 30 and stay inside the 480 wide panel.
// Otherwise both sit in the middle, where at most one is visible.
void Dialog2::Layout(bool twoButtons, bool input, bool load) {
    const float buttonsY = -150;
    if (twoButtons) {
        BUTTON_accept->node->localPosition = {-115, buttonsY, 0};
        BUTTON_decline->node->localPosition = {115, buttonsY, 0};
    } else {
        BUTTON_accept->node->localPosition = {0, buttonsY, 0};
        BUTTON_decline->node->localPosition = {0, buttonsY, 0};
    }
    // The parent is the box around the field, so hiding it hides the frame and the text together.
    if (INPUT_text != nullptr) INPUT_text->node->Parent()->active = input;
    if (IMG_Load != nullptr) {
        IMG_Load->active = load;
        // The sign normally takes the field's place at -60 and moves down to -105 when the field
        // is shown.
        IMG_Load->localPosition = {0, input ? -105.0f : -60.0f, 0};
    }
}

void Dialog2::ShowDialog(int id, const std::string& message, const std::string& accept,
                         const std::string& decline, bool load, bool useInput) {
    // A request made while another dialog is open is dropped, not queued.
    if (dialogID != -1) return;
    Fade(true);
    dialogID = id;
    if (TEXT_message != nullptr) TEXT_message->label->text = message;
    SetCaption(BUTTON_accept, accept);
    SetCaption(BUTTON_decline, decline);
    Layout(!accept.empty() && !decline.empty(), useInput, load);
    if (IMG_Load != nullptr && load) {
        IMG_Load->label->text = "...";
        if (TextAnim* anim = IMG_Load->Get<TextAnim>()) anim->StartAnim();
    }
    if (INPUT_text != nullptr) {
        // Cleared every time so that text typed in an earlier dialog does not come back.
        INPUT_text->SetText("");
        if (useInput) INPUT_text->Focus();
    }
}

// The id is saved and reset, and the fade started, before listeners run. A listener can therefore
// open the next dialog from its handler; with the old id still set, ShowDialog would return at
// once.
void Dialog2::Response(bool confirm) {
    const int id = dialogID;
    dialogID = -1;
    std::string text;
    // Text is reported only when the field was shown; otherwise the listeners get an empty string.
    if (INPUT_text != nullptr && INPUT_text->node->Parent()->active) text = INPUT_text->Text();
    if (INPUT_text != nullptr) INPUT_text->Blur();
    Fade(false);
    OnDialogResponse(id, confirm, text);
}

// Sets the target only; StepFade moves the opacity towards it. With no root there is nothing to
// draw, so the opacity jumps straight there.
void Dialog2::Fade(bool fade) {
    target_ = fade ? DIM_OPACITY : 0;
    if (root == nullptr) {
        opacity_ = target_;
        return;
    }
    // The dimmer catches input while shown; the panel shows at once, the black fades.
    root->active = true;
    // Input is released as soon as closing begins, while the black is still fading.
    root->pointer->enabled = fade;
    if (panel != nullptr) panel->active = fade;
    // The frame request is held for the fade, and StepFade lets it go on reaching the target.
    request_->Hold(true);
}

void Dialog2::StepFade(float dt) {
    if (root == nullptr || opacity_ == target_) return;
    // A frame lasting a quarter of FADE_SECONDS moves the opacity by a quarter of DIM_OPACITY.
    const float step = DIM_OPACITY * dt / FADE_SECONDS;
    // The clamp makes the opacity land exactly on the target, which the equality tests here depend
    // on. Reopening during a fade-out climbs from the current value without a jump.
    opacity_ = target_ > opacity_ ? std::min(target_, opacity_ + step)
                                  : std::max(target_, opacity_ - step);
    root->image->tint.a = opacity_;
    if (opacity_ == target_) {
        request_->Hold(false);
        // The root stays active until the black is gone, as switching it off in Fade would cut the
        // fade short.
        if (target_ == 0) root->active = false;
    }
}

}  // namespace stackmate
