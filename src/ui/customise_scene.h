#pragma once

#include "platform/scene.h"

namespace stackmate {

class Customise;

// The index of the appearance screen's scene.
inline constexpr int CUSTOMISE_SCENE = 2;

// Builds the appearance screen into a scene: the sample board with pieces and every kind of
// marker, the category selector, one option row per category, the "n / m" label, the save
// and back buttons; then starts it.
Customise* BuildCustomiseScene(platform::Scene& scene);
void RegisterCustomiseScene(platform::SceneLoader& loader);

}  // namespace stackmate
