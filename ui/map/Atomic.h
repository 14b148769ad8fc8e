#pragma once

#include <mutex>
#include <utility>

// One value that several threads read and write: the map view's flags and last position, which the
// camera's display-link callback reads while the map's callbacks write them on the main thread.
//
// Each get and each set is one step under the box's own lock, so a value is never read half-written. A
// read followed by a write is two steps with nothing held between them: a caller that needs the pair
// to be atomic must not rely on this box. get and set must not be called from inside each other (they
// are not re-entrant).
template <typename T> class Atomic {
public:
    explicit Atomic(T initial) : _value(std::move(initial)) {}
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    T get() const {
        std::lock_guard lock(_mutex);
        return _value;
    }
    void set(T value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

private:
    mutable std::mutex _mutex; // guards _value
    T _value;
};
