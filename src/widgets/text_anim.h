#pragma once

#include <memory>
#include <string>

#include "platform/fps_manager.h"
#include "platform/node.h"

namespace stackmate {

// A wave over a label: one character after another is raised by 0.4 em, DELAY seconds each,
// over and over. It keeps the frame rate up while its label is shown.
class TextAnim : public platform::Node::Attachment {
  public:
    static constexpr float DELAY = 0.1f;
    platform::Node* label = nullptr;
    int i = 0;
    std::u32string text;
    float time = 0;

    TextAnim();
    ~TextAnim() override;
    void StartAnim();
    // One frame of `dt` seconds.
    void Step(float dt);

  private:
    std::shared_ptr<FPSController> request_;
};

}  // namespace stackmate
