#pragma once

#include <cstdio>
#include <string>

#include "platform/node.h"
#include "widgets/slider_button.h"

namespace stackmate {

// Writes a slider's value as a decimal number (with `decimals` places) into a label.
class ShowVolume : public platform::Node::Attachment {
  public:
    platform::Node* text = nullptr;
    SliderButton* slider = nullptr;
    int decimals = 0;

    void Show() {
        if (text == nullptr || slider == nullptr) return;
        if (!text->label) text->label.emplace();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                      static_cast<double>(slider->value()));
        // "-0" reads oddly for a value just below zero.
        text->label->text = std::string(buffer) == "-0" ? "0" : buffer;
    }
};

}  // namespace stackmate
