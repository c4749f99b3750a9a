/*
 * Runs work by game time: named timers that fire once when due, and per-frame callbacks that stay
 * registered until removed or, for routines, until they return false. FireDue is the one place
 * that moves the timers' clock, so a delay given between two calls counts from the earlier one.
 * The callback lists share one runner and one removal helper. Both go by the list's nesting depth:
 * entries are only marked during a run and are erased when the outermost run ends.
 */
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace stackmate::platform {

void Timers::Schedule(Owner owner, std::string name, double delay, std::function<void()> fn) {
    // Replacing a timer also gives it a new order number, so it goes behind others due at the same
    // time.
    Cancel(owner, name);
    if (!(delay > 0)) delay = 0;  // also NaN
    timers_.push_back({owner, std::move(name), now_ + delay, nextOrder_++, std::move(fn)});
}

bool Timers::Cancel(Owner owner, std::string_view name) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.owner == owner && t.name == name; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void Timers::CancelAll(Owner owner) {
    std::erase_if(timers_, [owner](const Timer& t) { return t.owner == owner; });
}

bool Timers::IsPending(Owner owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.owner == owner && t.name == name; });
}

void Timers::FireDue(double now) {
    // Rounding of summed frame times must not hold back a timer due at exactly this time.
    constexpr double kDueTolerance = 1e-9;
    // Set before anything fires, so that a delay given by a firing timer counts from this frame:
    // 0.5 scheduled during FireDue(2.0) is due at 2.5.
    now_ = now;
    for (;;) {
        // The earliest due timer, ties to the one scheduled first. Searched afresh each time
        // because a firing timer may schedule or cancel others.
        size_t next = timers_.size();
        for (size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (t.due > now + kDueTolerance) continue;
            // With due times 3.0, 2.5 and 2.5 and orders 0, 2 and 1, all due, the third timer is
            // chosen: earlier due time first, then lower order.
            if (next == timers_.size() || t.due < timers_[next].due ||
                (t.due == timers_[next].due && t.order < timers_[next].order))
                next = i;
        }
        if (next == timers_.size()) return;
        // Removed before it runs: it may schedule itself again under the same name.
        std::function<void()> fn = std::move(timers_[next].fn);
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(next));
        if (fn) fn();
    }
}

namespace {

// Runs every entry present when the run starts. An entry's function is moved out while it
// runs, so that the list may grow (reallocate) or the entry be removed meanwhile.
template <class ListType, class Call>
void RunList(ListType& list, Call&& call) {
    ++list.running;
    const size_t count = list.entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (list.entries[i].removed || !list.entries[i].fn) continue;
        auto fn = std::move(list.entries[i].fn);
        const bool keep = call(fn);
        // Looked up again by index, since the call may have grown the vector and moved its
        // entries. The index still holds because nothing is erased while the list runs.
        auto& entry = list.entries[i];
        if (!keep) entry.removed = true;
        // An entry removed during its own call does not get its function back.
        if (!entry.removed) entry.fn = std::move(fn);
    }
    // A nested run must not erase, as that would shift entries under the index of the run around
    // it.
    if (--list.running == 0)
        std::erase_if(list.entries, [](const auto& entry) { return entry.removed; });
}

template <class ListType, class Match>
void RemoveWhere(ListType& list, Match&& match) {
    if (list.running) {
        for (auto& entry : list.entries)
            if (match(entry)) entry.removed = true;
    } else {
        std::erase_if(list.entries, match);
    }
}

}  // namespace

FrameCallbacks::RoutineId FrameCallbacks::StartRoutine(Owner owner,
                                                       std::function<bool(float dt)> step) {
    const RoutineId id = nextId_++;
    routines_.entries.push_back({id, owner, std::move(step)});
    return id;
}

void FrameCallbacks::StopRoutine(RoutineId id) {
    RemoveWhere(routines_, [id](const auto& entry) { return entry.id == id; });
}

void FrameCallbacks::StopRoutines(Owner owner) {
    RemoveWhere(routines_, [owner](const auto& entry) { return entry.owner == owner; });
}

bool FrameCallbacks::IsRunning(RoutineId id) const {
    return std::any_of(routines_.entries.begin(), routines_.entries.end(),
                       [id](const auto& entry) { return entry.id == id && !entry.removed; });
}

size_t FrameCallbacks::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.entries.begin(), routines_.entries.end(),
                                             [](const auto& entry) { return !entry.removed; }));
}

void FrameCallbacks::OnUpdate(Owner owner, std::function<void(float dt)> fn) {
    // The id is not handed out, so the callback can be removed only through its owner.
    updates_.entries.push_back({nextId_++, owner, std::move(fn)});
}

void FrameCallbacks::OnFixedUpdate(Owner owner, std::function<void(float fixedDt)> fn) {
    fixedUpdates_.entries.push_back({nextId_++, owner, std::move(fn)});
}

void FrameCallbacks::RemoveAll(Owner owner) {
    auto owned = [owner](const auto& entry) { return entry.owner == owner; };
    // Each list has its own depth: called from an update callback, this marks the owner's updates
    // but erases its routines at once if no routine run is under way.
    RemoveWhere(updates_, owned);
    RemoveWhere(fixedUpdates_, owned);
    RemoveWhere(routines_, owned);
}

void FrameCallbacks::RunUpdate(float dt) {
    RunList(updates_, [dt](auto& fn) {
        fn(dt);
        return true;
    });
}

void FrameCallbacks::RunFixedUpdate(float fixedDt) {
    RunList(fixedUpdates_, [fixedDt](auto& fn) {
        fn(fixedDt);
        return true;
    });
}

void FrameCallbacks::RunRoutines(float dt) {
    RunList(routines_, [dt](auto& fn) { return fn(dt); });
}

}  // namespace stackmate::platform
