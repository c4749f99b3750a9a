#pragma once

#include <string>

#include "platform/node.h"
#include "platform/sdl/font_set.h"

namespace stackmate::platform::sdl::test {

// The words of a label too wide for its box at `scale` pixels per canvas unit, which the
// layout breaks between letters, each quoted; empty when none is.
std::string BrokenWords(FontSet& fonts, const Label& label, float scale);

// Draws every visible label of the canvas under `root` with the game's font at `scale` and
// expects its text inside its box, no word broken.
void ExpectLabelsFit(FontSet& fonts, Node& root, float scale, const std::string& where);

}  // namespace stackmate::platform::sdl::test
