/*
 * Turns key commands and the back key into button presses, polled once per frame update. Update
 * looks up the bound paths below root and hands each node to PressButton, which applies the same
 * conditions as a pointer press and reports whether the click went through. The back key relies on
 * that result to stop at the first button that answered.
 */
#include "ui/key_shortcuts.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "widgets/clickable.h"
#include "widgets/dialog2.h"

namespace stackmate {

bool PressButton(platform::Node* button) {
    if (button == nullptr || !button->ActiveInHierarchy() || !button->pointer ||
        !button->pointer->enabled)
        return false;
    Clickable* clickable = button->Get<Clickable>();
    if (clickable == nullptr || !clickable->Interactable()) return false;
    // A button under a menu or an overlay cannot be pressed on the screen: nor by its key.
    if (platform::Engine::HasCurrent()) {
        platform::Engine& engine = platform::Engine::Get();
        platform::Scene* scene = engine.scenes.Current();
        if (scene != nullptr && engine.device) {
            const platform::Vec2 size = engine.device->ScreenSize();
            // Hit-tests the screen point of the button's own position; if another node answers
            // there, the button is covered and the key is refused.
            const platform::Vec2 at = platform::SpaceToScreen(*scene, button->EffectiveSpace(),
                                                              button->WorldPosition(), size);
            if (platform::PointerInput::HitTest(*scene, at, size) != button) return false;
        }
    }
    clickable->OnClick();
    return true;
}

KeyShortcuts::KeyShortcuts() {
    // The callback captures this, so the destructor removes it under the same owner.
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().frames.OnUpdate(this, [this](float) { Update(); });
}

KeyShortcuts::~KeyShortcuts() {
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void KeyShortcuts::Bind(platform::KeyCommand command, const char* buttonPath) {
    // Only the pointer is stored, so the path must outlive this object, as a string literal does.
    paths_[static_cast<std::size_t>(command)] = buttonPath;
}

void KeyShortcuts::BindBack(std::vector<const char*> buttonPaths) {
    backPaths_ = std::move(buttonPaths);
}

void KeyShortcuts::Update() {
    if (root == nullptr || (Dialog2::instance != nullptr && Dialog2::instance->IsOpen())) return;
    platform::Engine& engine = platform::Engine::Get();
    const platform::KeyCommands& keys = engine.keys;
    for (std::size_t i = 0; i < paths_.size(); ++i)
        if (paths_[i] != nullptr && keys.Pressed(static_cast<platform::KeyCommand>(i)))
            PressButton(root->Find(paths_[i]));
    if (!engine.device || !engine.device->BackPressed()) return;
    for (std::size_t i = 0; i < backPaths_.size(); ++i) {
        // Reached only when the earlier buttons refused; with no back paths bound, backAction is
        // not called at all.
        if (i + 1 == backPaths_.size() && backAction && backAction()) break;
        if (PressButton(root->Find(backPaths_[i]))) break;
    }
}

}  // namespace stackmate
