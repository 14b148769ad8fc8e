/*
 * Converts between seconds as doubles and microsecond counts, and reads wall and steady time
 * through __ZLVClock::current(). The wall-clock helpers share now(); steady readings are separate
 * and must not be compared with time points.
 */
#include "engine/core/__ZLVTime.h"

#include "engine/core/__ZLVClock.h"

namespace __ZLVTime {

TimePoint now() {
    return TimePoint(Duration(__ZLVClock::current().systemMicroseconds()));
}

TimePoint toTimePoint(double secondsSinceEpoch) {
    return TimePoint(toDuration(secondsSinceEpoch));
}

double toSeconds(TimePoint timePoint) {
    return toSeconds(timePoint.time_since_epoch());
}

Duration toDuration(double seconds) {
    const double micros = seconds * 1000000.0;
    // NaN and values beyond the 64-bit range would make the conversion undefined.
    if (!(micros == micros)) {
        return Duration(0);
    }
    // The limit is 2^63, one above the largest int64_t, so the comparison must include equality.
    if (micros >= 9.2233720368547758e18) {
        return Duration::max();
    }
    if (micros <= -9.2233720368547758e18) {
        return Duration::min();
    }
    return Duration(static_cast<int64_t>(micros));
}

double toSeconds(Duration duration) {
    return static_cast<double>(duration.count()) / 1000000.0;
}

double nowInSeconds() {
    return toSeconds(now());
}

int64_t nowInMilliseconds() {
    // Integer division cuts toward zero: 1999 microseconds give 1.
    return now().time_since_epoch().count() / 1000;
}

double secondsSince(TimePoint timePoint) {
    return toSeconds(now() - timePoint);
}

int64_t steadyMicroseconds() {
    return __ZLVClock::current().steadyMicroseconds();
}

} // namespace __ZLVTime
