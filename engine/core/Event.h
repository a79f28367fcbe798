// Typed events. Subscribe() returns a Connection that disconnects itself when it goes,
// so a component that keeps its connections as members cannot forget to unsubscribe.
// Raising delivers now, to the listeners present when the raise began.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Holds at most one disconnect action and runs it at most once. It is move-only, so one
// subscription has one owner.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    // exchange empties the source; a moved-from std::function may still hold its target, and then
    // both objects would disconnect.
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }
    void Disconnect() {
        // Emptied before the call, so a second Disconnect, even from inside the action, does
        // nothing.
        if (disconnect_) std::exchange(disconnect_, nullptr)();
    }
    bool Connected() const { return bool(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Connection Subscribe(Listener listener) {
        const int id = ++slots_->nextId;
        slots_->listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        // A weak reference lets the Connection outlive the Event: once the slots are gone,
        // disconnecting does nothing.
        std::weak_ptr<Slots> weak = slots_;
        return Connection([weak, id] {
            if (auto slots = weak.lock()) std::erase_if(slots->listeners, [id](const Slot& s) { return s.id == id; });
        });
    }
    bool HasListeners() const { return !slots_->listeners.empty(); }
    void Raise(Args... args) const {
        // The copy keeps each function alive while it runs, even if it unsubscribes itself. A
        // listener removed by an earlier one is still called in this raise, and one added waits
        // for the next.
        auto snapshot = slots_->listeners;
        for (const Slot& slot : snapshot) (*slot.fn)(args...);
    }
    void operator()(Args... args) const { Raise(args...); }
    void Clear() { slots_->listeners.clear(); }

private:
    struct Slot {
        int id;
        std::shared_ptr<Listener> fn;
    };
    struct Slots {
        int nextId = 0;
        std::vector<Slot> listeners;
    };
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace engine
