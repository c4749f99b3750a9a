/*
 * Polls the registered requests once per frame and calls the device only when the outcome flips.
 * Buttons write a time or a hold flag into their own request, and Update reads it on a later
 * frame. The first governor built claims the static pointer and the update hook; buttons reach it
 * through that pointer, so it must exist before Init for the request to be registered.
 */
#include "platform/fps_manager.h"

#include "platform/engine.h"
#include "platform/shared_instance.h"

namespace stackmate {

FPSManager* FPSManager::instance = nullptr;

float GovernorNow() {
    return platform::Engine::HasCurrent()
               ? static_cast<float>(platform::Engine::Get().time.unscaledTime)
               : 0.0f;
}

void FPSController::Touch() {
    RequiresHighFps(GovernorNow());
}

void FPSController::Hold(bool high) {
    ConstantlyHigh(high, GovernorNow());
}

FPSManager::FPSManager() {
    if (instance != nullptr) return;  // a later governor stays inert
    instance = this;
    if (!platform::Engine::HasCurrent()) return;
    platform::Engine& engine = platform::Engine::Get();
    if (engine.device) {
        engine.device->SetVSync(false);
        engine.device->SetTargetFrameRate(FPS_MIN);
    }
    // Registered under this, so that the destructor can drop the callback before its captured
    // pointer dangles.
    engine.frames.OnUpdate(this,
                           [this](float) { Update(platform::Engine::Get().time.unscaledTime); });
}

FPSManager::~FPSManager() {
    // An inert governor must not clear the pointer of the live one.
    if (instance != this) return;
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
    instance = nullptr;
}

FPSManager& FPSManager::Create() {
    return CreateSharedInstance<FPSManager>("FPSManager");
}

void FPSManager::AddFpsRequest(const std::shared_ptr<FPSController>& request) {
    if (request) FPSrequests.insert(request);
}

void FPSManager::RemoveRequest(const std::shared_ptr<FPSController>& request) {
    FPSrequests.erase(request);
}

void FPSManager::Update(double now) {
    bool high = false;
    // With lastActive 5 the rate stays high for now below 6 and may drop at exactly 6.
    for (const auto& r : FPSrequests)
        if (r->isHigh || now < r->lastActive + TIME_OFFSET) {
            high = true;
            break;
        }
    Apply(high ? HIGH : LOW);
}

void FPSManager::Apply(FPS_STATUS next) {
    // Status starts LOW, matching the FPS_MIN set in the constructor, so an idle start makes no
    // second device call.
    if (status == next) return;
    status = next;
    if (platform::Engine::HasCurrent() && platform::Engine::Get().device)
        platform::Engine::Get().device->SetTargetFrameRate(next == HIGH ? FPS_MAX : FPS_MIN);
}

FPSButton::~FPSButton() {
    // The governor's set shares ownership, so a held request left in it would keep the rate high
    // after the button is gone.
    if (FPSrequest && FPSManager::instance != nullptr)
        FPSManager::instance->RemoveRequest(FPSrequest);
}

void FPSButton::Init(const std::string& name) {
    if (FPSrequest && FPSManager::instance != nullptr)
        FPSManager::instance->RemoveRequest(FPSrequest);
    FPSrequest = std::make_shared<FPSController>(name, this);
    if (FPSManager::instance != nullptr) FPSManager::instance->AddFpsRequest(FPSrequest);
}

void FPSButton::OnPointerEnter() {
    if (FPSrequest) FPSrequest->Hold(true);
}

void FPSButton::OnPointerExit() {
    // Releasing also stamps the time, which starts the trailing second.
    if (FPSrequest) FPSrequest->Hold(false);
}

void FPSButton::ExtendFpsDuration() {
    if (FPSrequest) FPSrequest->Touch();
}

}  // namespace stackmate
