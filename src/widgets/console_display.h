#pragma once

#include <string>

#include "platform/node.h"

namespace stackmate {

// The developer console: a log panel (the text label's grandparent) toggled by its button, which
// stays hidden until EnableConsole. The first console is the shared one.
class ConsoleDisplay : public platform::Node::Attachment {
  public:
    static ConsoleDisplay* instance;
    platform::Node* TEXT_Debug = nullptr;
    bool consoleOpen = false;
    platform::Node* button = nullptr;

    ConsoleDisplay();
    ~ConsoleDisplay() override;
    void ShowConsole();
    void DebugMessage(const std::string& t);
    void EnableConsole();
};

}  // namespace stackmate
