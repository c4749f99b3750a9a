/*
 * Steps through numbered options, showing each as a translated message, a number or a picture. The
 * public methods first call FirstUse to settle the option count, then update the label and image,
 * and the two that change the option also report it through OnChangeValue. While disabled, the
 * label shows a fixed message and no event is raised.
 */
#include "widgets/select_button.h"

#include "settings/language.h"

namespace stackmate {
namespace {
constexpr int NOT_AVAILABLE = 211;

void SetLabel(platform::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (!node->label) node->label.emplace();
    node->label->text = text;
}
}  // namespace

void SelectButton::FirstUse() {
    // A count set by the owner is kept, as is one derived earlier, so lists filled in later do not
    // change it. With numbers and no lists the owner must set it.
    if (maxOptions == 0)
        maxOptions = static_cast<int>(!msgid.empty() ? msgid.size() : sprites.size());
}

void SelectButton::ShowDisabled() {
    SetLabel(text, Language::Message(NOT_AVAILABLE));
}

void SelectButton::Show(int option) {
    if (numbers)
        SetLabel(text, std::to_string(option + 1));
    else if (option >= 0 && option < static_cast<int>(msgid.size()))
        SetLabel(text, Language::Message(msgid[option]));
    if (image != nullptr && option >= 0 && option < static_cast<int>(sprites.size())) {
        if (!image->image) image->image.emplace();
        image->image->picture = sprites[option];
    }
}

void SelectButton::SetButton(int selected) {
    FirstUse();
    // Stored even while disabled, so Disable(false) later shows this option.
    optionid = selected;
    if (disabled) {
        ShowDisabled();
        return;
    }
    Show(selected);
    // Both arguments carry the new option, so listeners cannot learn the previous one here.
    OnChangeValue(selected, selected);
}

void SelectButton::NextOption(int step) {
    FirstUse();
    if (disabled) {
        ShowDisabled();
        return;
    }
    if (maxOptions <= 0) return;
    if (norepeat && ((step > 0 && optionid + 1 == maxOptions) || (step < 0 && optionid == 0)))
        return;
    // In C++ the remainder of a negative number is not positive, hence the added maxOptions: from
    // option 0 of 4, step -1 gives -1, then 3, the last option.
    const int next = ((optionid + step) % maxOptions + maxOptions) % maxOptions;
    Show(next);
    // GetOption still returns the old option during this call, and the assignment below overrides
    // any option a listener sets.
    OnChangeValue(optionid, next);
    optionid = next;
}

void SelectButton::Disable(bool d) {
    FirstUse();
    disabled = d;
    if (d)
        ShowDisabled();
    else
        Show(optionid);
}

}  // namespace stackmate
