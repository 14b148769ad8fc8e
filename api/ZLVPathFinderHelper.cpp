/*
 * Passes both distance conversions straight to the engine's helper, so public and engine figures
 * are the same.
 */
#include "api/ZLVPathFinderHelper.h"

#include "engine/routing/__ZLVPathfinderHelper.h"

double ZLVPathFinderHelper::feetFromMeters(double metres) {
    return __ZLVPathfinderHelper::feetFromMeters(metres);
}

double ZLVPathFinderHelper::milesFromMeters(double metres) {
    return __ZLVPathfinderHelper::milesFromMeters(metres);
}
