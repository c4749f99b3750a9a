#include "platform/engine.h"

#include <cstdlib>

#include "platform/log.h"

namespace stackmate::platform {
namespace {
// The top of the stack of current engines; each links to the one that was current before it.
Engine* currentEngine = nullptr;
// Fixed steps are counted in double so that 50 steps fit exactly into one second.
constexpr double kFixedStep = 0.02;
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
    // The scenes' objects go first, while the engine is current and its services still exist.
    scenes.UnloadAll();
    Unlink();
}

void Engine::Frame(double realDelta) {
    if (!(realDelta > 0)) realDelta = 0;
    const double scaledDelta = realDelta * time.timeScale;
    time.unscaledDeltaTime = static_cast<float>(realDelta);
    time.deltaTime = static_cast<float>(scaledDelta);
    time.unscaledTime += realDelta;
    time.time += scaledDelta;
    ++time.frameCount;

    fixedAccumulator_ += scaledDelta;
    while (fixedAccumulator_ + kStepTolerance >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        frames.RunFixedUpdate(GameTime::kFixedDeltaTime);
    }
    timers.FireDue(time.time);
    frames.RunUpdate(time.deltaTime);
    frames.RunRoutines(time.deltaTime);
    scenes.ProcessPending();
    keys.EndFrame();
}

void Engine::Unlink() {
    if (!current_) return;
    if (currentEngine == this) {
        currentEngine = previous_;
    } else {
        for (Engine* e = currentEngine; e; e = e->previous_)
            if (e->previous_ == this) {
                e->previous_ = previous_;
                break;
            }
    }
    previous_ = nullptr;
    current_ = false;
}

void Engine::MakeCurrent() {
    if (currentEngine == this) return;
    Unlink();
    previous_ = currentEngine;
    currentEngine = this;
    current_ = true;
}

bool Engine::IsCurrent() const {
    return currentEngine == this;
}

bool Engine::HasCurrent() {
    return currentEngine != nullptr;
}

Engine& Engine::Get() {
    if (!currentEngine) {
        LogError("no engine is current: create one and call MakeCurrent() first");
        std::abort();
    }
    return *currentEngine;
}

}  // namespace stackmate::platform
