#include "engine/core/__ZLVClock.h"

using namespace std::chrono;

constinit std::atomic<const __ZLVClock*> __ZLVClock::_current{nullptr};

const __ZLVClock& __ZLVClock::current() {
    const __ZLVClock* clock = _current.load(std::memory_order_acquire);
    return clock ? *clock : __ZLVSystemClock::instance();
}

void __ZLVClock::install(const __ZLVClock* clock) {
    _current.store(clock, std::memory_order_release);
}

const __ZLVSystemClock& __ZLVSystemClock::instance() {
    // Never destroyed (a union does not destroy its member), and made in place without the heap: the
    // library's threads may still wait on it while the program exits.
    union Holder {
        __ZLVSystemClock clock;
        Holder() : clock() {}
        ~Holder() {}
    };
    static const Holder holder;
    return holder.clock;
}

int64_t __ZLVSystemClock::systemMicroseconds() const {
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t __ZLVSystemClock::steadyMicroseconds() const {
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void __ZLVSystemClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                                 int64_t deadlineMicroseconds) const {
    cv.wait_until(lock, steady_clock::time_point(
                            duration_cast<steady_clock::duration>(microseconds(deadlineMicroseconds))));
}
