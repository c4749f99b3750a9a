/*
 * Fills the engine's service pointers with headless implementations and drives clock and pointer
 * by hand. The audio and device are also kept as raw pointers of their concrete types into objects
 * that the base class owns, so replacing those objects would leave the raw pointers dangling.
 * Advance splits a span of time into Step calls.
 */
#include "platform/headless/headless_engine.h"

namespace stackmate::platform {

HeadlessEngine::HeadlessEngine(HeadlessOptions options) {
    preferences = options.preferenceFile.empty()
                      ? std::make_unique<PreferenceStore>()
                      : std::make_unique<PreferenceStore>(std::move(options.preferenceFile));
    text = std::make_unique<TextResources>(std::move(options.textRoot));
    data = std::make_unique<DataFolder>(options.dataRoot.empty() ? DataFolder::DefaultRoot()
                                                                 : std::move(options.dataRoot));
    auto ownedAudio = std::make_unique<HeadlessAudio>();
    audio_ = ownedAudio.get();
    audio = std::move(ownedAudio);
    auto ownedDevice = std::make_unique<HeadlessDevice>();
    device_ = ownedDevice.get();
    device = std::move(ownedDevice);
}

void HeadlessEngine::Step(double frameStep) {
    Frame(frameStep);
    // The back key is released after the frame, so that the frame's callbacks can still read it.
    device_->EndFrame();
}

void HeadlessEngine::Advance(double seconds, double frameStep) {
    // Below a nanosecond a remainder is rounding, not time.
    constexpr double kTolerance = 1e-9;
    // Zero, a negative step or NaN would keep the loop below from reaching its end.
    if (!(frameStep > 0)) frameStep = kFrameStep;
    // The remainder is measured on the unscaled clock, so timeScale has no effect on it.
    // Advance(0.04) at 1/60 runs two full frames and one of about 0.0067.
    const double end = time.unscaledTime + seconds;
    for (double left = seconds; left > kTolerance; left = end - time.unscaledTime)
        Step(left <= frameStep + kTolerance ? left : frameStep);
}

void HeadlessEngine::PointerDown(Vec2 screen) {
    if (Scene* scene = scenes.Current()) pointer.Down(*scene, screen, ScreenSize());
}

void HeadlessEngine::PointerMove(Vec2 screen) {
    if (Scene* scene = scenes.Current()) pointer.Move(*scene, screen, ScreenSize());
}

void HeadlessEngine::PointerUp(Vec2 screen) {
    if (Scene* scene = scenes.Current()) pointer.Up(*scene, screen, ScreenSize());
}

// No frame runs between the press and the release.
void HeadlessEngine::Tap(Vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

Vec2 HeadlessEngine::ScreenPointOf(const Node& node) {
    Scene* scene = scenes.Current();
    if (!scene) return {};
    return SpaceToScreen(*scene, node.EffectiveSpace(), node.WorldPosition(), ScreenSize());
}

}  // namespace stackmate::platform
