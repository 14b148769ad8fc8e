#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The engine's source of time. Everything that reads the wall clock or waits on the monotonic clock
// goes through the installed clock, so tests can drive time by hand instead of sleeping.
class __ZLVClock {
public:
    virtual ~__ZLVClock() = default;

    // Wall-clock microseconds since 1970-01-01 00:00:00 UTC. May jump in either direction.
    virtual int64_t systemMicroseconds() const = 0;
    // Monotonic microseconds from an arbitrary origin. Never goes backwards.
    virtual int64_t steadyMicroseconds() const = 0;
    // Blocks on `cv` (with `lock` held on entry and exit) until notified or until the monotonic clock
    // reaches `deadlineMicroseconds`. May return early; callers re-check their condition.
    virtual void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           int64_t deadlineMicroseconds) const = 0;

    // The installed clock (the system clock unless a test installed another).
    static const __ZLVClock& current();
    // Installs `clock` (nullptr restores the system clock). The clock must outlive its use.
    static void install(const __ZLVClock* clock);

private:
    // Null means the system clock; constant-initialised so static initialisers elsewhere may read it.
    static constinit std::atomic<const __ZLVClock*> _current;
};

// The platform's clocks: std::chrono::system_clock and std::chrono::steady_clock.
class __ZLVSystemClock final : public __ZLVClock {
public:
    int64_t systemMicroseconds() const override;
    int64_t steadyMicroseconds() const override;
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicroseconds) const override;

    static const __ZLVSystemClock& instance();
};
