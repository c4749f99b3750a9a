#pragma once

#include <functional>
#include <ostream>

#include "platform/engine.h"
#include "platform/sdl/launch_options.h"

namespace stackmate::platform::sdl {

// Runs the game as `stackmate` does: `setup` registers the scenes and loads the first one.
// Without a screenshot file a window opens and the main loop runs until quit; with one, the
// game runs off-screen (no display or sound device needed) for `frames` frames of 1/60 s, and
// what the last one drew is written as a PNG. Returns the exit status: 0 done, 1 SDL could not
// start, the game could not be saved when the player quit, or the screenshot could not be
// written. Problems are written to `errors`.
int RunGame(const LaunchOptions& options, const std::function<void(Engine&)>& setup,
            std::ostream& errors);

}  // namespace stackmate::platform::sdl
