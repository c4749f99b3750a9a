#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stackmate::platform {

// Frame time as the game sees it. `deltaTime` and `time` are scaled by `timeScale`;
// the fixed step (0.02 s of scaled time) drives clocks and the frame-rate governor.
struct GameTime {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    float timeScale = 1;
    static constexpr float kFixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
};

// Anything that schedules timers or routines is an owner; owners are compared by address.
using Owner = const void*;

// Named one-shot timers on scaled time. Scheduling a name that is pending for the same
// owner replaces it. Timers that fall due in one frame fire in due order (ties in the
// order they were scheduled); a timer scheduled by a firing timer fires in the same
// frame if it is already due.
class Timers {
  public:
    // `delay` counts from Now(), the time of the latest FireDue (the current frame's time);
    // a negative delay is taken as 0.
    void Schedule(Owner owner, std::string name, double delay, std::function<void()> fn);
    bool Cancel(Owner owner, std::string_view name);
    void CancelAll(Owner owner);
    bool IsPending(Owner owner, std::string_view name) const;
    size_t PendingCount() const { return timers_.size(); }
    // Fires every timer due at or before `now` (within a nanosecond).
    void FireDue(double now);
    double Now() const { return now_; }

  private:
    struct Timer {
        Owner owner;
        std::string name;
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    double now_ = 0;
    uint64_t nextOrder_ = 0;
};

// Per-frame work: routines (run every frame until they return false or are stopped),
// update and fixed-step callbacks. Callbacks may start, stop or remove any callback (their own
// included) while they run; one added during a run first runs in the next run.
class FrameCallbacks {
  public:
    using RoutineId = uint64_t;
    // `step` gets the frame's scaled delta time and returns false when finished.
    RoutineId StartRoutine(Owner owner, std::function<bool(float dt)> step);
    void StopRoutine(RoutineId id);
    void StopRoutines(Owner owner);
    bool IsRunning(RoutineId id) const;

    void OnUpdate(Owner owner, std::function<void(float dt)> fn);
    void OnFixedUpdate(Owner owner, std::function<void(float fixedDt)> fn);
    // Removes the owner's update and fixed-step callbacks and stops its routines.
    void RemoveAll(Owner owner);

    void RunUpdate(float dt);
    void RunFixedUpdate(float fixedDt);
    void RunRoutines(float dt);

    size_t RoutineCount() const;

  private:
    // One registered callback; `removed` marks an entry dropped while its list is running.
    template <class Fn>
    struct Entry {
        uint64_t id;
        Owner owner;
        Fn fn;
        bool removed = false;
    };
    template <class Fn>
    struct List {
        std::vector<Entry<Fn>> entries;
        int running = 0;  // nesting depth of runs; entries are erased only at depth 0
    };

    List<std::function<bool(float)>> routines_;
    List<std::function<void(float)>> updates_, fixedUpdates_;
    RoutineId nextId_ = 1;
};

}  // namespace stackmate::platform
