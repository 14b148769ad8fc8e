#pragma once

#include <array>
#include <string>

// A horizontal plane that world tracking found on the floor or a table, as the session reports it.
//
// Frame: AR space (right-handed, y up, origin where tracking started, metres). `transform` places the
// plane in it, 16 values row by row (m00, m01, ..., m33) with the position in the last column, the
// layout of ZLVARSessionFrame::matrix. `center` is the plane's middle in the plane's own frame and
// `extent` its size there: x across, y always 0 for a plane, z along. So the plane covers, in the
// plane's frame, x from center.x - extent.x / 2 to center.x + extent.x / 2, and the same in z.
struct ZLVARPlaneAnchor {
    // Unique within a session; a text without blanks or commas (recordings use the standard form of a
    // universally unique identifier).
    std::string identifier;
    std::array<double, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 3> center{0, 0, 0};
    std::array<double, 3> extent{0, 0, 0};

    bool operator==(const ZLVARPlaneAnchor&) const = default;
};
