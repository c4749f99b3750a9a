/*
 * Scenes change in a fixed order here: the builder is looked up, unload listeners see the old
 * scene, it is destroyed, a fresh scene becomes current and is built, and then the loaded
 * listeners run. LoadScene only records an index, and ProcessPending later carries it out.
 * Listeners and builders are called from copies, so callbacks may register more without disturbing
 * a running loop.
 */
#include "platform/scene.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace stackmate::platform {

void SceneLoader::Register(int index, Builder builder) {
    for (auto& [registered, existing] : builders_)
        if (registered == index) {
            // Registering an index again replaces its builder, so an index has at most one entry.
            existing = std::move(builder);
            return;
        }
    builders_.emplace_back(index, std::move(builder));
}

void SceneLoader::LoadScene(int index) {
    // A second request before the next ProcessPending overwrites the first; only the last index is
    // loaded.
    pending_ = index;
}

void SceneLoader::ProcessPending() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared before loading, so that a LoadScene call made by the builder or a listener is kept
    // for the next ProcessPending.
    pending_ = -1;
    LoadSceneNow(index);
}

void SceneLoader::LoadSceneNow(int index) {
    auto builder = std::find_if(builders_.begin(), builders_.end(),
                                [index](const auto& entry) { return entry.first == index; });
    // Checked before UnloadCurrent: an unknown index leaves the current scene in place.
    if (builder == builders_.end()) {
        LogError("no scene is registered under index " + std::to_string(index));
        return;
    }
    // A copy: the builder may register builders while it runs.
    const Builder build = builder->second;
    UnloadCurrent();
    // The new scene is current while it is built, so that its objects find it.
    current_ = std::make_unique<Scene>();
    current_->index = index;
    Scene& scene = *current_;
    build(scene);
    if (current_.get() != &scene) return;  // the builder loaded yet another scene
    const std::vector<OwnedListener> loaded = loaded_;
    for (const OwnedListener& listener : loaded)
        listener.fn(scene);
}

void SceneLoader::UnloadCurrent() {
    if (!current_) return;
    // A copy: a listener may register more listeners while it runs.
    const std::vector<OwnedListener> unloading = unloading_;
    for (const OwnedListener& listener : unloading)
        listener.fn(*current_);
    current_.reset();
}

void SceneLoader::UnloadAll() {
    pending_ = -1;
    UnloadCurrent();
    while (persistent_.ChildCount() > 0)
        persistent_.Child(persistent_.ChildCount() - 1)->Destroy();
}

void SceneLoader::AddLoadedListener(Listener listener) {
    AddLoadedListener(nullptr, std::move(listener));
}

void SceneLoader::AddUnloadListener(Listener listener) {
    AddUnloadListener(nullptr, std::move(listener));
}

void SceneLoader::AddLoadedListener(const void* owner, Listener listener) {
    loaded_.push_back({owner, std::move(listener)});
}

void SceneLoader::AddUnloadListener(const void* owner, Listener listener) {
    unloading_.push_back({owner, std::move(listener)});
}

void SceneLoader::RemoveListeners(const void* owner) {
    // Null marks listeners added without an owner; they cannot be removed through here.
    if (!owner) return;
    auto owned = [owner](const OwnedListener& l) { return l.owner == owner; };
    std::erase_if(loaded_, owned);
    std::erase_if(unloading_, owned);
}

}  // namespace stackmate::platform
