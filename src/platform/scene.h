#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/node.h"

namespace stackmate::platform {

// A loaded scene: a tree of nodes under `root` and the camera that views it.
struct Scene {
    int index = -1;
    Node root{"SceneRoot"};
    Camera camera;
};

// Loads scenes by index through builders registered by the game (0 = menu, 1 = game).
// Nodes under PersistentRoot() survive scene changes. While a load is in progress
// IsLoading() is true and LoadingProgress() goes from 0 to 1 (the loading indicator).
class SceneLoader {
  public:
    using Builder = std::function<void(Scene&)>;
    using Listener = std::function<void(Scene&)>;

    void Register(int index, Builder builder);
    // Replaces the current scene with a new one built by the builder of `index`.
    // The switch happens at the next frame boundary (ProcessPending), as an engine would.
    void LoadScene(int index);
    // Performs a requested load now; the engine calls this once per frame.
    void ProcessPending();
    // Builds the scene immediately (start-up and tests). Not from inside a handler of the
    // current scene's nodes (the scene is destroyed under it): use LoadScene there.
    void LoadSceneNow(int index);
    // Tears down the current scene (unload listeners first) and the persistent objects;
    // the engine does this first when it is destroyed, while its services still exist.
    void UnloadAll();

    Scene* Current() { return current_.get(); }
    int CurrentIndex() const { return current_ ? current_->index : -1; }
    Node& PersistentRoot() { return persistent_; }
    bool IsLoading() const { return pending_ >= 0; }
    float LoadingProgress() const { return pending_ >= 0 ? 0.0f : 1.0f; }
    // Called after every scene has been built (the message table fills labels there).
    void AddLoadedListener(Listener listener);
    // Called before the current scene is torn down.
    void AddUnloadListener(Listener listener);
    // The same with an owner, whose listeners RemoveListeners drops (call it before the owner
    // dies).
    void AddLoadedListener(const void* owner, Listener listener);
    void AddUnloadListener(const void* owner, Listener listener);
    void RemoveListeners(const void* owner);

  private:
    void UnloadCurrent();
    struct OwnedListener {
        const void* owner;
        Listener fn;
    };
    std::vector<std::pair<int, Builder>> builders_;
    std::vector<OwnedListener> loaded_, unloading_;
    std::unique_ptr<Scene> current_;
    Node persistent_{"Persistent"};
    int pending_ = -1;
};

}  // namespace stackmate::platform
