/*
 * Runs coroutines that wait for time, frames, conditions or child routines. An awaiter writes the
 * wait into the routine's promise; Tick then follows the child links to the innermost routine,
 * asks Ready whether its wait is over in this phase, and resumes it through ResumeAt. Each promise
 * keeps a cursor per clock, the moment its next timed wait counts from, and passes it to a child
 * and back.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Lets a clock that falls short of a deadline by rounding still count: 1.9999995 is enough for 2.
constexpr double kTimeEpsilon = 1e-6;

void ResumeAt(RoutineCoroutine h, WaitKind finishedWait) {
    RoutinePromise& p = h.promise();
    if (finishedWait == WaitKind::Seconds) {
        // The cursor moves to the deadline, not to the current time, so late frames do not add up.
        // After a 0.1 second wait noticed at 0.13, another 0.1 ends at 0.2 and not at 0.23.
        p.cursor = p.until;
        p.unscaledCursor = Time::unscaledTime();
    } else if (finishedWait == WaitKind::UnscaledSeconds) {
        p.unscaledCursor = p.until;
        p.cursor = Time::time();
    } else if (finishedWait != WaitKind::Resume) {
        p.cursor = Time::time();
        p.unscaledCursor = Time::unscaledTime();
    }
    p.wait = WaitKind::Resume;
    h.resume();
}

bool Ready(const RoutinePromise& p, RoutinePhase phase) {
    switch (p.wait) {
        case WaitKind::Resume: return true;
        case WaitKind::Seconds: return phase == RoutinePhase::Update && Time::time() + kTimeEpsilon >= p.until;
        case WaitKind::UnscaledSeconds:
            return phase == RoutinePhase::Update && Time::unscaledTime() + kTimeEpsilon >= p.until;
        case WaitKind::NextFrame: return phase == RoutinePhase::Update && Time::frameCount() > p.frame;
        case WaitKind::EndOfFrame:
            // A wait begun during the update ends in the same frame's end phase; one begun in the
            // end phase needs a later frame, or it would be over at once.
            return phase == RoutinePhase::EndOfFrame && (Time::frameCount() > p.frame || !p.setInEndPhase);
        // Without a predicate, both Until and While end at the next update.
        case WaitKind::Until: return phase == RoutinePhase::Update && (!p.predicate || p.predicate());
        case WaitKind::While: return phase == RoutinePhase::Update && !(p.predicate && p.predicate());
        case WaitKind::Child: return false;
    }
    return false;
}

RoutinePhase g_currentPhase = RoutinePhase::Update;

}  // namespace

void RoutinePromise::unhandled_exception() noexcept {
    try {
        // Rethrown only to find out its type; the error is logged here and does not reach whoever
        // resumed the routine.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

void routine_detail::WaitAwaiter::await_suspend(RoutineCoroutine h) {
    RoutinePromise& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount();
    p.setInEndPhase = g_currentPhase == RoutinePhase::EndOfFrame;
    p.predicate = predicate ? std::move(*predicate) : std::function<bool()>();
    // The awaiter owns the predicate through a plain pointer; its content has been moved to the
    // promise by now.
    delete predicate;
    if (kind == WaitKind::Seconds) p.until = p.cursor + seconds;
    if (kind == WaitKind::UnscaledSeconds) p.until = p.unscaledCursor + seconds;
}

bool Routine::ChildAwaiter::await_suspend(RoutineCoroutine parent) {
    RoutinePromise& c = child.promise();
    c.parent = parent;
    c.cursor = parent.promise().cursor;
    c.unscaledCursor = parent.promise().unscaledCursor;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    // Run the child at once up to its first wait; a child that ends straight away
    // lets the parent carry on without suspending.
    c.wait = WaitKind::Resume;
    child.resume();
    if (child.done()) {
        parent.promise().wait = WaitKind::Resume;
        parent.promise().child = {};
        parent.promise().cursor = c.cursor;
        parent.promise().unscaledCursor = c.unscaledCursor;
        // False tells the coroutine machinery to carry on with the parent immediately.
        return false;
    }
    return true;
}

// Returns true when the routine has ended or there is none. One call can resume it several times:
// with 0.01 second waits and a frame of 0.05, the waits already due run one after another. The
// guard bounds a routine whose timed waits never get ahead of the clock.
bool Routine::Tick(RoutinePhase phase) {
    if (!handle_) return true;
    // Restored at the end, because a resumed routine may itself tick another one in a different
    // phase.
    const RoutinePhase previousPhase = g_currentPhase;
    g_currentPhase = phase;
    bool ended = false;
    // Time waits already due are run through in one go; anything else waits for its own check.
    for (int guard = 0; guard < 100000; ++guard) {
        if (handle_.done()) {
            ended = true;
            break;
        }
        RoutineCoroutine leaf = handle_;
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        if (!Ready(leaf.promise(), phase)) break;
        ResumeAt(leaf, leaf.promise().wait);
        // Finished children hand control back to their parents at once.
        while (leaf.done() && leaf != handle_) {
            RoutineCoroutine parent = leaf.promise().parent;
            RoutinePromise& pp = parent.promise();
            pp.child = {};
            pp.cursor = leaf.promise().cursor;
            pp.unscaledCursor = leaf.promise().unscaledCursor;
            pp.wait = WaitKind::Resume;
            // The parent may end in turn, so the loop climbs until a routine waits again or the
            // outermost is reached.
            ResumeAt(parent, WaitKind::Resume);
            leaf = parent;
        }
        if (handle_.done()) {
            ended = true;
            break;
        }
        RoutineCoroutine next = handle_;
        while (next.promise().wait == WaitKind::Child && next.promise().child) next = next.promise().child;
        const WaitKind w = next.promise().wait;
        if (w != WaitKind::Seconds && w != WaitKind::UnscaledSeconds) break;
    }
    g_currentPhase = previousPhase;
    return ended;
}

}  // namespace engine
