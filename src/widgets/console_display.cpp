/*
 * Shows and hides a log panel and appends messages to its text.
 */
#include "widgets/console_display.h"

#include "settings/format.h"

namespace stackmate {

ConsoleDisplay* ConsoleDisplay::instance = nullptr;

ConsoleDisplay::ConsoleDisplay() {
    // A later console leaves the shared pointer alone, and the destructor clears it only for the
    // console that holds it.
    if (instance == nullptr) instance = this;
}

ConsoleDisplay::~ConsoleDisplay() {
    if (instance == this) instance = nullptr;
}

void ConsoleDisplay::ShowConsole() {
    consoleOpen = !consoleOpen;
    // Each parent is checked in turn, so a label without a grandparent only flips the flag.
    platform::Node* panel = TEXT_Debug != nullptr && TEXT_Debug->Parent() != nullptr
                                ? TEXT_Debug->Parent()->Parent()
                                : nullptr;
    if (panel != nullptr) panel->active = consoleOpen;
}

void ConsoleDisplay::DebugMessage(const std::string& t) {
    if (TEXT_Debug == nullptr) return;
    if (!TEXT_Debug->label) TEXT_Debug->label.emplace();
    // The old text is kept and the message becomes its new last line.
    TEXT_Debug->label->text = Format("{0}{1}\n", {TEXT_Debug->label->text, t});
}

void ConsoleDisplay::EnableConsole() {
    if (button != nullptr) button->active = true;
}

}  // namespace stackmate
