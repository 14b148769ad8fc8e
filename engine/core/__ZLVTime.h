#pragma once

#include <chrono>
#include <cstdint>

// The engine's notion of time: wall-clock time points and durations, both signed 64-bit microsecond
// counts. A time point whose count is 0 stands for "not set". All reads go through __ZLVClock.
namespace __ZLVTime {

using Duration = std::chrono::duration<int64_t, std::micro>;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;

TimePoint now();
// Seconds since the epoch -> time point; the fraction of a microsecond is cut off toward zero.
TimePoint toTimePoint(double secondsSinceEpoch);
double toSeconds(TimePoint timePoint);
// Seconds -> duration, cut toward zero.
Duration toDuration(double seconds);
double toSeconds(Duration duration);
inline bool isValid(TimePoint timePoint) {
    return timePoint.time_since_epoch().count() != 0;
}
double nowInSeconds();
int64_t nowInMilliseconds();
// Seconds from `timePoint` until now (negative for a time point in the future).
double secondsSince(TimePoint timePoint);

// Monotonic microseconds (for timers and timeouts, which must not follow wall-clock steps).
int64_t steadyMicroseconds();

} // namespace __ZLVTime
