#pragma once

#include <functional>

#include "platform/engine.h"

namespace stackmate::platform::web {

// Runs the game on the page's canvas: once the player's stored files are read, the engine (SDL
// on the browser's canvas, WebGL drawing) is made and `setup` registers the scenes and loads the
// first one. The browser calls each frame (emscripten_set_main_loop), at the rate the frame-rate
// governor asks for: no loop of our own waits or spins. Returns at once; the page goes on.
void RunInBrowser(std::function<void(Engine&)> setup);

}  // namespace stackmate::platform::web
