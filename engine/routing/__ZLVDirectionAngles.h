#pragma once

// The thresholds of turn-by-turn directions for one building and pathfinding mode, read from its
// "PathManager" section (the accessible keys in accessible mode). A plain value.
struct __ZLVDirectionAngles {
    double slightTurnAngle = 0.0;          // radians
    double turnAngle = 0.0;                // radians
    double turnBackAngle = 0.0;            // radians
    double turnAnticipationDistance = 0.0; // metres
    double turnDistance = 0.0;             // metres
    bool isSlightTurnEnabled = false;      // the configured slight-turn angle is above 0
};
