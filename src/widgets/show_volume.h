#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/node.h"
#include "widgets/slider_button.h"

namespace stackmate {

// Writes a slider's value into a label: through `format` when it is given, else as a decimal
// number (with `decimals` places).
class ShowVolume : public platform::Node::Attachment {
  public:
    platform::Node* text = nullptr;
    SliderButton* slider = nullptr;
    int decimals = 0;
    std::function<std::string(float)> format;

    void Show() {
        if (text == nullptr || slider == nullptr) return;
        if (!text->label) text->label.emplace();
        if (format) {
            text->label->text = format(slider->value());
            return;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                      static_cast<double>(slider->value()));
        // "-0" reads oddly for a value just below zero.
        text->label->text = std::string(buffer) == "-0" ? "0" : buffer;
    }
};

}  // namespace stackmate
