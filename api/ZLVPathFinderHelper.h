#pragma once

// Distances in the units people read, the engine's conversions. Keeps no state; safe from any thread.
class ZLVPathFinderHelper {
public:
    static double feetFromMeters(double metres);
    static double milesFromMeters(double metres);

    ZLVPathFinderHelper() = delete;
};
