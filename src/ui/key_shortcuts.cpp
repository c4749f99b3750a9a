#include "ui/key_shortcuts.h"

#include "platform/engine.h"
#include "widgets/clickable.h"
#include "widgets/dialog2.h"

namespace stackmate {

bool PressButton(platform::Node* button) {
    if (button == nullptr || !button->ActiveInHierarchy() || !button->pointer ||
        !button->pointer->enabled)
        return false;
    Clickable* clickable = button->Get<Clickable>();
    if (clickable == nullptr || !clickable->Interactable()) return false;
    clickable->OnClick();
    return true;
}

KeyShortcuts::KeyShortcuts() {
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { Update(); });
}

KeyShortcuts::~KeyShortcuts() {
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void KeyShortcuts::Bind(platform::KeyCommand command, const char* buttonPath) {
    paths_[static_cast<std::size_t>(command)] = buttonPath;
}

void KeyShortcuts::Update() {
    if (root == nullptr || (Dialog2::instance != nullptr && Dialog2::instance->IsOpen())) return;
    const platform::KeyCommands& keys = platform::Engine::Get().keys;
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (paths_[i] != nullptr && keys.Pressed(static_cast<platform::KeyCommand>(i)))
            PressButton(root->Find(paths_[i]));
}

}  // namespace stackmate
