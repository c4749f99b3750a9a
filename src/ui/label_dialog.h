#pragma once

#include "game/message_dialog.h"
#include "platform/node.h"

namespace stackmate {

// The message dialog of a scene, drawn with the canvas widgets of today: a panel with the
// message, an accept and a decline button (each shown when it has a label) and a busy mark,
// over a dimming layer that catches the board's input.
class LabelDialog : public platform::Node::Attachment, public MessageDialog {
  public:
    // Builds the dialog's nodes under `canvas` (hidden until a dialog is shown).
    explicit LabelDialog(platform::Node* canvas);
    // The online client forgets a dialog that goes with its scene.
    ~LabelDialog() override;

    void ShowDialog(int id, const std::string& message, const std::string& accept,
                    const std::string& decline, bool load, bool useInput) override;
    void Response(bool confirm) override;
    int DialogID() const override { return dialogID_; }
    void SetListener(Listener listener) override { listener_ = std::move(listener); }

    platform::Node* Root() const { return dim_; }

  private:
    platform::Node* dim_ = nullptr;
    platform::Node* text_ = nullptr;
    platform::Node* accept_ = nullptr;
    platform::Node* decline_ = nullptr;
    platform::Node* busy_ = nullptr;
    int dialogID_ = -1;
    Listener listener_;
};

}  // namespace stackmate
