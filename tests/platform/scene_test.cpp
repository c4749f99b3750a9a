/*
 * Follows one scene change from request to finish and records every builder and listener call in a
 * single list, so that their order can be compared at the end. LoadSceneNow acts at once, while
 * LoadScene only notes the request until ProcessPending runs. Objects under the persistent root
 * outlive the change.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace stackmate::platform {
namespace {

TEST(SceneLoaderTest, LoadsAtTheFrameBoundaryAndKeepsPersistentObjects) {
    SceneLoader loader;
    std::vector<std::string> calls;
    loader.Register(0, [&](Scene& scene) {
        calls.push_back("build menu");
        scene.root.AddChild("Menu");
    });
    loader.Register(1, [&](Scene& scene) {
        calls.push_back("build game");
        scene.root.AddChild("Board");
        EXPECT_EQ(loader.Current(), &scene);  // objects being built find their scene
    });
    loader.AddUnloadListener(
        [&](Scene& s) { calls.push_back("unload " + std::to_string(s.index)); });
    loader.AddLoadedListener(
        [&](Scene& s) { calls.push_back("loaded " + std::to_string(s.index)); });
    // Only the address is used, as the key for removing the listener, so the variable needs no
    // value.
    int owner;
    loader.AddLoadedListener(&owner, [&](Scene&) { calls.push_back("owned"); });

    loader.LoadSceneNow(0);
    NodeRef menu = loader.Current()->root.Find("Menu")->Ref();
    loader.PersistentRoot().AddChild("Settings");
    // Removed before the second load, so "owned" appears once in the list, after "loaded 0" and
    // not after "loaded 1".
    loader.RemoveListeners(&owner);

    loader.LoadScene(1);
    EXPECT_TRUE(loader.IsLoading());
    EXPECT_EQ(loader.LoadingProgress(), 0.0f);
    EXPECT_EQ(loader.CurrentIndex(), 0);  // nothing happens before the frame boundary
    loader.ProcessPending();
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_EQ(loader.CurrentIndex(), 1);
    // The reference turns false once its node is gone with the old scene, instead of dangling.
    EXPECT_FALSE(menu);
    EXPECT_NE(loader.Current()->root.Find("Board"), nullptr);
    EXPECT_NE(loader.PersistentRoot().Find("Settings"), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"build menu", "loaded 0", "owned", "unload 0",
                                               "build game", "loaded 1"}));

    LogCapture log;
    loader.LoadSceneNow(7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "7"));
    EXPECT_EQ(loader.CurrentIndex(), 1);  // an unknown index keeps the current scene
}

}  // namespace
}  // namespace stackmate::platform
