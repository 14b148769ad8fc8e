#pragma once

// Distances inwards from the four edges of a rectangle, in points (safe areas, content insets).
struct ZLVEdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    friend bool operator==(const ZLVEdgeInsets&, const ZLVEdgeInsets&) = default;
};
