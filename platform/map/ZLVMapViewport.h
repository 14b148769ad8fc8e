#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/map/ZLVMapCamera.h"
#include "platform/map/ZLVMapCoordinateBounds.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVSize.h"

// What a map view of a given size shows: the coordinate at its centre, the zoom level, the direction
// (the compass heading at the top of the view, degrees clockwise from north) and the pitch (degrees).
// Points and coordinates convert through the web-map projection (ZLVMapProjection) of the zoom level,
// turned by the direction about the view's centre. The stand-in draws the map flat: the pitch is kept
// and handed on (cameras, the user puck's lean) but does not enter the conversions.
//
// A plain value; the conversions are pure.
struct ZLVMapViewport {
    ZLVSize size;                   // points
    ZLVLocationCoordinate2D center; // degrees
    double zoomLevel = 0;
    double direction = 0; // degrees clockwise from north
    double pitch = 0;     // degrees

    ZLVPoint pointForCoordinate(const ZLVLocationCoordinate2D& coordinate) const;
    ZLVLocationCoordinate2D coordinateForPoint(const ZLVPoint& point) const;
    // The smallest bounds holding the coordinates of the view's four corners.
    ZLVMapCoordinateBounds visibleCoordinateBounds() const;
    // Metres on the ground that one point spans at `latitude` (degrees) at this zoom level.
    double metersPerPointAtLatitude(double latitude) const;
    // This viewport moved to show `bounds` as large as it fits inside the view less `padding`, at this
    // direction: the largest zoom level within the limits at which all four corners of the bounds lie
    // inside that room, centred in it. When the padding leaves no room, the zoom level stays and only
    // the centre moves.
    ZLVMapViewport fitting(const ZLVMapCoordinateBounds& bounds, const ZLVEdgeInsets& padding,
                           double minimumZoomLevel, double maximumZoomLevel) const;
    // The camera of this viewport (altitude from the zoom level, ZLVMapCamera).
    ZLVMapCamera camera() const;
};
