#pragma once

#include "platform/engine.h"

namespace stackmate {

// The process-wide objects of the settings (GameSettings, Language, SoundManager) follow one
// rule: the first object created becomes T::instance, a later one stays inert, and the
// instance slot is freed when that first object goes.
template <class T>
void ClaimInstance(T* object) {
    if (!T::instance) T::instance = object;
}

template <class T>
void ReleaseInstance(T* object) {
    if (T::instance == object) T::instance = nullptr;
}

// T::instance when there is one; else a new T attached to a node named `nodeName` under the
// current engine's persistent root, where it survives scene changes and goes with the engine.
template <class T>
T& CreateSharedInstance(const char* nodeName) {
    if (T::instance) return *T::instance;
    platform::Node* node = platform::Engine::Get().scenes.PersistentRoot().AddChild(nodeName);
    return node->Attach<T>();
}

}  // namespace stackmate
