#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "ui/map/ZLVMapViewLevel.h"

#include <optional>
#include <vector>

// The part of a route drawn on one level: its lines (each a run of coordinates in walking order, WGS84
// degrees; a route that leaves the level and comes back has one line per visit) and the level. Equal
// when the level and every line are exactly equal. Immutable; main thread.
class ZLVMapViewPath {
public:
    // Metres along the path to the point the camera's near direction aims at, and to the far point.
    static constexpr double kNearDistance = 3;
    static constexpr double kFarDistance = 10;

    using Line = std::vector<ZLVLocationCoordinate2D>;

    // One line.
    ZLVMapViewPath(Line coordinates, ZLVMapViewLevel level) : _lines{std::move(coordinates)}, _level(level) {}
    // Several lines; no line at all is taken as one empty line.
    static ZLVMapViewPath withLines(std::vector<Line> lines, ZLVMapViewLevel level) {
        ZLVMapViewPath path({}, level);
        if (!lines.empty()) {
            path._lines = std::move(lines);
        }
        return path;
    }

    // The first line: where the route is walked first on this level, the stretch the camera follows.
    const Line& coordinates() const { return _lines.front(); }
    // Every line, in walking order (never empty).
    const std::vector<Line>& lines() const { return _lines; }
    // Whether a line of two coordinates or more is there to draw.
    bool hasDrawableLine() const;
    const ZLVMapViewLevel& level() const { return _level; }

    // The heading the camera turns to while it follows the path, in degrees clockwise from north in
    // [0, 360); none for fewer than two coordinates.
    //
    // From the first coordinate c0 it looks at two points of the path: the near point 3 m along it and
    // the far point 10 m along it (the last coordinate when the path is shorter), both interpolated
    // linearly in latitude and longitude on their segment; distances and azimuths are the geodesic ones
    // of ZLVGeometricAlgorithms. When, seen from c0, the far point lies less than 90 degrees from the
    // near one, the heading is the azimuth to the far point; at a sharper turn it is the near azimuth
    // turned by 90 degrees towards the side of the far point. A path no longer than 3 m has no near
    // point: its heading is the azimuth from c0 to its last coordinate (0 when they coincide).
    std::optional<double> trackingHeading() const;

    bool operator==(const ZLVMapViewPath& other) const = default;

private:
    std::vector<Line> _lines; // never empty
    ZLVMapViewLevel _level;
};
