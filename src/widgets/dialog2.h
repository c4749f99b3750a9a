#pragma once

#include <memory>
#include <string>

#include "platform/fps_manager.h"
#include "platform/node.h"
#include "widgets/event.h"

namespace stackmate {

class Clickable;
class InputField;

// The message dialog: one numbered message at a time with up to two buttons, an optional busy
// indicator and an optional text field, over the screen dimmed to black at 0.847 (fading in and
// out) that catches every touch. The answer goes, with the dialog's number, to every listener.
// A request while a dialog is open is ignored. Each scene builds its own; the one of the
// current scene is `instance`.
class Dialog2 : public platform::Node::Attachment {
  public:
    static Dialog2* instance;
    static constexpr float DIM_OPACITY = 0.847f;
    static constexpr float FADE_SECONDS = 0.2f;

    Dialog2();
    ~Dialog2() override;
    // Builds the dialog's nodes under `canvas` (a screen-space node) and attaches the dialog.
    static Dialog2& Build(platform::Node* canvas);

    void ShowDialog(int id, const std::string& message, const std::string& accept,
                    const std::string& decline, bool load = false, bool useInput = false);
    void Response(bool confirm);
    void Fade(bool fade);
    bool IsOpen() const { return dialogID != -1; }

    int dialogID = -1;
    // (dialog id, answer, the text field's text or "").
    Event<int, bool, std::string> OnDialogResponse;

    platform::Node* root = nullptr;  // the dimmer; the panel is its child
    platform::Node* panel = nullptr;
    platform::Node* TEXT_message = nullptr;
    Clickable* BUTTON_accept = nullptr;
    Clickable* BUTTON_decline = nullptr;
    InputField* INPUT_text = nullptr;
    platform::Node* IMG_Load = nullptr;

  private:
    void Layout(bool twoButtons, bool input, bool load);
    void StepFade(float dt);
    void ConfirmByKey();
    float opacity_ = 0, target_ = 0;
    std::shared_ptr<FPSController> request_;
};

}  // namespace stackmate
