#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/ui/graphics/ZLVSize.h"

// Where the map is looked at from: the coordinate at the view's centre, the eye's altitude above it in
// metres, the pitch (degrees from looking straight down) and the heading (the compass direction at the
// top of the view, degrees clockwise from north). A plain value.
//
// Altitude and zoom level belong together through the view's height: the stand-in's eye sees the
// view's height under an angle of 2 * atan(1/2) (about 53.13 degrees), so looking straight down it
// stands as high above the ground as the view's height spans on the ground at that zoom level, and at a
// pitch p it stands that far along its line of sight, cos(p) times as high.
struct ZLVMapCamera {
    ZLVLocationCoordinate2D centerCoordinate;
    double altitude = 0; // metres
    double pitch = 0;    // degrees
    double heading = 0;  // degrees

    // The altitude (metres) of a camera at `pitch` (degrees) over `latitude` (degrees) showing
    // `zoomLevel` in a view of `size`. NaN when the view has no height.
    static double altitudeForZoomLevel(double zoomLevel, double pitch, double latitude, const ZLVSize& size);
    // The inverse: the zoom level a camera at `altitude` shows. NaN when the view has no height or the
    // altitude is not above 0.
    static double zoomLevelForAltitude(double altitude, double pitch, double latitude, const ZLVSize& size);
};
