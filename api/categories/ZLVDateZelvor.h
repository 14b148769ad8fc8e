#pragma once

#include <chrono>
#include <cstdint>

// What the library adds to the platform's date: dates from the backend's ticks and the current time
// since 1970. Dates are UTC instants to the millisecond; the wall clock is the installed __ZLVClock.
// Safe from any thread.
class ZLVDateZelvor {
public:
    // A UTC instant in milliseconds; reaches back to year 1, which the nanosecond system clock cannot.
    using Date = std::chrono::sys_time<std::chrono::milliseconds>;

    // The reference date of the ticks: 0001-01-01 00:00:00 UTC.
    static constexpr Date kReferenceDate =
        std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / 1);

    // The reference date plus `ticks` thousandths of a second, in 64-bit integers (so exact to the
    // millisecond); ticks that would leave the 64-bit range stop at its end.
    static Date zlv_initWithTicksSinceDawn(int64_t ticks);

    // The current time in seconds since 1970-01-01 00:00:00 UTC.
    static double epochTimestampInSeconds();
    // epochTimestampInSeconds() times 1000, truncated toward zero.
    static int64_t epochTimestampInMillisecods();

    ZLVDateZelvor() = delete;
};
