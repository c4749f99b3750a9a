#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/node.h"

namespace stackmate {

enum FPS_STATUS : int { LOW = 0, HIGH = 1 };

// One request for a high frame rate: high while `isHigh` is set and for TIME_OFFSET seconds
// after `lastActive` (seconds of real time since start).
class FPSController {
  public:
    FPSController(std::string name, const void* requester)
        : name(std::move(name)), requester(requester) {}
    void RequiresHighFps(float lastActiveTime) { lastActive = lastActiveTime; }
    void ConstantlyHigh(bool tog, float lastActiveTime) {
        isHigh = tog;
        lastActive = lastActiveTime;
    }
    // RequiresHighFps and ConstantlyHigh at the current time.
    void Touch();
    void Hold(bool high);

    std::string name;
    float lastActive = -100;
    bool isHigh = false;
    const void* requester = nullptr;
};

// The frame-rate governor: 10 frames a second while nothing moves, 30 while any request is
// high or was active within the last second. One for the whole run, under the persistent root;
// it is evaluated every frame on real time, so that a paused game (time scale 0) still slows
// down.
class FPSManager : public platform::Node::Attachment {
  public:
    static FPSManager* instance;
    static constexpr float TIME_OFFSET = 1.0f;
    static constexpr int FPS_MIN = 10;
    static constexpr int FPS_MAX = 30;

    FPSManager();
    ~FPSManager() override;
    // The shared governor, made under the current engine's persistent root when there is none.
    static FPSManager& Create();

    void AddFpsRequest(const std::shared_ptr<FPSController>& request);
    void RemoveRequest(const std::shared_ptr<FPSController>& request);
    // The governor's step at `now`: raises or lowers the target frame rate.
    void Update(double now);
    size_t RequestCount() const { return FPSrequests.size(); }

    FPS_STATUS status = LOW;
    std::set<std::shared_ptr<FPSController>> FPSrequests;

  private:
    void Apply(FPS_STATUS next);
};

// A request owned by a control, registered while the control lives: the pointer over it keeps
// the rate high, and for a second after it leaves.
class FPSButton {
  public:
    FPSButton() = default;
    ~FPSButton();
    FPSButton(const FPSButton&) = delete;
    FPSButton& operator=(const FPSButton&) = delete;

    void Init(const std::string& name);
    void OnPointerEnter();
    void OnPointerExit();
    void ExtendFpsDuration();
    const std::shared_ptr<FPSController>& Request() const { return FPSrequest; }

  private:
    std::shared_ptr<FPSController> FPSrequest;
};

// Seconds of real time since start, as the governor counts them.
float GovernorNow();

}  // namespace stackmate
