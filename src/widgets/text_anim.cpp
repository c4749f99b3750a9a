/*
 * Redraws a label each frame with one character lifted by markup. The constructor hooks Step to
 * the engine's frame updates, StartAnim takes the copy of the text that Step draws from, and the
 * destructor undoes both registrations.
 */
#include "widgets/text_anim.h"

#include "platform/engine.h"

namespace stackmate {

TextAnim::TextAnim() : request_(std::make_shared<FPSController>("TextAnim", this)) {
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(request_);
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float dt) { Step(dt); });
}

TextAnim::~TextAnim() {
    if (FPSManager::instance != nullptr) FPSManager::instance->RemoveRequest(request_);
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

// Needs the plain text in the label, since Step later writes its markup there.
void TextAnim::StartAnim() {
    if (label == nullptr || !label->label || !label->ActiveInHierarchy()) return;
    text = platform::DecodeUtf8(label->label->text);
    i = 0;
    time = 0;
}

void TextAnim::Step(float dt) {
    const bool shown = label != nullptr && label->label && label->ActiveInHierarchy();
    request_->isHigh = shown && !text.empty();
    if (!request_->isHigh) return;
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (static_cast<int>(k) == i) out += "<voffset=0.4em>";
        platform::AppendUtf8(out, text[k]);
        if (static_cast<int>(k) == i) out += "</voffset>";
    }
    label->label->text = out;
    time += dt;
    // The clock runs over the whole pass, not per character: i = 3 moves on once time exceeds 0.3.
    if (time > DELAY * static_cast<float>(i)) ++i;
    if (i >= static_cast<int>(text.size())) {
        i = 0;
        time = 0;
    }
}

}  // namespace stackmate
