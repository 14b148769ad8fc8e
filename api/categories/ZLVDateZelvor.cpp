/*
 * Turns ticks into dates by integer addition and reads the present time through the installed
 * clock.
 */
#include "api/categories/ZLVDateZelvor.h"

#include <limits>

#include "engine/core/__ZLVClock.h"

ZLVDateZelvor::Date ZLVDateZelvor::zlv_initWithTicksSinceDawn(int64_t ticks) {
    // The reference lies 62135596800000 ms before 1970, so that many ticks sum to 0, which is
    // 1970-01-01.
    const int64_t reference = kReferenceDate.time_since_epoch().count();
    int64_t sum = 0;
    if (__builtin_add_overflow(reference, ticks, &sum)) {
        // On overflow the builtin leaves a wrapped sum, so the limit on the side of the ticks'
        // sign replaces it.
        sum = ticks < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return Date(std::chrono::milliseconds(sum));
}

double ZLVDateZelvor::epochTimestampInSeconds() {
    return static_cast<double>(__ZLVClock::current().systemMicroseconds()) / 1e6;
}

int64_t ZLVDateZelvor::epochTimestampInMillisecods() {
    return static_cast<int64_t>(epochTimestampInSeconds() * 1000.0);
}
