#pragma once

// Room left free inside each edge of a map view, in points.
struct ZLVMapEdgeInsets {
    double top = 0;    // points
    double left = 0;   // points
    double bottom = 0; // points
    double right = 0;  // points
};
