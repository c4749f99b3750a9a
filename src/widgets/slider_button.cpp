/*
 * Keeps a value between minVal and maxVal in step with the fill fraction in the bar's material.
 * Set goes from value to fraction and PointerAt from fraction to value; both write the bar through
 * SetProgress, which first gives it a copy of the template material.
 */
#include "widgets/slider_button.h"

#include <algorithm>

namespace stackmate {

platform::Node* SliderButton::Bar() const {
    return node != nullptr && node->ChildCount() > 0 ? node->Child(0) : nullptr;
}

void SliderButton::Wake() {
    woken_ = true;
    // Replaces the whole material, progress included, so changes to matType reach the bar only
    // through another Wake.
    if (platform::Node* bar = Bar()) bar->material = matType;
}

void SliderButton::SetProgress(float p) {
    if (!woken_) Wake();
    if (platform::Node* bar = Bar()) {
        if (!bar->material) bar->material.emplace();
        bar->material->floats["_Progress"] = p;
    }
}

float SliderButton::Progress() const {
    const platform::Node* bar = Bar();
    return bar != nullptr && bar->material ? bar->material->GetFloat("_Progress") : 0;
}

void SliderButton::Set(float v) {
    // std::clamp needs minVal not above maxVal. For a range of -40 to 0, the value -10 gives a
    // progress of 30 / 40 = 0.75.
    m_value = std::clamp(v, minVal, maxVal);
    SetProgress(maxVal > minVal ? (m_value - minVal) / (maxVal - minVal) : 0);
}

void SliderButton::PointerAt(float localX) {
    const float width = node != nullptr && node->pointer ? node->pointer->size.x : 0;
    if (width <= 0) return;
    // Local x is 0 in the middle, hence the 0.5: at width 200, x = 50 gives 0.75, and a drag past
    // either end stops there.
    const float p = std::clamp(localX / width + 0.5f, 0.0f, 1.0f);
    SetProgress(p);
    m_value = minVal + p * (maxVal - minVal);
}

}  // namespace stackmate
