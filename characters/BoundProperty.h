// A value holder with a change event: other parts listen to a value instead of polling it.
//
//   BoundFloat distance{1.0f};
//   Connection c = distance.AddListener([](const float& d) { ... });
//   distance.SetValue(0.25f);  // stores it, then calls every listener with it
//
// Every SetValue calls the listeners, even with the value it already holds; the initial
// value and SetValueWithoutNotify call none. A listener is called with a copy of the value
// taken when the set began, so a listener that sets it again does not change what the
// others are told. Listening ends when the returned connection goes.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Event.h"

namespace SelectTheme {

template <class T>
class BoundProperty {
public:
    using Listener = std::function<void(const T&)>;
    explicit BoundProperty(T initial = T{}) : value_(std::move(initial)) {}
    BoundProperty(const BoundProperty&) = delete;
    BoundProperty& operator=(const BoundProperty&) = delete;

    const T& Value() const { return value_; }
    void SetValue(T value) {
        value_ = std::move(value);
        const T told = value_;
        changed_.Raise(told);
    }
    void SetValueWithoutNotify(T value) { value_ = std::move(value); }
    [[nodiscard]] engine::Connection AddListener(Listener listener) { return changed_.Subscribe(std::move(listener)); }
    bool HasListeners() const { return changed_.HasListeners(); }

private:
    T value_;
    engine::Event<const T&> changed_;
};

using BoundFloat = BoundProperty<float>;
using BoundBool = BoundProperty<bool>;
using BoundInt = BoundProperty<int>;
using BoundString = BoundProperty<std::string>;

}  // namespace SelectTheme
