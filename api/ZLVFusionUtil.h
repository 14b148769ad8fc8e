#pragma once

// Angles for the application: degrees and radians, and angles brought into one turn. Keeps no state;
// safe from any thread.
class ZLVFusionUtil {
public:
    static double toRadians(double degrees);
    static double toDegrees(double radians);
    // The angle in radians brought into (−π, π] by whole turns: π stays π, −π becomes π. Not finite
    // in, not a number out.
    static double normalizeAngle(double radians);
    // The angle brought into (base, base + 2π] by whole turns: 0 with base 0 becomes 2π.
    static double normalizeAngle(double radians, double baseRadians);
    // The turn from `from` to `to`, normalized: normalizeAngle(to − from).
    static double getAngleChange(double fromRadians, double toRadians);

    ZLVFusionUtil() = delete;
};
