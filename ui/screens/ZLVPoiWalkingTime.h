#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVPathManagerInterface;
class ZLVPoi;
class ZLVPositionManagerInterface;

// How far the user is from a point of interest, as the search rows and the details screen show it: the
// path manager's approximate walking distance from the current calculated location, read as a walking
// time at one metre per second ("2 min away").
//
// The distance counts only for a valid current location on the point of interest's site (both without a
// site counts as the same) and a path manager whose answer is not negative (its failure value is
// -999999). Holds the two facades it asks; either may be missing, and then nothing counts. Main thread.
class ZLVPoiWalkingTime {
public:
    ZLVPoiWalkingTime(std::shared_ptr<ZLVPositionManagerInterface> positions,
                      std::shared_ptr<ZLVPathManagerInterface> paths);
    // The running library's position and path managers (none while it is off).
    static ZLVPoiWalkingTime fromRunningLibrary();

    // Metres, or none when the distance does not count (the rule above).
    std::optional<double> metersTo(const ZLVPoi& poi) const;
    // The walking time of `meters` at one metre per second: "2 min" for 150 m, "less than 1 min" for
    // 30 m, empty below one metre.
    static std::string timeText(double meters);
    // The localised "%@ away" of that time (" away" with the empty time).
    static std::string awayText(double meters);

private:
    std::shared_ptr<ZLVPositionManagerInterface> _positions;
    std::shared_ptr<ZLVPathManagerInterface> _paths;
};
