/*
 * Drives timers and per-frame callbacks by hand with chosen times, so nothing here waits for a
 * real clock. Each callback appends to a list or raises a counter, which shows what ran and in
 * which order. Much of the checking concerns callbacks that add, replace or remove entries while
 * the run that called them is still going on.
 */
#include "platform/time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stackmate::platform {
namespace {

// Only their addresses matter: they stand for two owners, and an owner with a name identifies a
// timer.
int ownerA, ownerB;

TEST(TimersTest, CancelAndReplaceUnderTheSameName) {
    Timers timers;
    std::vector<std::string> fired;
    timers.Schedule(&ownerA, "Move", 1.0, [&] { fired.push_back("first"); });
    timers.Schedule(&ownerA, "Move", 2.0, [&] { fired.push_back("second"); });  // replaces
    timers.Schedule(&ownerB, "Move", 1.0, [&] { fired.push_back("other owner"); });
    timers.Schedule(&ownerA, "Send", 1.0, [&] { fired.push_back("cancelled"); });
    // Four calls leave three timers, since the second "Move" of owner A took the place of the
    // first.
    EXPECT_EQ(timers.PendingCount(), 3u);
    EXPECT_TRUE(timers.Cancel(&ownerA, "Send"));
    EXPECT_FALSE(timers.Cancel(&ownerA, "Send"));

    // The replaced timer would have been due at 1.0, so a surviving "first" would show up here.
    timers.FireDue(1.5);
    EXPECT_EQ(fired, std::vector<std::string>{"other owner"});
    EXPECT_TRUE(timers.IsPending(&ownerA, "Move"));
    timers.FireDue(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"other owner", "second"}));
    EXPECT_EQ(timers.PendingCount(), 0u);

    timers.Schedule(&ownerA, "x", 1, [&] { fired.push_back("x"); });
    timers.Schedule(&ownerA, "y", 1, [&] { fired.push_back("y"); });
    timers.Schedule(&ownerB, "z", 1, [] {});
    timers.CancelAll(&ownerA);
    EXPECT_EQ(timers.PendingCount(), 1u);
}

TEST(TimersTest, TimersDueInOneStepFireInDueOrderTiesInSchedulingOrder) {
    Timers timers;
    std::vector<std::string> fired;
    // The earliest timer is scheduled last, so plain scheduling order would fail. Each lambda owns
    // a copy of its name, because the loop variable is gone when FireDue runs.
    for (auto [name, delay] :
         {std::pair{"late", 0.5}, {"tie1", 0.2}, {"tie2", 0.2}, {"early", 0.1}})
        timers.Schedule(&ownerA, name, delay,
                        [&fired, name = std::string(name)] { fired.push_back(name); });
    timers.FireDue(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tie1", "tie2", "late"}));
}

TEST(TimersTest, FiringTimerSchedulesAndCancels) {
    Timers timers;
    std::vector<std::string> fired;
    // Moves the clock to 10 before anything is scheduled, so "chain" is due at 11 and "victim" at
    // 11.5, both within the step to 12.
    timers.FireDue(10.0);
    timers.Schedule(&ownerA, "chain", 1.0, [&] {
        fired.push_back("chain");
        // Delays count from the time of this FireDue (12.0): due now, and due later.
        timers.Schedule(&ownerA, "now", 0.0, [&] { fired.push_back("now"); });
        timers.Schedule(&ownerA, "later", 0.5, [&] { fired.push_back("later"); });
        // The victim is already due in this same step, yet cancelling it must still keep it from
        // firing.
        timers.Cancel(&ownerA, "victim");
        // Re-scheduling its own name while running is a fresh timer.
        timers.Schedule(&ownerA, "chain", 5.0, [&] { fired.push_back("chain again"); });
    });
    timers.Schedule(&ownerA, "victim", 1.5, [&] { fired.push_back("victim"); });
    timers.FireDue(12.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"chain", "now"}));
    timers.FireDue(12.5);
    EXPECT_EQ(fired.back(), "later");
    // The fresh "chain" counts its 5 seconds from 12, so it is due at 17 and still waiting.
    EXPECT_TRUE(timers.IsPending(&ownerA, "chain"));
}

TEST(FrameCallbacksTest, RoutinesRunUntilFinishedOrStopped) {
    FrameCallbacks frames;
    int counted = 0, selfStopping = 0, victimRuns = 0, lateRuns = 0;
    float lastDt = 0;
    // Declared before the routines, because the lambdas read these ids by reference once the calls
    // below have set them.
    FrameCallbacks::RoutineId victim = 0, self = 0;
    const auto counter = frames.StartRoutine(&ownerA, [&](float dt) {
        lastDt = dt;
        // The return value says whether to go on: true after the first and second run, false after
        // the third, which ends the routine.
        return ++counted < 3;
    });
    self = frames.StartRoutine(&ownerA, [&](float) {
        ++selfStopping;
        frames.StopRoutine(self);  // stops itself, and another one later in this run
        frames.StopRoutine(victim);
        frames.StartRoutine(&ownerB, [&](float) { return ++lateRuns < 100; });
        // Asks to continue, but the StopRoutine call above wins.
        return true;
    });
    victim = frames.StartRoutine(&ownerA, [&](float) { return ++victimRuns > 0; });

    frames.RunRoutines(0.25f);
    EXPECT_EQ(lastDt, 0.25f);
    EXPECT_EQ(selfStopping, 1);
    EXPECT_EQ(victimRuns, 0);
    EXPECT_EQ(lateRuns, 0);  // started during the run: first runs in the next one
    EXPECT_FALSE(frames.IsRunning(self));
    // Left are the counter, after one of its three runs, and the routine started during the run.
    EXPECT_EQ(frames.RoutineCount(), 2u);

    for (int i = 0; i < 5; ++i)
        frames.RunRoutines(0.1f);
    EXPECT_EQ(counted, 3);
    EXPECT_FALSE(frames.IsRunning(counter));
    EXPECT_EQ(selfStopping, 1);
    // It would go on until its hundredth run, so here only StopRoutines for its owner ends it.
    EXPECT_EQ(lateRuns, 5);
    frames.StopRoutines(&ownerB);
    EXPECT_EQ(frames.RoutineCount(), 0u);
}

TEST(FrameCallbacksTest, CallbacksAddedOrRemovedWhileRunning) {
    FrameCallbacks frames;
    std::vector<std::string> calls;
    frames.OnUpdate(&ownerA, [&](float) {
        calls.push_back("a");
        // The lambda goes on using its captures after this line, so the running callback has to
        // stay alive until it returns, although its entry is removed.
        frames.RemoveAll(&ownerA);  // its own entry, while it runs
        frames.OnUpdate(&ownerB, [&](float) { calls.push_back("added"); });
    });
    frames.OnUpdate(&ownerB, [&](float) { calls.push_back("b"); });
    frames.OnFixedUpdate(&ownerA,
                         [&](float dt) { calls.push_back("fixed " + std::to_string(dt)); });

    frames.RunUpdate(0.1f);
    // The callback added during the run waits for the next one, while "b", registered beforehand,
    // still gets its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    frames.RunUpdate(0.1f);
    frames.RunFixedUpdate(0.02f);  // RemoveAll took the fixed callback of owner A too
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "added"}));
}

}  // namespace
}  // namespace stackmate::platform
