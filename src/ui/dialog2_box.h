#pragma once

#include "game/message_dialog.h"
#include "platform/node.h"

namespace stackmate {

// The scene's message dialog (Dialog2) as the game controller and the online client call it.
// Attached to a node of the scene, it goes with the scene and then unhooks itself from the
// online client.
class Dialog2Box : public platform::Node::Attachment, public MessageDialog {
  public:
    ~Dialog2Box() override;
    void ShowDialog(int id, const std::string& message, const std::string& accept,
                    const std::string& decline, bool load, bool useInput) override;
    void Response(bool confirm) override;
    int DialogID() const override;
    void SetListener(Listener listener) override;

  private:
    int subscription_ = -1;
};

}  // namespace stackmate
