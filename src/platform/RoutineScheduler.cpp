/*
 * Parks coroutines and resumes them when their wait is over. A co_await writes its kind and
 * deadline into the routine's promise; RunFrame and RunFixedStep compare these with the clock and
 * call Drive, which runs the routine to its next wait and moves between parent and child. The
 * coroutine frames belong to entries_. Stopping only marks an entry, and Sweep later frees the
 * marked and the finished.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace paddock {

// The coroutine still goes on to its final suspend, so a parent awaiting this routine resumes as
// if it had ended normally.
void RoutinePromise::unhandled_exception() {
    Debug::LogError("A routine stopped with an exception");
    wait = RoutineWait::Done;
}

namespace {
RoutinePromise& P(RoutineHandle h) { return h.promise(); }
}  // namespace

void WaitSeconds::await_suspend(RoutineHandle h) const {
    P(h).wait = RoutineWait::GameSeconds;
    P(h).until = Time::timeAsDouble() + seconds;
}
void WaitRealSeconds::await_suspend(RoutineHandle h) const {
    P(h).wait = RoutineWait::RealSeconds;
    P(h).until = Time::state().realTime + seconds;
}
void NextFrame::await_suspend(RoutineHandle h) const {
    P(h).wait = RoutineWait::Frame;
    // In frame 10 this waits for frame 11, so a loop on NextFrame turns once a frame.
    P(h).untilTick = Time::frameCount() + 1;
}
void FixedStep::await_suspend(RoutineHandle h) const {
    P(h).wait = RoutineWait::FixedStep;
    P(h).untilTick = Time::fixedStepCount() + 1;
}
void Routine::await_suspend(RoutineHandle parent) {
    // Releasing the handle keeps the awaited Routine's destructor from destroying the child; Drive
    // then hands it to entries_.
    RoutineHandle child = Release();
    P(parent).wait = RoutineWait::Child;
    P(parent).child = child;
    P(child).parent = parent;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::Start(Component* owner, Routine routine) {
    RoutineHandle h = routine.Release();
    if (!h) return;
    entries_.push_back({owner, h, true});
    Drive(h, owner);
    if (running_ == 0) Sweep();
}

// Runs a routine until it waits; starts awaited children at once and resumes a parent as soon
// as its child ends.
void RoutineScheduler::Drive(RoutineHandle h, const Component* owner) {
    ++running_;
    while (h) {
        P(h).wait = RoutineWait::None;
        h.resume();
        RoutinePromise& p = P(h);
        if (p.wait == RoutineWait::Child) {
            RoutineHandle child = p.child;
            p.child = {};
            // The child gets the parent's owner, so StopAll on that owner marks both.
            entries_.push_back({owner, child, true});
            h = child;
            continue;
        }
        if (p.wait == RoutineWait::Done && p.parent) {
            RoutineHandle parent = p.parent;
            p.parent = {};
            h = parent;
            continue;
        }
        break;
    }
    --running_;
}

void RoutineScheduler::Resume(size_t index) {
    // A copy, since Drive may grow entries_ and move its elements.
    Entry e = entries_[index];
    Drive(e.handle, e.owner);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& e : entries_) {
        // Marked only: a routine may stop its own owner, and a running coroutine must not be
        // destroyed.
        if (e.owner == owner) e.alive = false;
    }
    if (running_ == 0) Sweep();
}

void RoutineScheduler::StopEverything() {
    for (Entry& e : entries_) e.alive = false;
    if (running_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    auto dead = [](const Entry& e) { return !e.alive || e.handle.promise().wait == RoutineWait::Done; };
    for (Entry& e : entries_) {
        if (dead(e)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    // Tests the emptied handle and not dead(), which would read a promise already destroyed.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.handle; }),
                   entries_.end());
}

void RoutineScheduler::RunFixedStep() {
    uint64_t tick = Time::fixedStepCount();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].alive) continue;
        RoutinePromise& p = P(entries_[i].handle);
        if (p.wait == RoutineWait::FixedStep && tick >= p.untilTick) Resume(i);
    }
    Sweep();
}

void RoutineScheduler::RunFrame() {
    uint64_t frame = Time::frameCount();
    double now = Time::state().time;
    double real = Time::state().realTime;
    // Fixed before the loop, so routines started during the pass are not checked until the next
    // one.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].alive) continue;
        RoutinePromise& p = P(entries_[i].handle);
        bool ready = (p.wait == RoutineWait::Frame && frame >= p.untilTick) ||
                     (p.wait == RoutineWait::GameSeconds && now >= p.until) ||
                     (p.wait == RoutineWait::RealSeconds && real >= p.until);
        if (ready) Resume(i);
    }
    Sweep();
}

// A parent waiting on one child counts as two.
size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.alive && e.handle.promise().wait != RoutineWait::Done;
    }));
}

}  // namespace paddock
