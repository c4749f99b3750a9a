#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"

namespace stackmate {

// Clickable links in a label: a click on the text of <link=k> opens links[k] (followed by the
// current language's entry of languageVar with useLanguages) through the device's safe opener.
class TextHref : public platform::Node::Attachment {
  public:
    platform::Node* label = nullptr;
    std::vector<std::string> links;
    bool useLanguages = false;
    std::vector<std::string> languageVar;
    // Opens an address; the device's opener when empty (the menu tells the player of a failure).
    std::function<void(const std::string&)> open;

    // Gives the label a pointer area over its box routed to this object.
    static TextHref& Make(platform::Node* labelNode);
    // A click at `local`, a point of the label's frame (origin at the box centre, y up).
    // Returns the address opened, or "" when no link is there.
    std::string Click(platform::Vec2 local);
};

}  // namespace stackmate
