#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVPoint.h"

#include <vector>

// A polygon of the local plane (metres): one outer ring and any number of holes.
//
// Construction normalises every ring of at least three points: it is closed (last point equal to the
// first) and oriented, the outer ring counter-clockwise (signed area >= 0), holes clockwise (signed
// area < 0). Shorter rings are reported with a warning: a short outer ring stays as given, a short
// hole is kept by the constructor but refused by addInner.
class __ZLVPolygon {
public:
    __ZLVPolygon() = default;
    explicit __ZLVPolygon(const std::vector<__ZLVPoint>& outer);
    __ZLVPolygon(const std::vector<__ZLVPoint>& outer, const std::vector<std::vector<__ZLVPoint>>& inners);

    // Appends one normalised hole; a ring of fewer than three points adds nothing.
    void addInner(const std::vector<__ZLVPoint>& ring);

    std::vector<__ZLVPoint> getOuter() const { return _outer; }
    std::vector<std::vector<__ZLVPoint>> getInners() const { return _inners; }

private:
    std::vector<__ZLVPoint> _outer;
    std::vector<std::vector<__ZLVPoint>> _inners;
};

using __ZLVMultiPolygon = std::vector<__ZLVPolygon>;

namespace ZLV {

// The point inside `polygon` farthest from its boundary (outer ring and holes), to within
// `precision` metres: a best-first subdivision of square cells over the outer ring's envelope.
// The outer ring must hold at least one point. A zero-width or zero-height envelope gives its
// minimum corner. The work is bounded by the polygon's size, not by where its vertices lie: the
// precision is never finer than a two-thousandth of the envelope's larger side (so a vertex far off
// coarsens it, and a negative or NaN precision becomes that floor), and a search that would need more
// cells than its vertex count allows (a huge or broken polygon) stops with the best point found so far
// and logs a warning. A non-finite coordinate gives the unset point (ZLV::kUnsetReal, ZLV::kUnsetReal).
__ZLVPoint poleOfInaccessibility(const __ZLVPolygon& polygon, double precision);

} // namespace ZLV
