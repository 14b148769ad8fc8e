#pragma once

#include <atomic>
#include <memory>
#include <utility>

// One value that several threads read and write: the map view's flags and last position, which the
// camera's display-link callback reads while the map's callbacks write them on the main thread.
//
// The value is immutable once published: set makes a new one and swaps it in with one atomic store, get
// copies out of the one it loaded. So a value is never read half-written, and a reader on the frame
// tick never waits behind a writer's copy. A read followed by a write is two steps with nothing held
// between them: a caller that needs the pair to be atomic must not rely on this box.
template <typename T> class Atomic {
public:
    explicit Atomic(T initial) : _value(std::make_shared<const T>(std::move(initial))) {}
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    T get() const { return *_value.load(std::memory_order_acquire); }
    void set(T value) {
        _value.store(std::make_shared<const T>(std::move(value)), std::memory_order_release);
    }

private:
    std::atomic<std::shared_ptr<const T>> _value; // never null
};
