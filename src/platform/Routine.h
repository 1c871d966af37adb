#pragma once
// Timed sequences as C++20 coroutines, owned by a component and resumed by the scene:
//   Routine Countdown() { co_await WaitSeconds{3}; ...; co_await NextFrame{}; }
//   StartCoroutine(Countdown());
// A routine runs at once up to its first wait. Waits in game seconds stop while the time
// scale is 0; frame waits go on. A routine may also co_await another Routine.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace paddock {

enum class RoutineWait : uint8_t { None, GameSeconds, RealSeconds, Frame, FixedStep, Child, Done };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

class Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(RoutineHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    RoutineHandle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(RoutineHandle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    RoutineHandle handle_;
};

struct RoutinePromise {
    RoutineWait wait = RoutineWait::None;
    double until = 0;        // game or real seconds, for the timed waits
    uint64_t untilTick = 0;  // frame or fixed-step count, for the tick waits
    RoutineHandle child;     // awaited child routine
    RoutineHandle parent;    // routine waiting for this one

    Routine get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        wait = RoutineWait::Done;
        return {};
    }
    void return_void() {}
    void unhandled_exception();
};

/// Wait for `seconds` of game time (scaled; frozen at time scale 0).
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Wait for `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume in the next fixed step, after FixedUpdate.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

}  // namespace paddock
