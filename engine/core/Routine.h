// Resumable routines: C++20 coroutines returned from component methods and started with
// Component::StartRoutine. A routine belongs to the component that started it, advances
// once per frame while that component is alive and its object active, and is destroyed
// silently with it.
//
// What a routine may await (anything else fails to compile):
//   co_await Wait(seconds);          game time (scaled)
//   co_await WaitUnscaled(seconds);  real time, ignores the time scale
//   co_await NextFrame();
//   co_await EndOfFrame();           after this frame has been drawn
//   co_await Until(predicate);       checked once per frame
//   co_await While(predicate);
//   co_await SomeOtherRoutine();     runs it inside this one until it ends
//
// Predicates of Until/While should capture by reference (or `this`): the compiler in use
// may destroy a temporary of a co_await expression twice, so a lambda temporary that owns
// something (a shared_ptr, a string) must be made a named local first.
//
// Back-to-back waits are measured from when the previous wait was due, not from the
// frame that noticed it, so a sequence of waits never drifts from its total.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

enum class RoutinePhase { Update, EndOfFrame };

class Routine {
public:
    using promise_type = RoutinePromise;
    Routine() = default;
    explicit Routine(RoutineCoroutine h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    RoutineCoroutine handle() const { return handle_; }

    // Advances the routine as far as it can go in this phase of this frame.
    // Returns true once the routine has ended.
    bool Tick(RoutinePhase phase);

    struct ChildAwaiter {
        RoutineCoroutine child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(RoutineCoroutine parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() const& noexcept { return {handle_}; }
    ChildAwaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    void Destroy() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    RoutineCoroutine handle_;
};

enum class WaitKind { Resume, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Until, While, Child };

struct RoutinePromise {
    WaitKind wait = WaitKind::Resume;
    double until = 0;
    int64_t frame = 0;
    bool setInEndPhase = false;
    std::function<bool()> predicate;
    RoutineCoroutine child{}, parent{};
    // When the previous wait was due, in game time and in real time.
    double cursor = 0, unscaledCursor = 0;

    Routine get_return_object() { return Routine(RoutineCoroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

namespace routine_detail {
// Marks the wait on the promise of the routine being suspended. Kept trivially
// destructible (the predicate is handed over by pointer): some compilers destroy
// temporaries of a co_await expression twice.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()>* predicate = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine h);
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

inline routine_detail::WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds}; }
inline routine_detail::WaitAwaiter WaitUnscaled(double seconds) { return {WaitKind::UnscaledSeconds, seconds}; }
inline routine_detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline routine_detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// A predicate that captures anything with a destructor (a Ref, a shared_ptr) must be a named
// variable, not a lambda written inside the co_await: that temporary may be destroyed twice.
inline routine_detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, new std::function<bool()>(std::move(predicate))};
}
inline routine_detail::WaitAwaiter While(std::function<bool()> predicate) {
    return {WaitKind::While, 0, new std::function<bool()>(std::move(predicate))};
}

// A started routine, owned by its component; RoutineHandle is the weak way to stop it.
struct RoutineSlot {
    Routine routine;
    bool stopped = false;
    bool running = false;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineSlot> slot) : slot_(std::move(slot)) {}
    // True while the routine has neither ended nor been stopped.
    bool Running() const {
        auto s = slot_.lock();
        return s && !s->stopped && !s->routine.Done();
    }
    void Stop() {
        if (auto s = slot_.lock()) s->stopped = true;
    }
    explicit operator bool() const { return Running(); }

private:
    std::weak_ptr<RoutineSlot> slot_;
};

}  // namespace engine
